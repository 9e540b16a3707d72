#pragma once
// The tween a door or a drawer asks for: one local axis, named by its letter, to a target over a
// time, linearly. A letter other than x, y or z (either case) starts nothing.

#include <string>

namespace mb {

class GameObject;

enum class PropMotion { Turn, Slide };

void tweenPropAxis(GameObject& object, PropMotion motion, const std::string& letter, float to, float seconds);

}  // namespace mb
