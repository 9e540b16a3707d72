/*
 * Shows a banner and a timed full-screen panel, built from UI objects in the world. Requests only
 * record what is wanted; the step run each frame compares that with what is on the screen, and
 * builds, shows or hides the objects. The wishes and times live in this service and not in the
 * objects, so they outlast a scene load that removes those.
 */
#include "engine/ads/HouseAds.h"

#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ModalPanel.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

GameObject& element(World& w, const char* name, GameObject& parent, Vec3 anchorMin, Vec3 anchorMax, Vec3 pivot,
                    Vec3 position, Vec3 size) {
    GameObject& o = w.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

Text& words(World& w, const char* name, GameObject& parent, const std::string& text, int size, Vec3 position,
            Vec3 box, Color color = {1, 1, 1, 1}) {
    GameObject& o = element(w, name, parent, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, position, box);
    Text& t = o.addComponent<Text>();
    t.setText(text);
    t.fontSize = size;
    t.color = color;
    return t;
}

}  // namespace

HouseAds::HouseAds(World& world) : world_(world) {
    // Real time drives the step, since game time stands still while the panel is up and its
    // countdown would never end. The system keeps a pointer to this service, which must live as
    // long as the world runs it.
    world.addSystem(SystemPhase::Tween, [this](World& w) { step(w.time().unscaledDeltaTime()); });
}

bool HouseAds::showInterstitial(AdPlacement placement) {
    // The play counter starts at zero, so the first request too is refused until 180 seconds have
    // been played.
    if (placement == AdPlacement::Pause || interstitialShown() || playSinceLast_ < kPlayBetween) return false;
    interstitialLeft_ = kInterstitialSeconds;
    playSinceLast_ = 0.0f;
    world_.time().setHeld(true);
    return true;
}

void HouseAds::step(float realSeconds) {
    // Taken before the countdown changes, so the frame in which the panel ends, by time or by a
    // tap, is the one that lets game time go on.
    const bool wasShown = interstitialShown();
    if (!wasShown && world_.time().timeScale() > 0.0f && !world_.time().held()) playSinceLast_ += realSeconds;
    // Clicks are noticed by a change of the button's counter, and a tap just sets the remaining
    // time to zero, so both ways of closing run through the same lines below.
    if (close_.present() && close_->clickCount() != tapsSeen_) {
        tapsSeen_ = close_->clickCount();
        interstitialLeft_ = 0.0f;
    }
    if (interstitialLeft_ > 0.0f) interstitialLeft_ = std::fmax(0.0f, interstitialLeft_ - realSeconds);
    const bool panel = interstitialLeft_ > 0.0f;
    if (wasShown && !panel) world_.time().setHeld(false);
    if (!bannerWanted_ && !panel) {
        if (root_.present()) root_->setActive(false);
        return;
    }
    if (!root_.present()) build();  // the first time, and after every scene load
    root_->setActive(true);
    banner_->setActive(bannerWanted_);
    interstitial_->setActive(panel);
    if (panel && countdown_.present())
        countdown_->setText("closes in " + std::to_string(static_cast<int>(std::ceil(interstitialLeft_))) + " s");
}

void HouseAds::build() {
    World::BuildScope scope(world_);
    // The new button starts its own count, so the clicks seen on the old one must be forgotten.
    tapsSeen_ = 0;
    GameObject& root = world_.createObject("House Ads");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.navigation = true;  // Escape closes the interstitial
    root_ = &root;

    GameObject& banner = element(world_, "Banner", root, {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}, {0, 0, 0}, {0, 50, 0});
    banner.addComponent<Image>().color = {0.98f, 0.76f, 0.18f, 0.97f};
    words(world_, "Line", banner, "MORPHBOT  -  new missions, new robots: play them all!", 22, {0, 0, 0},
          {1000, 40, 0}, {0.08f, 0.09f, 0.12f, 1});
    banner_ = &banner;

    GameObject& panel = element(world_, "Interstitial", root, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0});
    panel.addComponent<Image>().color = {0.03f, 0.04f, 0.08f, 0.96f};
    Button& tap = panel.addComponent<Button>();
    tap.cancel = true;
    panel.addComponent<ModalPanel>().first = &tap;
    GameObject& card = element(world_, "Card", panel, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0},
                               {720, 380, 0});
    card.addComponent<Image>().color = {0.16f, 0.42f, 0.78f, 1};
    words(world_, "Title", card, "MORPHBOT", 64, {0, 100, 0}, {680, 80, 0}, {0.98f, 0.76f, 0.18f, 1});
    words(world_, "Line 1", card, "Robot, beast or car: the city needs all three.", 24, {0, 10, 0}, {680, 36, 0});
    words(world_, "Line 2", card, "Twelve missions. Three robots. One garage.", 24, {0, -30, 0}, {680, 36, 0});
    countdown_ = &words(world_, "Countdown", card, "", 18, {0, -140, 0}, {680, 28, 0}, {0.85f, 0.88f, 0.95f, 1});
    words(world_, "Hint", panel, "tap, Enter or Escape to close", 18, {0, -230, 0}, {400, 28, 0}, {0.7f, 0.75f, 0.85f, 1});
    interstitial_ = &panel;
    close_ = &tap;
    // Starts hidden; the step that called this turns it on right afterwards if an interstitial is
    // running.
    panel.setActive(false);
}

}  // namespace mb
