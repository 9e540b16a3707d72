// The main menu: first run and later starts, the return from a level, the panel handlers, the
// four cases of Back, the outside pages and the start of a mission.
#include "MenuFixture.h"

#include "platform/GameSettings.h"

namespace mb::test {
namespace {

TEST_F(MenuTest, FirstRunShowsOnlyThePrivacyNoticeUntilAccepted) {
    load();
    frames(1);
    EXPECT_TRUE(on(s().privacy));
    EXPECT_FALSE(on(s().mainmenu));
    EXPECT_FALSE(on(s().sfx));
    EXPECT_EQ(world.ads().initializeCount(), 1);
    EXPECT_EQ(world.ads().bannerShowCount(), 0);

    s().menu->OnAccept();
    EXPECT_FALSE(on(s().privacy));
    EXPECT_TRUE(on(s().mainmenu));
    EXPECT_TRUE(on(s().sfx));
    EXPECT_EQ(keys::PP.read(prefs()), 1);
    EXPECT_EQ(world.ads().bannerShowCount(), 1);
    EXPECT_TRUE(world.ads().bannerVisible());
    EXPECT_EQ(sounds("click"), 1);

    // A later start skips the notice and asks for no banner.
    world.ads().resetCounts();
    load();
    frames(1);
    EXPECT_FALSE(on(s().privacy));
    EXPECT_TRUE(on(s().mainmenu));
    EXPECT_TRUE(on(s().sfx));
    EXPECT_TRUE(on(s().exit));
    EXPECT_FALSE(on(s().back));
    EXPECT_EQ(world.ads().bannerShowCount(), 0);
}

// The level selection alone: the main menu's buttons under it would take clicks and focus.
TEST_F(MenuTest, ReturningFromALevelOpensTheLevelSelectionAlone) {
    keys::PP.write(prefs(), 1);
    MainMenu::gameplayback = true;
    load();
    frames(1);
    EXPECT_TRUE(on(s().levelpanel));
    EXPECT_TRUE(on(s().lvlselectitle));
    EXPECT_TRUE(on(s().back));
    EXPECT_FALSE(on(s().exit));
    EXPECT_FALSE(on(s().mainmenu));
    EXPECT_FALSE(on(s().privacy));
    EXPECT_TRUE(on(s().sfx));
    EXPECT_TRUE(MainMenu::gameplayback);  // the menu never writes it
}

TEST_F(MenuTest, NegativeCashShowsAsZeroFromTheFirstFrame) {
    keys::Cash.write(prefs(), -50);
    load();
    world.runPendingStarts();
    EXPECT_EQ(keys::Cash.read(prefs()), 0);
    EXPECT_EQ(s().cash->text(), "0");
    keys::Cash.write(prefs(), 2500);
    frames(1);
    EXPECT_EQ(s().menu->totalcash, 2500);
    EXPECT_EQ(s().cash->text(), "2500");
}

TEST_F(MenuTest, PlayNextAndTheFourCasesOfBack) {
    keys::PP.write(prefs(), 1);
    load();
    frames(1);
    s().menu->Play();
    EXPECT_FALSE(on(s().mainmenu));
    EXPECT_TRUE(on(s().sobj));
    EXPECT_TRUE(on(s().gunpanel));
    EXPECT_TRUE(on(s().back));
    EXPECT_FALSE(on(s().exit));

    // Case 3 before case 1: with the upgrade bar showing, Back closes only the bar.
    s().menu->upgrade();
    EXPECT_FALSE(on(s().selectionbar));
    EXPECT_TRUE(on(s().upgradebar));
    s().menu->Back();
    EXPECT_TRUE(on(s().gunpanel));
    EXPECT_FALSE(on(s().upgradebar));
    EXPECT_TRUE(on(s().selectionbar));

    // Case 1: back to the main menu.
    s().camera->setEnabled(false);
    s().menu->Back();
    EXPECT_FALSE(on(s().gunpanel));
    EXPECT_FALSE(on(s().sobj));
    EXPECT_TRUE(s().camera->enabled());
    EXPECT_FALSE(on(s().back));
    EXPECT_TRUE(on(s().exit));
    EXPECT_TRUE(on(s().mainmenu));

    // Case 2: from the level selection back to the shop with its robot; the level selection's
    // title goes with the level selection.
    s().menu->Play();
    s().camera->setEnabled(false);
    s().menu->Next();
    EXPECT_TRUE(s().camera->enabled());
    EXPECT_FALSE(on(s().gunpanel));
    EXPECT_FALSE(on(s().sobj));
    EXPECT_TRUE(on(s().levelpanel));
    EXPECT_TRUE(on(s().lvlselectitle));
    s().menu->Back();
    EXPECT_TRUE(on(s().gunpanel));
    EXPECT_FALSE(on(s().levelpanel));
    EXPECT_TRUE(on(s().sobj));
    EXPECT_TRUE(on(s().back));
    EXPECT_FALSE(on(s().lvlselectitle));

    // Case 4: nothing applies; only the click.
    s().menu->Back();  // to the main menu
    const int clicks = sounds("click");
    s().menu->Back();
    EXPECT_EQ(sounds("click"), clicks + 1);
    EXPECT_TRUE(on(s().mainmenu));
    EXPECT_TRUE(on(s().exit));
    EXPECT_FALSE(on(s().back));
}

TEST_F(MenuTest, QuitSettingsAndTheirOverlays) {
    keys::PP.write(prefs(), 1);
    load();
    frames(1);
    s().menu->Settings();
    EXPECT_TRUE(on(s().settingp));
    s().menu->Quit();
    EXPECT_TRUE(on(s().quitp));
    EXPECT_EQ(world.ads().interstitialCount(), 1);
    s().menu->No();
    EXPECT_FALSE(on(s().quitp));
    EXPECT_FALSE(world.application().quitRequested());
    s().menu->Yes();
    EXPECT_TRUE(world.application().quitRequested());
}

TEST_F(MenuTest, OutsidePagesComeFromTheSettingsAndOnlyWebAddressesOpen) {
    GameSettings& settings = world.service<GameSettings>();
    settings.set(GameSettings::kStorePage, "https://store.example/morphbot");
    settings.set(GameSettings::kDeveloperPage, "file:///etc/passwd");
    settings.set(GameSettings::kPrivacyPolicy, "https://example.org/privacy");
    load();
    frames(1);
    s().menu->Rateus();
    s().menu->MoreApps();
    s().menu->Privacy();
    s().menu->OnView();
    const std::vector<std::string> opened{"https://store.example/morphbot", "https://example.org/privacy",
                                          "https://example.org/privacy"};
    EXPECT_EQ(world.application().openedAddresses(), opened);
    EXPECT_EQ(sounds("click"), 4);

    // Without an address nothing opens; the click still plays and the refusal is logged.
    settings.set(GameSettings::kStorePage, "");
    s().menu->Rateus();
    EXPECT_EQ(world.application().openedAddresses().size(), 3u);
    EXPECT_EQ(sounds("click"), 5);
    bool logged = false;
    for (const auto& line : world.log().lines()) logged |= line.text.find("storePage") != std::string::npos;
    EXPECT_TRUE(logged);
}

// No browser took the page: the player hears the click and reads that it did not open.
class NoBrowser : public Desktop {
public:
    bool openAddress(const std::string&) override { return false; }
};

TEST_F(MenuTest, APageThatDoesNotOpenSaysSo) {
    world.service<GameSettings>().set(GameSettings::kDeveloperPage, "https://example.org/apps");
    load();
    frames(1);
    GameObject& note = world.createObject("Not opened");
    note.setActive(false);
    s().menu->linkfailed = &note;
    s().menu->MoreApps();  // the desktop opened it
    EXPECT_FALSE(note.activeSelf());
    NoBrowser none;
    world.application().setDesktop(&none);
    s().menu->MoreApps();
    world.application().setDesktop(nullptr);
    EXPECT_TRUE(note.activeSelf());
    EXPECT_EQ(sounds("click"), 2);
}

// Sees, at the moment the click plays, whether the level selection still shows.
class ClickWitness : public AudioOutput {
public:
    explicit ClickWitness(Ref<GameObject> panel) : panel_(panel) {}
    void playOneShot(const AudioSource&, const AudioClip& clip, float) override {
        if (clip.name() == "click") panelAtClick = panel_.present() && panel_->activeInHierarchy() ? 1 : 0;
    }
    void play(const AudioSource&) override {}
    void stop(const AudioSource&) override {}
    void playAtPoint(const AudioClip&, Vec3, float) override {}
    int panelAtClick = -1;  // -1: no click heard

private:
    Ref<GameObject> panel_;
};

TEST_F(MenuTest, StartMissionHidesTheListBeforeTheClickAndLoadsThePlaySceneTwoSecondsLater) {
    keys::PP.write(prefs(), 1);
    MainMenu::gameplayback = true;
    load();
    frames(1);
    world.ads().resetCounts();
    world.audio().clearPlayed();
    ClickWitness witness(s().levelpanel);
    world.audio().setOutput(&witness);

    s().menu->startmission();
    world.audio().setOutput(nullptr);
    EXPECT_EQ(witness.panelAtClick, 0);  // the list was already hidden when the click played
    EXPECT_FALSE(on(s().levelpanel));
    EXPECT_FALSE(on(s().lvlselectitle));
    EXPECT_TRUE(on(s().loadingpanel));
    EXPECT_EQ(sounds("click"), 1);
    EXPECT_EQ(world.ads().bannerHideCount(), 1);
    EXPECT_EQ(world.ads().interstitialCount(), 1);

    seconds(1.9f);
    EXPECT_EQ(source.playLoads, 0);
    seconds(0.2f);
    EXPECT_EQ(source.playLoads, 1);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
}

TEST_F(MenuTest, AMissingLinkStopsTheHandlerAtThatStep) {
    keys::PP.write(prefs(), 1);
    load();
    frames(1);
    s().menu->sobj = Ref<GameObject>();
    s().menu->Play();  // mainmenu off, then the missing sobj stops it
    EXPECT_FALSE(on(s().mainmenu));
    EXPECT_FALSE(on(s().gunpanel));
    EXPECT_EQ(sounds("click"), 1);
}

}  // namespace
}  // namespace mb::test
