#include "app/RegisterTypes.h"

#include "level/LevelTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "props/PlayTypes.h"

namespace mb {

void registerAllTypes() {
    TypeRegistry& registry = TypeRegistry::global();
    registerPlatformTypes(registry);
    registerLevelTypes(registry);
    registerPlayTypes(registry);
}

}  // namespace mb
