#pragma once
// The shop's confirmation of a purchase: a panel that names the variant bought and counts the
// cash down from what the player had to what is left, over `countSeconds`. The shop shows it; a
// button on it closes it (PanelSwitch.Hide).

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Text.h"

namespace mb {

class PurchaseConfirmation : public Component {
public:
    Ref<Text> headtext;  // "<name> is yours"
    Ref<Text> cashtext;  // the cash counting down, "$" and digits
    float countSeconds = 1.2f;

    // Shows the panel for a purchase of `name` that took the cash from `before` to `after`.
    void confirm(const std::string& name, std::int32_t before, std::int32_t after);
    // The cash the panel shows now.
    std::int32_t shownCash() const;

    void update() override;

    static void reflect(TypeBuilder<PurchaseConfirmation>& t);

private:
    void showCash();

    std::int32_t before_ = 0;
    std::int32_t after_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace mb
