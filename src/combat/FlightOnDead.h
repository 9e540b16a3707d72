#pragma once
// The base of death hooks: a component on an object with health whose OnDead runs, with the
// killer, just before the object dies. The base does nothing; the kinds below it report to the
// score keeper.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class FlightOnDead : public Component {
public:
    // `killer` caused the death; it may be null.
    virtual void OnDead(GameObject* killer);
    static void reflect(TypeBuilder<FlightOnDead>& t);
};

}  // namespace mb
