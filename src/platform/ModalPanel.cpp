/*
 * Blocks the game's input while the panel is enabled, except for the actions named in
 * `letThrough`.
 */
#include "platform/ModalPanel.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

void ModalPanel::onEnable() {
    Input* input = world().findService<Input>();
    if (!input) return;  // no input to hold back
    std::vector<Action> through;
    for (const std::string& name : letThrough) {
        // An unknown name is logged and skipped; the other names still count.
        if (std::optional<Action> a = actionFromName(name)) through.push_back(*a);
        else world().log().error("ModalPanel on \"" + gameObject().name() + "\": \"" + name + "\" is not an input action");
    }
    // The panel itself is the key that onDisable passes to lift this block.
    input->block(this, std::move(through));
}

void ModalPanel::onDisable() {
    if (Input* input = world().findService<Input>()) input->unblock(this);
}

void ModalPanel::reflect(TypeBuilder<ModalPanel>& t) {
    t.field("first", &ModalPanel::first).field("letThrough", &ModalPanel::letThrough);
}

}  // namespace mb
