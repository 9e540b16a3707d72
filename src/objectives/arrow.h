#pragma once
// The guide arrow: every frame it turns its forward axis towards its target, with the world's up
// as its up reference. Its object carries the tag "arrow", by which level1 finds and hides it.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

class arrow : public Component {
public:
    Ref<GameObject> arrowTarget;

    void update() override;
    // Bound by the scene data: points the arrow at `setarrow` from the next frame on.
    void setarowtarget(GameObject* setarrow);

    static void reflect(TypeBuilder<arrow>& t);
};

}  // namespace mb
