#pragma once
// The ad service: initialise, a top banner of the smart-banner type, hide it, an interstitial.
// Calls are counted (for tests and scenarios) and passed to the network behind it, if any. The
// game never looks at a result. Turned off (the "ads" setting), the service shows nothing and
// counts nothing; the game's flow is the same.

#include <string>

namespace mb {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize() = 0;
    virtual void showTopBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;
};

class AdService {
public:
    void initialize();
    void showTopBanner();  // smart-banner type, at the top of the screen
    void hideBanner();
    void showInterstitial();

    void setNetwork(AdNetwork* network) { network_ = network; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    int initializeCount() const { return initializeCount_; }
    int bannerShowCount() const { return bannerShowCount_; }
    int bannerHideCount() const { return bannerHideCount_; }
    int interstitialCount() const { return interstitialCount_; }
    bool bannerVisible() const { return bannerVisible_; }
    void resetCounts();

private:
    AdNetwork* network_ = nullptr;
    bool enabled_ = true;
    int initializeCount_ = 0;
    int bannerShowCount_ = 0;
    int bannerHideCount_ = 0;
    int interstitialCount_ = 0;
    bool bannerVisible_ = false;
};

}  // namespace mb
