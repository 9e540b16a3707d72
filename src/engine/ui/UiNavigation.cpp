#include "engine/ui/UiNavigation.h"

#include "engine/ui/UiLayout.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

UiNavigation::UiNavigation(World& world) {
    world.addSystem(SystemPhase::Input, [this](World& w) { step(w); });
}

void UiNavigation::step(World& world) {
    const Input* input = world.findService<Input>();
    if (!input) return;
    // Laying out costs: only when a key asks for it or a panel waits for a choice.
    if (!UiFocus::anyPressed(*input) && !input->blocked()) return;
    focus_.step(*input, layoutUi(world, width_, height_));
}

}  // namespace mb
