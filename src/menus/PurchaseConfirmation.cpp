/*
 * Holds one purchase's cash before and after, and turns the time since confirm into the amount on
 * display. confirm resets the clock and activates the panel; update then advances the clock and
 * rewrites the text until countSeconds is reached.
 */
#include "menus/PurchaseConfirmation.h"

#include <algorithm>

#include "platform/World.h"

namespace mb {

void PurchaseConfirmation::confirm(const std::string& name, std::int32_t before, std::int32_t after) {
    before_ = before;
    after_ = after;
    elapsed_ = 0.0f;
    if (Text* head = headtext.get()) head->setText(name + " is yours");
    gameObject().setActive(true);
    showCash();
}

std::int32_t PurchaseConfirmation::shownCash() const {
    // Also keeps a zero or negative duration out of the division. Halfway from 500 to 200, part is
    // 0.5 and 500 - 300 * 0.5 gives 350.
    if (countSeconds <= 0.0f || elapsed_ >= countSeconds) return after_;
    const double part = static_cast<double>(elapsed_) / static_cast<double>(countSeconds);
    const double cash = static_cast<double>(before_) + (static_cast<double>(after_) - before_) * part;
    return static_cast<std::int32_t>(cash);
}

void PurchaseConfirmation::update() {
    // The clamp below ends exactly on countSeconds, so the last showCash prints after_ before this
    // stops further work.
    if (elapsed_ >= countSeconds) return;
    // Real time: the count runs the same whatever the menu's time scale.
    elapsed_ = std::min(countSeconds, elapsed_ + world().time().unscaledDeltaTime());
    showCash();
}

void PurchaseConfirmation::showCash() {
    if (Text* cash = cashtext.get()) {
        std::string shown = "$" + std::to_string(shownCash());
        if (cash->text() != shown) cash->setText(std::move(shown));
    }
}

void PurchaseConfirmation::reflect(TypeBuilder<PurchaseConfirmation>& t) {
    t.field("headtext", &PurchaseConfirmation::headtext)
        .field("cashtext", &PurchaseConfirmation::cashtext)
        .field("countSeconds", &PurchaseConfirmation::countSeconds);
}

}  // namespace mb
