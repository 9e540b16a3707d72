#pragma once
// Marks the player's aircraft; it has no fields and does nothing.

#include "platform/Component.h"

namespace mb {

class Plane_Player : public Component {
public:
    static void reflect(TypeBuilder<Plane_Player>& t);
};

}  // namespace mb
