/*
 * Keeps counters and a banner flag in front of an optional network; each request is dropped first
 * if the service is off, then counted, then forwarded.
 */
#include "platform/AdService.h"

namespace mb {

void AdService::initialize() {
    if (!enabled_) return;
    ++initializeCount_;
    if (network_) network_->initialize();
}

void AdService::showTopBanner() {
    if (!enabled_) return;
    ++bannerShowCount_;
    bannerVisible_ = true;
    if (network_) network_->showTopBanner();
}

void AdService::hideBanner() {
    if (!enabled_) return;
    ++bannerHideCount_;
    bannerVisible_ = false;
    if (network_) network_->hideBanner();
}

void AdService::showInterstitial(AdPlacement placement) {
    if (!enabled_) return;
    ++interstitialCount_;
    if (network_ && network_->showInterstitial(placement)) ++interstitialShownCount_;
}

void AdService::setEnabled(bool on) {
    // Tells the network directly, so the hide is not counted, and must read the flag before it is
    // cleared. Turning the service on again does not restore the banner.
    if (!on && bannerVisible_ && network_) network_->hideBanner();
    if (!on) bannerVisible_ = false;
    enabled_ = on;
}

void AdService::resetCounts() {
    initializeCount_ = bannerShowCount_ = bannerHideCount_ = interstitialCount_ = interstitialShownCount_ = 0;
}

}  // namespace mb
