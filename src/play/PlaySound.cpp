/*
 * Looks the clip up by name and stamps it with unscaled time, which keeps running at time scale 0.
 */
#include "play/PlaySound.h"

#include "platform/Assets.h"
#include "platform/World.h"

namespace mb {

void playSound(World& world, const std::string& clip, Vec3 point, float volume) {
    if (auto c = world.service<Assets>().clip(clip))
        world.audio().playClipAtPoint(c, point, volume, static_cast<double>(world.time().unscaledTime()));
}

}  // namespace mb
