#pragma once
// The minimap: its object (a camera looking down) follows the transform it is given, staying
// `height` units above it, after everything has moved in the frame. With `rotateWithTarget` it also
// turns with the followed object's heading.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Minimap : public Component {
public:
    float height = 60.0f;
    bool rotateWithTarget = false;

    // The followed transform; nullptr stops following (the minimap stays where it is).
    void setTarget(Transform* target);
    Transform* target() const;

    void lateUpdate() override;

    static void reflect(TypeBuilder<Minimap>& t);

private:
    Ref<GameObject> targetObject() const { return target_; }
    void setTargetObject(Ref<GameObject> o) { target_ = o; }

    Ref<GameObject> target_;
};

}  // namespace mb
