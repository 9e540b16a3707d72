/*
 * Drives the level list: picking a level stores it, pulses its button and types its mission
 * heading letter by letter, while pressing a locked one explains the lock and shakes the card.
 * Opening the panel repairs the stored progress, selects the highest unlocked level, then scrolls
 * to it and locks the buttons beyond it. Levels count from 1 and the lists from 0, so level 3 uses
 * entry 2 of levels, lvlpos and headstatements. Typing and shaking run as routines whose handles
 * are kept, so a new press can stop the old one.
 */
#include "menus/levelselection.h"

#include <cmath>

#include "level/ListEntry.h"
#include "level/StoredKeys.h"
#include "level/missions.h"
#include "platform/Button.h"
#include "platform/ScaleTweener.h"
#include "platform/Tween.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

void setTweener(GameObject& button, bool on) {
    if (ScaleTweener* t = button.getComponent<ScaleTweener>()) t->setEnabled(on);
}

}  // namespace

void levelselection::onEnable() {
    // Comes first so that a card left off its place by an interrupted shake is back before the
    // list shows again.
    settleShake();
    if (GameObject* list = lvlselection.get()) list->setActive(true);
    world().time().setTimeScale(1.0f);
    const std::int32_t unlocked = repairedUnlocked();
    if (unlocked >= kOtherModeFrom)
        if (GameObject* mode = othermode.get())
            if (Button* b = mode->getComponent<Button>()) b->interactable = true;
    // Read after the unlock above, so the note goes away on the same opening that enables the
    // button. Without a button the note shows.
    if (GameObject* note = othermodenote.get()) {
        const Button* b = othermode.present() ? othermode->getComponent<Button>() : nullptr;
        note->setActive(!(b && b->interactable));
    }
    if (Text* note = lockednote.get()) note->setText("");
    selectedlevel = unlocked;
    caption(selectedlevel);
    n = selectedlevel - 1;
    // Must come before afterseason, which takes selectedlevel both as its scroll target and as the
    // number of open levels.
    selected_level(unlocked);
    afterseason();
}

std::int32_t levelselection::repairedUnlocked() {
    Preferences& prefs = world().prefs();
    // Brings the stored value into the range of the list and writes it back: with ten levels, 0
    // becomes 1 and 14 becomes 10. An empty list ends at 0, as the upper limit is applied last.
    if (keys::unlockedlevels.read(prefs) <= 0) keys::unlockedlevels.write(prefs, 1);
    const auto count = static_cast<std::int32_t>(levels.size());
    if (keys::unlockedlevels.read(prefs) > count) keys::unlockedlevels.write(prefs, count);
    return keys::unlockedlevels.read(prefs);
}

void levelselection::caption(std::int32_t level) {
    if (Text* t = missiontext.get()) t->setText("MISSION " + std::to_string(level));
}

void levelselection::playOnOwnSource(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

void levelselection::selected_level(std::int32_t lvl) {
    // Two typing routines at once would mix their letters in the same heading, so the old one
    // stops before the text is cleared.
    if (typing_) stopRoutine(typing_);
    typing_ = {};
    if (Text* head = missionhead.get()) head->setText("");
    playOnOwnSource(buttonSound);
    selectedlevel = lvl;
    caption(lvl);
    keys::selectedlevel.write(world().prefs(), lvl);
    restAllButOne();
    // Set before the routine starts, because missionheadread picks its statement by n after its
    // first pause.
    n = selectedlevel - 1;
    typing_ = startRoutine(missionheadread());
}

// Every level button rests at 0.8 without its tweener; the picked one pulses.
void levelselection::restAllButOne() {
    for (const Ref<GameObject>& ref : levels) {
        GameObject* button = ref.get();
        if (!button) continue;
        setTweener(*button, false);
        button->transform().setLocalScale({kRestScale, kRestScale, kRestScale});
    }
    if (GameObject* picked = requireObject(world().log(), "levelselection.levels", levels, selectedlevel - 1))
        setTweener(*picked, true);
}

// Expects selectedlevel to be the highest unlocked level, as it is when onEnable and modeselected
// call this right after selecting it.
void levelselection::afterseason() {
    if (GameObject* list = lvlselection.get()) list->setActive(true);
    if (GameObject* content = contentarea.get()) {
        // A drag moved the content by its rectangle; the scroll positions count from where it rests.
        if (UiRect* r = content->getComponent<UiRect>()) r->anchoredPosition.x = 0.0f;
        if (const float* x = requireEntry(world().log(), "levelselection.lvlpos", lvlpos, selectedlevel - 1))
            world().service<Tweens>().moveLocal(*content, TweenAxis::X, *x, kScrollTime, Ease::Linear);
    }
    for (std::size_t k = 0; k < levels.size(); ++k) {
        GameObject* button = levels[k].get();
        if (!button) continue;
        // With selectedlevel 3, indexes 0 to 2 are open and index 3 is the first locked one.
        const bool unlocked = static_cast<std::int64_t>(k) < selectedlevel;
        if (Button* b = button->getComponent<Button>()) b->interactable = unlocked;
        // The second child is shown on locked buttons and hidden on open ones; a button with fewer
        // children is left alone.
        if (button->transform().childCount() > 1) button->transform().child(1)->gameObject().setActive(!unlocked);
    }
    restAllButOne();
}

void levelselection::modeselected() {
    if (GameObject* modes = seasonselection.get()) modes->setActive(false);
    // Reads the progress without repairing it, relying on onEnable having brought it into range.
    selected_level(keys::unlockedlevels.read(world().prefs()));
    afterseason();
}

// Leaves the selection and the stored level untouched. Level 5 gives "Level 5 opens after level
// 4"; level 1 has no level before it and gets the plain text.
void levelselection::lockedlevel(std::int32_t lvl) {
    playOnOwnSource(buttonSound);
    if (Text* note = lockednote.get())
        note->setText(lvl > 1 ? "Level " + std::to_string(lvl) + " opens after level " + std::to_string(lvl - 1)
                              : "Level " + std::to_string(lvl) + " is locked");
    GameObject* card = entryAt(levels, static_cast<std::int64_t>(lvl) - 1) ? levels[static_cast<std::size_t>(lvl - 1)].get()
                                                                         : nullptr;
    if (!card) return;
    // Has to happen before the position is read: a second press in mid-swing would otherwise
    // record the swung x as the resting place, and the card would drift.
    settleShake();
    shaken_ = card;
    shakenX_ = card->transform().localPosition().x;
    shaking_ = startRoutine(shake(card));
}

// A shake cut short (another press, the panel closed) puts its card back.
void levelselection::settleShake() {
    if (shaking_) stopRoutine(shaking_);
    shaking_ = {};
    if (GameObject* card = shaken_.get()) {
        Vec3 p = card->transform().localPosition();
        // Puts back x alone, the one axis the shake moves; y and z stay as they are now.
        card->transform().setLocalPosition({shakenX_, p.y, p.z});
    }
    shaken_.reset();
}

// A few quick swings left and right that die away, then the card rests where it was.
Routine levelselection::shake(Ref<GameObject> card) {
    const float rest = shakenX_;
    float t = 0.0f;
    while (t < kShakeTime) {
        // Checked again each frame, since the card can disappear while the routine waits.
        if (!card.present()) co_return;
        // The width shrinks in a straight line, to half at half of kShakeTime. The sine starts at
        // 0, so the card does not jump, and makes about eight full swings a second.
        const float swing = kShakeWidth * (1.0f - t / kShakeTime) * std::sin(t * 50.0f);
        Vec3 p = card->transform().localPosition();
        card->transform().setLocalPosition({rest + swing, p.y, p.z});
        co_await nextFrame();
        t += world().time().deltaTime();
    }
    if (card.present()) {
        Vec3 p = card->transform().localPosition();
        card->transform().setLocalPosition({rest, p.y, p.z});
    }
    // The card rests again, so a later settleShake has nothing to move.
    shaken_.reset();
}

Routine levelselection::missionheadread() {
    if (Text* head = missionhead.get()) head->setText("");
    co_await wait(kFirstPause);
    const std::string* statement = requireEntry(world().log(), "levelselection.headstatements", headstatements, n);
    // A level without a statement keeps the empty heading.
    if (!statement) co_return;
    for (const missions::Letter& letter : missions::letters(*statement)) {
        // Each step costs one pause and one typing sound, but the text is added on the last: a
        // letter of 3 steps sounds three times and appears with the third.
        for (int step = 1; step <= letter.steps; ++step) {
            co_await wait(kLetterPause);
            playOnOwnSource(typingsound);
            if (step < letter.steps) continue;
            if (Text* head = missionhead.get()) head->setText(head->text() + letter.text);
        }
    }
}

// Just the four operations at the end can be called by name. The typing and shaking state is left
// out, as it belongs to running routines.
void levelselection::reflect(TypeBuilder<levelselection>& t) {
    t.field("levels", &levelselection::levels)
        .field("lvlpos", &levelselection::lvlpos)
        .field("selectedlevel", &levelselection::selectedlevel)
        .field("buttonSound", &levelselection::buttonSound)
        .field("typingsound", &levelselection::typingsound)
        .field("missiontext", &levelselection::missiontext)
        .field("missionhead", &levelselection::missionhead)
        .field("headstatements", &levelselection::headstatements)
        .field("contentarea", &levelselection::contentarea)
        .field("lvlselection", &levelselection::lvlselection)
        .field("seasonselection", &levelselection::seasonselection)
        .field("othermode", &levelselection::othermode)
        .field("lockednote", &levelselection::lockednote)
        .field("othermodenote", &levelselection::othermodenote)
        .op("selected_level", &levelselection::selected_level)
        .op("afterseason", &levelselection::afterseason)
        .op("modeselected", &levelselection::modeselected)
        .op("lockedlevel", &levelselection::lockedlevel);
}

}  // namespace mb
