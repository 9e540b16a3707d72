#pragma once
// The graphics quality level: one of a few named levels (shadows, anti-aliasing, draw distance).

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
    void setQualityNames(std::vector<std::string> names);
    int changeCount() const { return changes_; }

private:
    std::vector<std::string> names_;
    int level_ = 0;
    int changes_ = 0;
};

}  // namespace mb
