/*
 * Flips the sign of the speed on each FanRotate found through `wheels`, so a second call restores
 * the first direction; the direction is kept only in the spinners.
 */
#include "props/tirespeed.h"

#include "platform/World.h"
#include "props/FanRotate.h"

namespace mb {

void tirespeed::start() {
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (!wheels[i] || !wheels[i]->getComponent<FanRotate>())
            world().log().warning("tirespeed on \"" + gameObject().name() + "\": wheels entry " + std::to_string(i) +
                                  " has no FanRotate; speedchanger skips it");
}

void tirespeed::speedchanger() {
    // An object listed twice is negated twice in one call and so keeps its direction.
    for (const Ref<GameObject>& wheel : wheels) {
        FanRotate* spinner = wheel ? wheel->getComponent<FanRotate>() : nullptr;
        if (spinner) spinner->speed = -spinner->speed;
    }
}

void tirespeed::reflect(TypeBuilder<tirespeed>& t) {
    t.field("wheels", &tirespeed::wheels).op("speedchanger", &tirespeed::speedchanger);
}

}  // namespace mb
