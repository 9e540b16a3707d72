#pragma once
// A zone the player sets off: when a collider tagged `tag` ("Player": the robot, the beast, the
// car form) enters the object's trigger, the `onEnter` bindings run in order; when the last such
// collider has left, the `onExit` bindings. A shop counter opens its drawers this way, a switch
// on the industrial tanks turns the roof fans the other way:
//
//   {"type": "PlayerTrigger", "fields": {"onEnter": [{"target": "@fans", "call": "tirespeed.speedchanger"}]}}

#include <string>
#include <vector>

#include "platform/Binding.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class PlayerTrigger : public Component {
public:
    std::string tag = "Player";
    std::vector<Binding> onEnter;
    std::vector<Binding> onExit;

    // Colliders of the tag inside now.
    int inside() const { return inside_; }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override { inside_ = 0; }

    static void reflect(TypeBuilder<PlayerTrigger>& t);

private:
    void run(const std::vector<Binding>& calls);
    int inside_ = 0;
};

}  // namespace mb
