#pragma once
// A UI tweener that animates its object's local scale between two values while enabled.
// Disabling it stops the animation where it is.

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class ScaleTweener : public Component {
public:
    enum class Curve { Linear, EaseInOut, PingPong };

    Vec3 from{1, 1, 1};
    Vec3 to{1.1f, 1.1f, 1.1f};
    float duration = 0.5f;  // seconds of one way
    bool loop = true;       // back and forth while enabled
    bool unscaled = true;   // runs on unscaled time, so paused menus still pulse
    Curve curve = Curve::EaseInOut;

    void onEnable() override;
    void update() override;
    float elapsed() const { return elapsed_; }

    static void reflect(TypeBuilder<ScaleTweener>& t);

private:
    float elapsed_ = 0.0f;
};

}  // namespace mb
