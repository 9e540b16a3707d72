/*
 * Supplies empty defaults, so a plain hook adds nothing to a death.
 */
#include "combat/FlightOnDead.h"

#include "platform/Reflection.h"

namespace mb {

void FlightOnDead::OnDead(GameObject*) {}

void FlightOnDead::reflect(TypeBuilder<FlightOnDead>&) {}

}  // namespace mb
