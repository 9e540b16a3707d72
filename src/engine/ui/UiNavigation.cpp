#include "engine/ui/UiNavigation.h"

#include "engine/ui/UiLayout.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

UiNavigation::UiNavigation(World& world) {
    world.addSystem(SystemPhase::Input, [this](World& w) { step(w); });
}

void UiNavigation::step(World& world) {
    const Input* input = world.findService<Input>();
    // A replay presses what the recorded run's navigation pressed; its own would press it again.
    if (!input || input->playback()) return;
    // Laying out costs (and allocates): only when a key asks for it, or when a panel that waits for
    // a choice came or went, or its focused button did.
    const Button* focused = focus_.focusedButton();
    const bool resettle = input->blocked() && (input->blockerCount() != blockers_ || !focused ||
                                               !focused->isActiveAndEnabled());
    blockers_ = input->blockerCount();
    if (!UiFocus::anyPressed(*input) && !resettle) return;
    focus_.step(*input, layoutUi(world, width_, height_));
}

}  // namespace mb
