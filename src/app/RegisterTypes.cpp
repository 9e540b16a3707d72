/*
 * Fills the one global type registry by handing it to each subsystem's register function in turn,
 * starting with the platform's and the physics types. The registry is fetched once and passed by
 * reference, so every call adds to the same one.
 */
#include "app/RegisterTypes.h"

#include "kit/PathTypes.h"
#include "combat/CombatTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "play/PlayTypes.h"
#include "props/PropTypes.h"

namespace mb {

void registerAllTypes() {
    TypeRegistry& registry = TypeRegistry::global();
    registerPlatformTypes(registry);
    registerPhysicsTypes(registry);
    registerLevelTypes(registry);
    registerMenuTypes(registry);
    registerObjectiveTypes(registry);
    registerPlayTypes(registry);
    registerPathTypes(registry);
    registerPropTypes(registry);
    registerCombatTypes(registry);
}

}  // namespace mb
