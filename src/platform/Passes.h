#pragma once
// The per-frame passes a component type takes part in: those whose step it overrides. The world
// keeps one list per pass and calls only the components on it, so a component costs nothing in a
// pass it has no step for. Nothing needs registering: the override itself is what counts.

#include <cstdint>
#include <type_traits>

namespace mb {

class Component;

enum Pass : std::uint8_t {
    kFixedUpdatePass = 1 << 0,
    kUpdatePass = 1 << 1,
    kLateUpdatePass = 1 << 2,
    kGuiPass = 1 << 3,
};
constexpr int kPassCount = 4;
// The passes' names, by bit number, for messages.
inline constexpr const char* kPassNames[kPassCount] = {"fixedUpdate", "update", "lateUpdate", "onGUI"};
constexpr std::uint8_t kAllPasses = kFixedUpdatePass | kUpdatePass | kLateUpdatePass | kGuiPass;

// A step counts as not overridden only when T's name for it is plainly Component's own; a step
// that can't be looked at from here (private, overloaded) counts as overridden, which is safe.
template <class T>
constexpr std::uint8_t passesOf() {
    std::uint8_t passes = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>; })
        passes |= kFixedUpdatePass;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; })
        passes |= kUpdatePass;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; })
        passes |= kLateUpdatePass;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onGUI), void (Component::*)()>; })
        passes |= kGuiPass;
    return passes;
}

}  // namespace mb
