// The game's own ads: the banner strip and the interstitial that closes itself or on a tap, kept
// across a scene load; the interstitial holding the game while it shows; their pace (one per three
// minutes of play, none on a pause); and the ads setting that turns every ad off without changing
// the menu's flow.
#include "MenuFixture.h"

#include "engine/ads/HouseAds.h"
#include "platform/Input.h"

namespace mb::test {
namespace {

class HouseAdsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        world.service<Input>();
        world.ads().setNetwork(&world.service<HouseAds>());
    }
    HouseAds& ads() { return world.service<HouseAds>(); }
    // Enough play for the next interstitial to be due.
    void play() { seconds(HouseAds::kPlayBetween + 0.1f); }
    // Asks for an interstitial after `secs` more of play: whether one shows.
    bool askAfter(float secs, AdPlacement placement = AdPlacement::Break) {
        seconds(secs);
        world.ads().showInterstitial(placement);
        frames(1);
        return ads().interstitialShown();
    }
};

TEST_F(HouseAdsTest, TheBannerShowsAfterThePrivacyNoticeAndStaysAcrossASceneLoad) {
    load();
    frames(1);
    EXPECT_FALSE(ads().bannerShown());
    s().menu->OnAccept();
    frames(1);
    EXPECT_TRUE(ads().bannerShown());
    load();
    frames(1);
    EXPECT_TRUE(ads().bannerShown());
    world.ads().hideBanner();
    frames(1);
    EXPECT_FALSE(ads().bannerShown());
}

TEST_F(HouseAdsTest, TheInterstitialClosesItselfOrOnATap) {
    keys::PP.write(prefs(), 1);
    load();
    play();
    s().menu->Quit();
    frames(1);
    EXPECT_TRUE(ads().interstitialShown());
    GameObject* panel = world.find("Interstitial");
    ASSERT_NE(panel, nullptr);
    seconds(HouseAds::kInterstitialSeconds - 0.5f);
    EXPECT_TRUE(ads().interstitialShown());
    seconds(0.6f);
    EXPECT_FALSE(ads().interstitialShown());
    EXPECT_FALSE(panel->activeInHierarchy());

    play();
    s().menu->Quit();
    frames(1);
    ASSERT_TRUE(world.find("Interstitial"));
    EXPECT_TRUE(world.find("Interstitial")->getComponent<Button>()->click());
    frames(1);
    EXPECT_FALSE(ads().interstitialShown());
    EXPECT_TRUE(on(s().quitp));  // the confirmation waits under it
    EXPECT_EQ(world.ads().interstitialShownCount(), 2);
}

TEST_F(HouseAdsTest, AtMostOneInterstitialShowsInThreeMinutesOfPlayAndTheFirstWaitsAsLong) {
    keys::PP.write(prefs(), 1);
    load();
    EXPECT_FALSE(askAfter(HouseAds::kPlayBetween - 1.0f));
    EXPECT_TRUE(askAfter(1.1f));
    seconds(HouseAds::kInterstitialSeconds + 0.1f);

    // Time that stands still (a pause, a frozen result panel) is no play.
    world.time().setTimeScale(0.0f);
    seconds(HouseAds::kPlayBetween);
    world.time().setTimeScale(1.0f);
    EXPECT_FALSE(askAfter(0.0f));
    EXPECT_FALSE(askAfter(HouseAds::kPlayBetween - 1.0f));
    EXPECT_TRUE(askAfter(1.1f));
    EXPECT_EQ(world.ads().interstitialCount(), 5);
    EXPECT_EQ(world.ads().interstitialShownCount(), 2);
}

TEST_F(HouseAdsTest, NoInterstitialShowsOnAPause) {
    load();
    play();
    EXPECT_FALSE(askAfter(0.0f, AdPlacement::Pause));
    EXPECT_EQ(world.ads().interstitialCount(), 1);
    EXPECT_EQ(world.ads().interstitialShownCount(), 0);
    EXPECT_TRUE(askAfter(0.0f));  // the pause did not use up the turn
}

TEST_F(HouseAdsTest, WhileTheInterstitialShowsGameTimeStandsStillAndTheGameGetsNoInput) {
    load();
    play();
    Input& input = world.service<Input>();
    world.ads().showInterstitial();
    frames(1);
    ASSERT_TRUE(ads().interstitialShown());
    const double before = world.time().timePrecise();
    input.press(Action::Jump);
    frames(2);
    EXPECT_FALSE(input.held(Action::Jump));
    EXPECT_EQ(world.time().timePrecise(), before);
    EXPECT_EQ(world.time().timeScale(), 1.0f);  // the game's own time scale is kept
    seconds(HouseAds::kInterstitialSeconds);
    EXPECT_FALSE(ads().interstitialShown());
    // Jump went down during the ad: it reaches the game only once pressed again.
    frames(2);
    EXPECT_FALSE(input.held(Action::Jump));
    EXPECT_GT(world.time().timePrecise(), before);
    input.release(Action::Jump);
    frames(1);
    input.press(Action::Jump);
    frames(1);
    EXPECT_TRUE(input.pressed(Action::Jump));
}

TEST_F(HouseAdsTest, TheInterstitialOfTheStartButtonFinishesInThePlaySceneWhichWaitsForIt) {
    keys::PP.write(prefs(), 1);
    MainMenu::gameplayback = true;
    load();
    play();
    s().menu->startmission();
    frames(1);
    EXPECT_TRUE(ads().interstitialShown());
    // The load is 2 s of game time after the start, and game time waits for the ad.
    seconds(3.0f);
    EXPECT_EQ(world.activeSceneName(), "mainmenu");
    seconds(3.1f);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
    EXPECT_FALSE(ads().interstitialShown());

    // An ad that shows when the play scene loads finishes its time there.
    load();
    play();
    s().menu->startmission();
    frames(1);
    world.loadScene("gameplay");
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
    frames(1);
    EXPECT_TRUE(ads().interstitialShown());
    EXPECT_TRUE(world.find("Interstitial"));
    seconds(HouseAds::kInterstitialSeconds);
    EXPECT_FALSE(ads().interstitialShown());
}

TEST_F(HouseAdsTest, AdsTurnedOffShowNothingAndTheMenuGoesOnTheSame) {
    world.ads().setEnabled(false);
    load();
    play();
    s().menu->OnAccept();
    s().menu->Quit();
    frames(1);
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_FALSE(ads().interstitialShown());
    EXPECT_EQ(world.ads().interstitialCount(), 0);
    EXPECT_TRUE(on(s().mainmenu));
    EXPECT_TRUE(on(s().quitp));
    s().menu->No();
    s().menu->Play();
    s().menu->Next();
    s().menu->startmission();
    seconds(2.1f);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
}

}  // namespace
}  // namespace mb::test
