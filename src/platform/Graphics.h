#pragma once
// The graphics quality level: one of a few named levels (shadows, anti-aliasing, draw distance), and
// the render scale.

#include <string>
#include <vector>

namespace mb {

class Graphics {
public:
    Graphics() : names_{"Low", "Medium", "High"} {}

    int qualityLevel() const { return level_; }
    // Out-of-range levels are clamped to the levels there are.
    void setQualityLevel(int level);
    const std::vector<std::string>& qualityNames() const { return names_; }

    // The share of the window's width and height that the 3D view is drawn at, in percent (the UI
    // always has the full size): kMinRenderScale to 100, or kAutoRenderScale, where the renderer
    // chooses it to hold 60 frames a second. Other values are brought into the range.
    static constexpr int kAutoRenderScale = 0;
    static constexpr int kMinRenderScale = 50;
    int renderScale() const { return renderScale_; }
    void setRenderScale(int percent);
    void setQualityNames(std::vector<std::string> names);
    int changeCount() const { return changes_; }

private:
    std::vector<std::string> names_;
    int level_ = 0;
    int changes_ = 0;
    int renderScale_ = 100;
};

}  // namespace mb
