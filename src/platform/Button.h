#pragma once
// A button of the user interface: when clicked while interactable (and active and enabled), it
// calls its bound operations in order.

#include <vector>

#include "platform/Binding.h"
#include "platform/Component.h"

namespace mb {

class Button : public Component {
public:
    bool interactable = true;
    // Pressed by Escape (or the gamepad's back button) when it is the last one shown: Back, Close, No.
    bool cancel = false;
    std::vector<Binding> onClick;

    // Returns false (nothing called) when not interactable, disabled or inactive.
    bool click();
    int clickCount() const { return clicks_; }

    static void reflect(TypeBuilder<Button>& t);

private:
    int clicks_ = 0;
};

}  // namespace mb
