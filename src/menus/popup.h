#pragma once
// A pop-up shown on every other activation of its object (or on every one with `always`). A game
// that is paused when the object is activated runs for 3 s, so that the pop-up's animation plays,
// and is then paused again.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class popup : public Component {
public:
    static constexpr float kRunTime = 3.0f;

    Ref<GameObject> popuppanel;  // carries the animator; the object two levels up is what shows
    bool always = false;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<popup>& t);

private:
    // Pauses the game again; only run as its delayed call.
    void wait();

    std::int32_t i = 1;  // 1: the next activation shows the pop-up; -1: it does not
};

}  // namespace mb
