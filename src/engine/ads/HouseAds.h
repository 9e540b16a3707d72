#pragma once
// The game's own ads behind the ad service: a banner strip across the top of the screen and an
// interstitial panel over everything that closes itself after a few seconds or when tapped (or on
// Escape: its close button is the cancel button). Drawn with the retained UI on a canvas of their
// own above the game's; nothing goes over the network. The objects are made when wanted and made
// again after a scene load, so a banner stays up and an interstitial finishes its time across the
// load of the play scene.
//
// An interstitial on the screen holds the game: game time stands still (Time::setHeld) and every
// input goes to the ad (its panel is a modal panel: the game's actions are off, a key pressed
// meanwhile never reaches the game, Enter or Escape closes it). Like ad networks, the service
// paces its interstitials: at most one per kPlayBetween seconds of play (time that runs, not
// paused, frozen or held; the first also waits that long into the run), and none on a pause.
//
//   HouseAds& ads = world.service<HouseAds>();
//   world.ads().setNetwork(&ads);

#include "platform/AdService.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace mb {

class Button;
class Text;
class World;

class HouseAds final : public AdNetwork {
public:
    static constexpr float kInterstitialSeconds = 4.0f;  // of real time
    static constexpr float kPlayBetween = 180.0f;        // seconds of play between two interstitials
    static constexpr int kSortOrder = 1000;              // above every canvas of the scenes

    // Made by World::service<HouseAds>(); adds the system that keeps the objects in step.
    explicit HouseAds(World& world);

    void initialize() override {}
    void showTopBanner() override { bannerWanted_ = true; }
    void hideBanner() override { bannerWanted_ = false; }
    bool showInterstitial(AdPlacement placement) override;

    bool bannerShown() const { return banner_.present() && banner_->activeInHierarchy(); }
    bool interstitialShown() const { return interstitialLeft_ > 0.0f; }
    float interstitialLeft() const { return interstitialLeft_; }
    // Seconds of play since the last interstitial shown (or since the run began).
    float playSinceLast() const { return playSinceLast_; }

    // What carries over a scene load (the objects are made again), for a replay that starts there.
    bool bannerWanted() const { return bannerWanted_; }
    void restore(bool bannerWanted, float interstitialLeft, float playSinceLast) {
        bannerWanted_ = bannerWanted;
        interstitialLeft_ = interstitialLeft;
        playSinceLast_ = playSinceLast;
    }

    // Once a frame (the tween phase): counts play and the interstitial down in real time, closes
    // it when it was tapped, and makes or shows the objects as wanted.
    void step(float realSeconds);

private:
    void build();

    World& world_;
    bool bannerWanted_ = false;
    float interstitialLeft_ = 0.0f;
    float playSinceLast_ = 0.0f;
    Ref<GameObject> root_, banner_, interstitial_;
    Ref<Button> close_;
    int tapsSeen_ = 0;
    Ref<Text> countdown_;
};

}  // namespace mb
