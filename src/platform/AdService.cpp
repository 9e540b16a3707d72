#include "platform/AdService.h"

namespace mb {

void AdService::initialize() {
    ++initializeCount_;
    if (network_) network_->initialize();
}

void AdService::showTopBanner() {
    ++bannerShowCount_;
    bannerVisible_ = true;
    if (network_) network_->showTopBanner();
}

void AdService::hideBanner() {
    ++bannerHideCount_;
    bannerVisible_ = false;
    if (network_) network_->hideBanner();
}

void AdService::showInterstitial() {
    ++interstitialCount_;
    if (network_) network_->showInterstitial();
}

void AdService::resetCounts() {
    initializeCount_ = bannerShowCount_ = bannerHideCount_ = interstitialCount_ = 0;
}

}  // namespace mb
