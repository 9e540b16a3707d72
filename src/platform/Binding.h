#pragma once
// A button's or slider's call of a component operation by name, as the scene data binds it:
//   {"target": "@results", "call": "mygamemanager.Next"}
//   {"target": "@levels", "call": "levelselection.levelselect", "arg": 3}

#include <optional>
#include <string>
#include <variant>

#include "platform/Handle.h"

namespace mb {

class GameObject;
class Log;

// The argument of an operation call: none, an int, a float, a string or a scene object.
using OpArg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>>;

struct Binding {
    Ref<GameObject> target;
    std::string type;       // component type on the target
    std::string operation;  // operation registered on that type
    OpArg arg;              // fixed argument; none passes the caller's value (a slider's value)
    //   {"target": "@arrow", "call": "arrow.setarowtarget", "arg": "@zone2"} passes an object
};

// Calls the bound operation. A target that is gone, or a type or operation that it does not have,
// is logged and skipped. `callerValue` is what a slider passes to operations that take a float.
void invokeBinding(const Binding& b, const OpArg& callerValue, Log& log);

}  // namespace mb
