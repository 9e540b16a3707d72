#pragma once
// The slide-in of a panel: when shown, its local x goes to 23 over 0.5 s with an elastic
// ease-out; when hidden, it is put back at x = -112 (y kept, z = 0) for the next slide.

#include "platform/Component.h"

namespace mb {

class Tweening : public Component {
public:
    static constexpr float kShownX = 23.0f;
    static constexpr float kHiddenX = -112.0f;
    static constexpr float kSlideTime = 0.5f;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Tweening>& t);
};

}  // namespace mb
