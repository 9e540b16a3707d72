/*
 * Each GUI pass puts in the skin and then runs the code of the current Mode. playing finds the
 * player when it has none, and refreshes the kill count, the weapon icon and, through
 * showAmmunition, the ammunition labels. paused stops time and the controls until a button sets
 * Mode back. The two undo each other: playing switches the controls on again at every pass, while
 * the buttons restart time.
 */
#include "combat/GameUI.h"

#include <cmath>
#include <string>

#include "platform/Audio.h"
#include "platform/World.h"

namespace mb {

namespace {
void enable(const Ref<Text>& t, bool on) {
    if (Text* text = t.get()) text->setEnabled(on);
}
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

// Sets play and weapon together, so both belong to the same object; weapon is null when that
// object has no WeaponController.
void GameUI::findPlayer() {
    play = world().findFirst<PlayerController>();
    weapon = play ? play->gameObject().getComponent<WeaponController>() : nullptr;
}

void GameUI::start() {
    game = world().findFirst<GameManager>();
    findPlayer();
    const std::string index = weapon ? std::to_string(weapon->CurrentWeapon) : std::string("none");
    world().log().info("Current weapon " + index);
}

void GameUI::onGUI() {
    Gui& gui = world().gui();
    if (const GuiSkinAsset* s = skin.get()) gui.skin() = s->skin();
    // One branch runs per pass, so a Mode changed by a pause button takes effect at the next pass.
    if (Mode == kPaused) paused();
    else if (Mode == kPlaying) playing();
}

void GameUI::playing() {
    Gui& gui = world().gui();
    if (!play) {
        findPlayer();
        return;
    }
    play->Active = true;
    GuiStyle& label = gui.skin().label;
    label.alignment = TextAnchor::UpperLeft;
    label.fontSize = 30;
    const GameManager* g = game.get();
    // Past the total the label keeps its last text: with 5 enemies a sixth kill leaves "5/5"
    // standing.
    if (g && g->Killed <= totalenemies)
        if (Text* k = killedtext.get()) k->setText(std::to_string(g->Killed) + "/" + std::to_string(totalenemies));
    label.alignment = TextAnchor::UpperRight;
    label.fontSize = 16;

    WeaponController* w = weapon.get();
    // Advances one icon at a time, in ascending weapon order. With i at 1, selecting weapon 1
    // hides icon 0, shows icon 1 and sets i to 2. At i = 0 the previous icon is 3, closing the
    // ring. Moving i on also keeps the click from sounding again at the next pass.
    if (w && i == w->CurrentWeapon) {
        const std::int32_t previous = i == 0 ? kIcons - 1 : i - 1;
        if (previous < static_cast<std::int32_t>(weaponicons.size()))
            show(weaponicons[static_cast<std::size_t>(previous)], false);
        enable(Reloadingtext, false);
        if (i < static_cast<std::int32_t>(weaponicons.size())) show(weaponicons[static_cast<std::size_t>(i)], true);
        if (AudioSource* source = gameObject().getComponent<AudioSource>(); source && buttonsound)
            source->playOneShot(buttonsound);
        i = i + 1 == kIcons ? 0 : i + 1;
    }
    label.alignment = TextAnchor::UpperRight;
    showAmmunition();
    label.alignment = TextAnchor::UpperLeft;
}

void GameUI::showAmmunition() {
    WeaponController* w = weapon.get();
    WeaponLauncher* launcher = w ? w->currentLauncher() : nullptr;
    if (!launcher) return;
    const float r = launcher->ReloadingProcess();
    // An empty launcher whose process is already 0 does not count as reloading and falls through
    // to the plain count below.
    if (launcher->Ammo <= 0 && r > 0.0f) {
        if (launcher->InfinityAmmo) {
            enable(Reloadingtext, false);
            return;
        }
        enable(Reloadingtext, true);
        // The process runs down towards 0, so it is turned round: 0.25 left reads "Reloading 75%".
        // From 97 the label is hidden, without waiting for 100.
        const auto p = static_cast<int>(std::floor((1.0f - r) * 100.0f));
        if (Text* t = Reloadingtext.get()) t->setText("Reloading " + std::to_string(p) + "%");
        if (p >= 97) enable(Reloadingtext, false);
        return;
    }
    if (launcher->InfinityAmmo) {
        enable(ammotext, false);
        return;
    }
    enable(ammotext, true);
    enable(Reloadingtext, false);
    if (Text* t = ammotext.get()) t->setText(std::to_string(launcher->Ammo));
}

void GameUI::paused() {
    World& w = world();
    Gui& gui = w.gui();
    if (PlayerController* p = play.get()) p->Active = false;
    gui.setCursorLocked(false);
    // Set again at every paused pass, so time cannot be restarted elsewhere for long while Mode
    // stays kPaused.
    w.time().setTimeScale(0.0f);
    gui.skin().label.alignment = TextAnchor::MiddleCenter;
    const int width = gui.screenWidth();
    const int height = gui.screenHeight();
    const int halfW = width / 2;
    const int halfH = height / 2;
    const int logoW = Logo ? Logo->width : 0;
    const int logoH = Logo ? Logo->height : 0;
    auto rect = [](int x, int y, int rw, int rh) {
        return GuiRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(rw), static_cast<float>(rh)};
    };
    // Positions hang on the screen's middle. At 1280 by 720 the word starts at y 370, and the
    // buttons at x 490 with y 410 and 460; a logo 200 wide starts at x 540.
    gui.label(rect(0, halfH + 10, width, 30), "Pause");
    gui.texture(rect(halfW - logoW / 2, halfH - 150, logoW, logoH), Logo.get());
    if (gui.button(rect(halfW - 150, halfH + 50, 300, 40), "Resume")) {
        Mode = kPlaying;
        w.time().setTimeScale(1.0f);
    }
    if (gui.button(rect(halfW - 150, halfH + 100, 300, 40), "Main menu")) {
        // Time is restarted before the scene change, since leaving Mode kPaused alone does not
        // restore the scale.
        w.time().setTimeScale(1.0f);
        Mode = kPlaying;
        w.loadScene("Mainmenu");
    }
}

void GameUI::reflect(TypeBuilder<GameUI>& t) {
    t.field("killedtext", &GameUI::killedtext)
        .field("Reloadingtext", &GameUI::Reloadingtext)
        .field("ammotext", &GameUI::ammotext)
        .field("totalenemies", &GameUI::totalenemies)
        .field("skin", &GameUI::skin)
        .field("Logo", &GameUI::Logo)
        .field("Mode", &GameUI::Mode)
        .field("game", &GameUI::game)
        .field("play", &GameUI::play)
        .field("weapon", &GameUI::weapon)
        .field("weaponicons", &GameUI::weaponicons)
        .field("buttonsound", &GameUI::buttonsound)
        .field("i", &GameUI::i);
}

}  // namespace mb
