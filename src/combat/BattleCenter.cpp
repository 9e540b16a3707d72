/*
 * Registers FixedFloor for reflection under the same name.
 */
#include "combat/BattleCenter.h"

#include "platform/Reflection.h"

namespace mb {

void BattleCenter::reflect(TypeBuilder<BattleCenter>& t) { t.field("FixedFloor", &BattleCenter::FixedFloor); }

}  // namespace mb
