/*
 * As a pure marker, it registers no fields with reflection.
 */
#include "combat/Plane_Player.h"

#include "platform/Reflection.h"

namespace mb {

void Plane_Player::reflect(TypeBuilder<Plane_Player>&) {}

}  // namespace mb
