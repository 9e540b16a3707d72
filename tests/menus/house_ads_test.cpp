// The game's own ads: the banner strip and the interstitial that closes itself or on a tap, kept
// across a scene load; and the ads setting that turns every ad off without changing the menu's flow.
#include "MenuFixture.h"

#include "engine/ads/HouseAds.h"

namespace mb::test {
namespace {

class HouseAdsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        world.ads().setNetwork(&world.service<HouseAds>());
    }
    HouseAds& ads() { return world.service<HouseAds>(); }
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
    frames(1);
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

    s().menu->Quit();
    frames(1);
    ASSERT_TRUE(world.find("Interstitial"));
    EXPECT_TRUE(world.find("Interstitial")->getComponent<Button>()->click());
    frames(1);
    EXPECT_FALSE(ads().interstitialShown());
    EXPECT_TRUE(on(s().quitp));  // the confirmation waits under it
}

TEST_F(HouseAdsTest, TheInterstitialOfTheStartButtonFinishesInThePlayScene) {
    keys::PP.write(prefs(), 1);
    MainMenu::gameplayback = true;
    load();
    frames(1);
    s().menu->startmission();
    seconds(2.1f);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
    frames(1);
    EXPECT_TRUE(ads().interstitialShown());
    EXPECT_TRUE(world.find("Interstitial"));
    seconds(2.0f);
    EXPECT_FALSE(ads().interstitialShown());
}

TEST_F(HouseAdsTest, AdsTurnedOffShowNothingAndTheMenuGoesOnTheSame) {
    world.ads().setEnabled(false);
    load();
    frames(1);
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
