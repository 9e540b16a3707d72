/*
 * Adds the level components to the given registry, each under a string equal to its class name;
 * renaming a class means changing its string too.
 */
#include "level/LevelTypes.h"

#include "level/ResultDetails.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "level/missions.h"
#include "level/mygamemanager.h"
#include "platform/Reflection.h"

namespace mb {

void registerLevelTypes(TypeRegistry& r) {
    r.add<levelmanager>("levelmanager");
    r.add<mygamemanager>("mygamemanager");
    r.add<TimeController>("TimeController");
    r.add<missions>("missions");
    r.add<ResultDetails>("ResultDetails");
}

}  // namespace mb
