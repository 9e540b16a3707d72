#pragma once
// The ad service: initialise, a top banner of the smart-banner type, hide it, an interstitial.
// Calls are counted (for tests and scenarios) and passed to the network behind it, if any, which
// decides what goes on the screen: the requests and the interstitials shown are counted apart. The
// game never looks at a result. Turned off (the "ads" setting), the service shows nothing and
// counts nothing; the game's flow is the same.

#include <string>

namespace mb {

// Where the game asks for an interstitial: at a break in play (a level's start or end, the quit
// confirmation) or on the pause panel. Networks pace their ads by it.
enum class AdPlacement { Break, Pause };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize() = 0;
    virtual void showTopBanner() = 0;
    virtual void hideBanner() = 0;
    // True when an interstitial was put on the screen for the request.
    virtual bool showInterstitial(AdPlacement placement) = 0;
};

class AdService {
public:
    void initialize();
    void showTopBanner();  // smart-banner type, at the top of the screen
    void hideBanner();
    void showInterstitial(AdPlacement placement = AdPlacement::Break);

    void setNetwork(AdNetwork* network) { network_ = network; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    int initializeCount() const { return initializeCount_; }
    int bannerShowCount() const { return bannerShowCount_; }
    int bannerHideCount() const { return bannerHideCount_; }
    int interstitialCount() const { return interstitialCount_; }             // asked for
    int interstitialShownCount() const { return interstitialShownCount_; }   // put on the screen
    bool bannerVisible() const { return bannerVisible_; }
    void resetCounts();

private:
    AdNetwork* network_ = nullptr;
    bool enabled_ = true;
    int initializeCount_ = 0;
    int bannerShowCount_ = 0;
    int bannerHideCount_ = 0;
    int interstitialCount_ = 0;
    int interstitialShownCount_ = 0;
    bool bannerVisible_ = false;
};

}  // namespace mb
