/*
 * Ends, pauses and resumes play by showing panels and setting the world's time scale: 0 stands
 * still, 1 runs. Success() and Failed() show their panel and an interstitial first and leave the
 * freeze to a delayed delays(), while the pause, briefing and time-up handlers freeze at once. The
 * handlers that load a scene leave the scale as it is, so start() sets it to 1 for the play scene
 * that begins. Unlocks and cash are kept in the preferences.
 */
#include "level/mygamemanager.h"

#include <limits>
#include <string>

#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/RunWideValues.h"
#include "platform/World.h"

namespace mb {
namespace {

// Stored counters only grow; at the top of the int range they stay there instead of wrapping.
std::int32_t plus(std::int32_t value, std::int32_t add) {
    // The test subtracts instead of adding, because the sum itself could overflow; `add` must not
    // be negative, or the subtraction would. With 1000 to add, a value above 2147482647 yields
    // 2147483647.
    if (value > std::numeric_limits<std::int32_t>::max() - add) return std::numeric_limits<std::int32_t>::max();
    return value + add;
}

void show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* o = panel.get()) o->setActive(on);
}

}  // namespace

void mygamemanager::start() { setTimeScale(1.0f); }

void mygamemanager::Success() {
    Preferences& prefs = world().prefs();
    Log& log = world().log();
    const std::int32_t s = keys::selectedlevel.read(prefs);
    const std::int32_t u = keys::unlockedlevels.read(prefs);
    // Only a win at or beyond the stored count unlocks, and by one: level 3 with 3 unlocked makes
    // it 4, while playing level 2 again leaves the 4 alone. The cash below is paid for every win.
    if (s >= u) {
        const std::int32_t unlocked = plus(keys::unlockedlevels.read(prefs), 1);
        keys::unlockedlevels.write(prefs, unlocked);
        log.info(" Selected Level is " + std::to_string(s));
        log.info(" Unlocked Levels is " + std::to_string(unlocked));
        log.info("Unlocked level!!!");
    }
    keys::Cash.write(prefs, plus(keys::Cash.read(prefs), kReward));
    show(successpanel, true);
    world().ads().showInterstitial();
    invoke("delays", kFreezeDelay);
}

void mygamemanager::Failed() {
    show(failpanel, true);
    world().ads().showInterstitial();
    world().log().info("level failed");
    invoke("delays", kFreezeDelay);
}

void mygamemanager::delays() { setTimeScale(0.0f); }

void mygamemanager::Timeup() {
    setTimeScale(0.0f);
    show(timeuppanel, true);
}

void mygamemanager::Paused() {
    click();
    setTimeScale(0.0f);
    show(pausedpanel, true);
    world().ads().showInterstitial(AdPlacement::Pause);
}

void mygamemanager::Mission() {
    setTimeScale(0.0f);
    show(missionpanel, true);
}

void mygamemanager::Resume() {
    click();
    show(pausedpanel, false);
    setTimeScale(1.0f);
}

void mygamemanager::Startmission() {
    soundchk = false;
    click();
    setTimeScale(1.0f);
    TimeController::starttimer = true;
    // The clock may be absent from the scene; the mission then starts without it.
    if (TimeController* clock = world().findFirst<TimeController>()) clock->missionStarted();
    show(missionpanel, false);
}

void mygamemanager::Next() {
    click();
    // Next() and Home() both load the main menu scene; this flag, set before the load, is what
    // tells the two apart.
    runwide::gameplayback = true;
    world().loadScene("mainmenu");
}

void mygamemanager::Home() {
    click();
    runwide::gameplayback = false;
    world().loadScene("mainmenu");
}

void mygamemanager::Restart() {
    click();
    world().loadScene(world().activeSceneIndex());
}

void mygamemanager::click() {
    if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(buttonSound);
}

void mygamemanager::setTimeScale(float s) { world().time().setTimeScale(s); }

void mygamemanager::reflect(TypeBuilder<mygamemanager>& t) {
    t.field("successpanel", &mygamemanager::successpanel)
        .field("failpanel", &mygamemanager::failpanel)
        .field("pausedpanel", &mygamemanager::pausedpanel)
        .field("missionpanel", &mygamemanager::missionpanel)
        .field("gameplaycontrols", &mygamemanager::gameplaycontrols)
        .field("timeuppanel", &mygamemanager::timeuppanel)
        .field("buttonSound", &mygamemanager::buttonSound)
        .field("soundchk", &mygamemanager::soundchk)
        .op("Success", &mygamemanager::Success)
        .op("Failed", &mygamemanager::Failed)
        .op("Timeup", &mygamemanager::Timeup)
        .op("Paused", &mygamemanager::Paused)
        .op("Mission", &mygamemanager::Mission)
        .op("Next", &mygamemanager::Next)
        .op("Restart", &mygamemanager::Restart)
        .op("Home", &mygamemanager::Home)
        .op("Resume", &mygamemanager::Resume)
        .op("Startmission", &mygamemanager::Startmission)
        // Registered only so that its delayed call finds it by name.
        .op("delays", &mygamemanager::delays);
}

}  // namespace mb
