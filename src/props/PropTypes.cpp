/*
 * Adds the prop component types to the type registry, each under its class name.
 */
#include "props/PropTypes.h"

#include "platform/Reflection.h"
#include "props/FanRotate.h"
#include "props/Knockdown.h"
#include "props/PlayerTrigger.h"
#include "props/avoidtrafic.h"
#include "props/dooropener.h"
#include "props/draweropener.h"
#include "props/playhorn.h"
#include "props/rotatetyre.h"
#include "props/tirespeed.h"
#include "props/wings.h"

namespace mb {

// Scene data and bindings refer to types by these strings, so their spelling and case must stay as
// they are, even when a class is renamed.
void registerPropTypes(TypeRegistry& r) {
    r.add<dooropener>("dooropener");
    r.add<draweropener>("draweropener");
    r.add<FanRotate>("FanRotate");
    r.add<tirespeed>("tirespeed");
    r.add<wings>("wings");
    r.add<playhorn>("playhorn");
    r.add<avoidtrafic>("avoidtrafic");
    r.add<rotatetyre>("rotatetyre");
    r.add<Knockdown>("Knockdown");
    r.add<PlayerTrigger>("PlayerTrigger");
}

}  // namespace mb
