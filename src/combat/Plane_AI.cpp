/*
 * Its reflect is empty because there is no data to register.
 */
#include "combat/Plane_AI.h"

#include "platform/Reflection.h"

namespace mb {

void Plane_AI::reflect(TypeBuilder<Plane_AI>&) {}

}  // namespace mb
