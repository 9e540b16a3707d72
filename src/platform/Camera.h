#pragma once
// A camera: every active, enabled camera renders, in order of depth, into its viewport rectangle
// (fractions of the screen, origin bottom left).

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, in world units
    float viewportX = 0.0f, viewportY = 0.0f, viewportWidth = 1.0f, viewportHeight = 1.0f;
    Color background{0.55f, 0.7f, 0.9f, 1.0f};
    bool clearColor = true;  // false: keeps what earlier cameras drew, clears depth only

    static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace mb
