#include "play/HumanHands.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

float towards(float from, float to, float most) { return from + std::clamp(to - from, -most, most); }

}  // namespace

HandsInput HumanHands::apply(const HandsInput& wanted, float dt) {
    dt = std::max(dt, 0.0f);
    now_ += dt;
    wishes_.push_back({now_, wanted});
    // The newest wish old enough to act on; taps in between are not lost.
    bool tapped = false;
    while (!wishes_.empty() && wishes_.front().at <= now_ - reaction + 1e-6f) {
        acting_ = wishes_.front().input;
        tapped = tapped || (acting_.tap && acting_.jump);
        wishes_.pop_front();
    }
    HandsInput out;
    out.run = acting_.run;
    out.jump = tapped || (!acting_.tap && acting_.jump);
    out.tap = tapped;
    // The stick follows at a thumb's pace, with a slow wobble while it is pushed.
    float most = stickRate * dt;
    stick_.x = towards(stick_.x, acting_.move.x, most);
    stick_.y = towards(stick_.y, acting_.move.y, most);
    float keep = std::exp(-dt / 0.5f);  // the wobble wanders over about half a second
    float kick = noise * std::sqrt(std::max(1.0f - keep * keep, 0.0f));
    wobble_.x = wobble_.x * keep + kick * random_.range(-1.7f, 1.7f);
    wobble_.y = wobble_.y * keep + kick * random_.range(-1.7f, 1.7f);
    out.move = stick_;
    if (acting_.move.x != 0.0f || acting_.move.y != 0.0f) {
        out.move.x = std::clamp(stick_.x + wobble_.x, -1.0f, 1.0f);
        out.move.y = std::clamp(stick_.y + wobble_.y, -1.0f, 1.0f);
    }
    // The camera turns no faster than a hand on the mouse.
    float turn = lookRate * dt;
    out.look = {std::clamp(acting_.look.x, -turn, turn), std::clamp(acting_.look.y, -turn, turn)};
    return out;
}

}  // namespace mb
