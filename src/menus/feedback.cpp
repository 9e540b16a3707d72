/*
 * Shows a tapped rating by enabling star images and decides whether the prompt closes or waits for
 * the OK button. Each tap darkens all stars first, so a lower second rating leaves none of the
 * earlier ones lit.
 */
#include "menus/feedback.h"

#include "platform/World.h"

namespace mb {

void feedback::darken() {
    for (const Ref<Image>& star : stars)
        if (Image* image = star.get()) image->setEnabled(false);
}

void feedback::onEnable() {
    darken();
    if (GameObject* button = ok.get()) button->setActive(false);
}

void feedback::starfeedback(std::int32_t starindex) {
    darken();
    // Zero or a negative rating lights nothing and goes on to the OK button; the test also keeps a
    // negative number out of the unsigned cast. A rating of 3 lights entries 0 to 2.
    if (starindex >= 1) {
        const std::size_t lit = std::min<std::size_t>(static_cast<std::size_t>(starindex), stars.size());
        for (std::size_t k = 0; k < lit; ++k)
            if (Image* image = stars[k].get()) image->setEnabled(true);
        if (starindex >= kClosingRating) {
            world().log().info("Review Given!!!");
            gameObject().setActive(false);
            return;
        }
    }
    if (GameObject* button = ok.get()) button->setActive(true);
}

void feedback::reflect(TypeBuilder<feedback>& t) {
    t.field("stars", &feedback::stars).field("ok", &feedback::ok).op("starfeedback", &feedback::starfeedback);
}

}  // namespace mb
