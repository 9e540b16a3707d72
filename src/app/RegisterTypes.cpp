#include "app/RegisterTypes.h"

#include "combat/CombatTypes.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "play/PlayTypes.h"

namespace mb {

void registerAllTypes() {
    TypeRegistry& registry = TypeRegistry::global();
    registerPlatformTypes(registry);
    registerPhysicsTypes(registry);
    registerLevelTypes(registry);
    registerObjectiveTypes(registry);
    registerPlayTypes(registry);
    registerCombatTypes(registry);
}

}  // namespace mb
