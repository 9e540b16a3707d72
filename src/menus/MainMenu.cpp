/*
 * Drives the main menu scene: the button handlers hide one set of panels and show the next, from
 * the main menu through the shop (gunselection) to the level selection and on to the loading of
 * play. No variable holds the current screen; Back() works it out from which panels are active.
 * Most steps are chained through the result of show(), so a missing panel link leaves the later
 * steps undone. The level selection can also be the first screen, when start() finds
 * `gameplayback` set.
 */
#include "menus/MainMenu.h"

#include <string>

#include "level/StoredKeys.h"
#include "platform/Camera.h"
#include "platform/GameSettings.h"
#include "platform/World.h"

namespace mb {
namespace {

// False when the link is empty: the handler stops at that step, as with any missing link.
bool show(const Ref<GameObject>& panel, bool on) {
    GameObject* o = panel.get();
    if (!o) return false;
    o->setActive(on);
    return true;
}

bool shown(const Ref<GameObject>& panel) {
    // Asks for the whole hierarchy: a panel that is on inside a hidden parent counts as not shown.
    const GameObject* o = panel.get();
    return o && o->activeInHierarchy();
}

}  // namespace

void MainMenu::start() {
    World& w = world();
    w.ads().initialize();
    w.time().setTimeScale(1.0f);
    maincamera = gameObject().getComponent<Camera>();
    Preferences& prefs = w.prefs();
    // Has to precede the update() below, which would otherwise show the negative amount.
    if (keys::Cash.read(prefs) < 0) keys::Cash.write(prefs, 0);
    update();  // the cash shows from the first frame

    if (gameplayback) {
        if (!show(levelselection, true) || !show(lvlselectitle, true) || !show(back, true) || !show(exit, false))
            return;
    } else {
        if (!show(back, false) || !show(exit, true)) return;
    }
    // OnAccept() stores the 1. Until then the start ends here, and the privacy panel and the main
    // menu are left as the scene has them.
    if (keys::PP.read(prefs) != 1) return;
    if (!show(PrivacyPanel, false) || !show(MainMenuSFX, true)) return;
    // Back from a level the menu opens on the level selection alone: the main menu's buttons
    // would show and take clicks under it. Back from there leads through the shop to it.
    if (!gameplayback) show(mainmenu, true);
}

void MainMenu::update() {
    totalcash = keys::Cash.read(world().prefs());
    if (Text* label = cashtext.get()) {
        std::string digits = std::to_string(totalcash);
        // The amount is read again on each update, so the label is written only when its digits
        // differ.
        if (label->text() != digits) label->setText(std::move(digits));
    }
}

void MainMenu::click() {
    if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(buttonSound);
}

void MainMenu::enableCamera() {
    // The camera is looked up once, in start(), and may be absent.
    if (Camera* camera = maincamera.get()) camera->setEnabled(true);
}

void MainMenu::open(const char* setting) {
    const std::string& address = world().service<GameSettings>().text(setting);
    // Both failures, no address set and an address that would not open, go on to the note below;
    // only a successful opening returns early.
    if (address.empty()) {
        world().log().warning(std::string("not opened: no address is set for \"") + setting + "\"");
    } else if (world().application().openAddress(address)) {
        return;
    }
    // The player pressed a button and nothing opened: say so.
    if (GameObject* note = linkfailed.get()) note->setActive(true);
}

void MainMenu::Play() {
    click();
    show(mainmenu, false) && show(sobj, true) && show(gunselection, true) && show(back, true) && show(exit, false);
}

void MainMenu::OnAccept() {
    click();
    if (!show(PrivacyPanel, false)) return;
    // Stored only once the panel is hidden, but before the remaining steps, so a missing link
    // further on does not lose the acceptance.
    keys::PP.write(world().prefs(), 1);
    if (!show(MainMenuSFX, true) || !show(mainmenu, true)) return;
    world().ads().showTopBanner();
}

void MainMenu::Rateus() {
    click();
    open(GameSettings::kStorePage);
}

void MainMenu::OnView() {
    click();
    open(GameSettings::kPrivacyPolicy);
}

void MainMenu::Settings() {
    click();
    show(settingp, true);
}

void MainMenu::Quit() {
    click();
    // The interstitial follows only when the quit question could be shown.
    if (!show(quitp, true)) return;
    world().ads().showInterstitial();
}

void MainMenu::Yes() {
    click();
    world().application().quit();
}

void MainMenu::MoreApps() {
    click();
    open(GameSettings::kDeveloperPage);
}

void MainMenu::Privacy() {
    click();
    open(GameSettings::kPrivacyPolicy);
}

void MainMenu::No() {
    click();
    show(quitp, false);
}

void MainMenu::Back() {
    click();
    // upgrade() opens its bar without hiding gunselection, so this test must rule the bar out.
    // With the bar open in the shop, Back falls through to the last branch and closes just the
    // bar; the next Back leaves the shop for the main menu.
    if (shown(gunselection) && !shown(upgradebar)) {
        if (!show(gunselection, false) || !show(sobj, false)) return;
        enableCamera();
        show(back, false) && show(exit, true) && show(mainmenu, true);
    } else if (shown(levelselection)) {
        // The shop shows its robot (sobj holds the variant models) and the level selection's
        // title goes with the level selection.
        if (!show(gunselection, true) || !show(levelselection, false) || !show(sobj, true)) return;
        show(lvlselectitle, false);
        enableCamera();
        show(back, true);
    } else if (shown(upgradebar)) {
        show(upgradebar, false) && show(selectionbar, true);
    }
}

void MainMenu::upgrade() {
    click();
    show(selectionbar, false) && show(upgradebar, true);
}

void MainMenu::Next() {
    click();
    // The shop's models go together with the shop; Back() shows both again when the player returns
    // from the level selection.
    if (!show(gunselection, false) || !show(sobj, false)) return;
    enableCamera();
    show(levelselection, true) && show(lvlselectitle, true);
}

void MainMenu::startmission() {
    if (!show(levelselection, false)) return;
    show(lvlselectitle, false);
    click();
    // Without a loading panel the level is not loaded, since the delayed call below is what opens
    // the play scene. A missing title, by contrast, does not stop the start.
    if (!show(loadingpanel, true)) return;
    world().ads().hideBanner();
    world().ads().showInterstitial();
    invoke("gameplay", kLoadDelay);
}

void MainMenu::gameplay() { world().loadScene("gameplay"); }

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    t.field("settingp", &MainMenu::settingp)
        .field("quitp", &MainMenu::quitp)
        .field("mainmenu", &MainMenu::mainmenu)
        .field("gunselection", &MainMenu::gunselection)
        .field("levelselection", &MainMenu::levelselection)
        .field("lvlselectitle", &MainMenu::lvlselectitle)
        .field("upgradebar", &MainMenu::upgradebar)
        .field("selectionbar", &MainMenu::selectionbar)
        .field("back", &MainMenu::back)
        .field("exit", &MainMenu::exit)
        .field("loadingpanel", &MainMenu::loadingpanel)
        .field("sobj", &MainMenu::sobj)
        .field("PrivacyPanel", &MainMenu::PrivacyPanel)
        .field("MainMenuSFX", &MainMenu::MainMenuSFX)
        .field("buttonSound", &MainMenu::buttonSound)
        .field("totalcash", &MainMenu::totalcash)
        .field("cashtext", &MainMenu::cashtext)
        .field("linkfailed", &MainMenu::linkfailed)
        .op("Play", &MainMenu::Play)
        .op("OnAccept", &MainMenu::OnAccept)
        .op("Rateus", &MainMenu::Rateus)
        .op("OnView", &MainMenu::OnView)
        .op("Settings", &MainMenu::Settings)
        .op("Quit", &MainMenu::Quit)
        .op("Yes", &MainMenu::Yes)
        .op("MoreApps", &MainMenu::MoreApps)
        .op("Privacy", &MainMenu::Privacy)
        .op("No", &MainMenu::No)
        .op("Back", &MainMenu::Back)
        .op("upgrade", &MainMenu::upgrade)
        .op("Next", &MainMenu::Next)
        .op("startmission", &MainMenu::startmission)
        // Registered only so that its delayed call finds it by name.
        .op("gameplay", &MainMenu::gameplay);
}

}  // namespace mb
