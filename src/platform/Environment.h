#pragma once
// The light and air of a scene: one sun, ambient light and fog. The sun shines along the forward
// direction of the environment's object. The first active environment in scene order is used; a
// scene without one gets a default daylight.

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Environment : public Component {
public:
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    Color ambientColor{0.42f, 0.46f, 0.55f, 1.0f};
    Color fogColor{0.62f, 0.72f, 0.85f, 1.0f};
    bool fog = true;
    float fogStart = 60.0f;  // metres from the camera
    float fogEnd = 300.0f;

    static void reflect(TypeBuilder<Environment>& t);
};

}  // namespace mb
