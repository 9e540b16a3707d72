/*
 * Fills the renderer's settings for a quality level; the lowest level is the struct's own
 * defaults, so changing a default there also changes what level 0 draws with.
 */
#include "engine/render/QualitySettings.h"

namespace mb {

QualitySettings qualitySettings(int level) {
    QualitySettings q;
    if (level <= 0) return q;
    if (level == 1) {
        q.lighting = Lighting::VertexShadowed;
        q.shadows = true;
        q.shadowMapSize = 1024;
        q.shadowRange = 40.0f;
        q.msaaSamples = 2;
        q.drawDistance = 300.0f;
        return q;
    }
    q.lighting = Lighting::PixelSoftShadowed;
    q.shadows = true;
    q.shadowMapSize = 2048;
    q.shadowRange = 60.0f;
    q.softShadows = true;
    q.msaaSamples = 4;
    q.drawDistance = 600.0f;
    return q;
}

}  // namespace mb
