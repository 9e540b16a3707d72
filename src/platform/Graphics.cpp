/*
 * Keeps the quality level inside the list of names and the render scale inside its range.
 */
#include "platform/Graphics.h"

#include <algorithm>

namespace mb {

void Graphics::setQualityLevel(int level) {
    int top = static_cast<int>(names_.size()) - 1;
    level_ = std::clamp(level, 0, std::max(top, 0));
    ++changes_;
}

void Graphics::setRenderScale(int percent) {
    renderScale_ = percent == kAutoRenderScale ? percent : std::clamp(percent, kMinRenderScale, 100);
}

void Graphics::setQualityNames(std::vector<std::string> names) {
    names_ = std::move(names);
    // Fits the current level to the new list; this also counts as a change.
    setQualityLevel(level_);
}

}  // namespace mb
