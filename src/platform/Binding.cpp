/*
 * Resolves a binding by name at each call, from target to component type to operation, and ends
 * with a log entry at the first step that fails.
 */
#include "platform/Binding.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Reflection.h"

namespace mb {

void invokeBinding(const Binding& b, const OpArg& callerValue, Log& log) {
    GameObject* target = b.target.get();
    if (!target) {
        log.warning("binding " + b.type + "." + b.operation + ": its target is gone");
        return;
    }
    const TypeInfo* type = TypeRegistry::global().find(b.type);
    Component* c = type ? target->getComponent(*type) : nullptr;
    if (!c) {
        log.error("binding " + b.type + "." + b.operation + ": \"" + target->name() + "\" has no " + b.type);
        return;
    }
    const Operation* op = c->typeInfo().operation(b.operation);
    if (!op) {
        log.error("binding " + b.type + "." + b.operation + ": " + b.type + " has no operation " + b.operation);
        return;
    }
    // A fixed argument wins: with arg 3 the operation gets 3 whatever the slider sends.
    op->call(*c, std::holds_alternative<std::monostate>(b.arg) ? callerValue : b.arg);
}

}  // namespace mb
