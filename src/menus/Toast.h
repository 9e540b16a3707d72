#pragma once
// A short message panel: shown, it hides itself again after `seconds` (menu time). The rating's
// thank-you and "the page could not be opened" are toasts.

#include "platform/Component.h"

namespace mb {

class Toast : public Component {
public:
    float seconds = 2.0f;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Toast>& t);

private:
    void hide();  // only run as its delayed call
};

}  // namespace mb
