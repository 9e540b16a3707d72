#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {
constexpr double kLate = AutoRenderScale::kTargetMs * 1.1;     // missing 60 fps
constexpr double kFarOff = AutoRenderScale::kTargetMs * 1.5;   // late enough to act on at once
constexpr double kRoom = AutoRenderScale::kTargetMs * 0.9;     // what a step up may come to
constexpr double kIgnoredMs = 250.0;

float snapDown(float s) {
    float steps = std::floor((s + 1e-4f) / AutoRenderScale::kStep);
    return std::clamp(steps * AutoRenderScale::kStep, AutoRenderScale::kMin, AutoRenderScale::kMax);
}
}  // namespace

void AutoRenderScale::addFrame(double ms) {
    if (!(ms > 0.0) || ms > kIgnoredMs) return;
    window_[count_++] = ms;
    if (count_ < kWindow) return;
    count_ = 0;
    std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
    judge(window_[kWindow / 2]);
}

void AutoRenderScale::judge(double medianMs) {
    const float before = scale_;
    const bool late = medianMs > kLate;
    const bool actOnLate = late && (lastLate_ || probing_ || medianMs > kFarOff);
    lastLate_ = late;
    // The time the next step up would take if all of it went with the pixels.
    const float up = std::min(scale_ + kStep, kMax);
    const double upMs = medianMs * static_cast<double>(up * up) / static_cast<double>(scale_ * scale_);
    if (late && !actOnLate) {
        return;  // one late half second may be the machine busy elsewhere: wait for the next
    } else if (actOnLate) {
        if (probing_) {
            scale_ = snapDown(scale_ - kStep);  // the try did not fit: back, and wait longer
            probeFrames_ = std::min(probeFrames_ * 2, kLongestProbeFrames);
        } else {
            // The pixels that would fit the time, with a tenth to spare.
            float fit = scale_ * static_cast<float>(std::sqrt(kTargetMs * 0.9 / medianMs));
            scale_ = snapDown(std::min(fit, scale_ - kStep));
        }
    } else if (scale_ < kMax && upMs < kRoom) {
        scale_ = snapDown(scale_ + kStep);
    } else if (scale_ < kMax) {
        steadyFrames_ += static_cast<int>(kWindow);
        if (steadyFrames_ >= probeFrames_) {
            scale_ = snapDown(scale_ + kStep);
            probing_ = true;
            steadyFrames_ = 0;
            return;
        }
    }
    probing_ = false;
    if (scale_ != before) steadyFrames_ = 0;
}

}  // namespace mb
