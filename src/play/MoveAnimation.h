#pragma once
// Plays a model's animations by how fast its character moves: `movingState` on every animator of
// `animators` while the CharacterMotor on this object goes faster than `movingSpeed` (metres per
// second, across the ground), `idleState` once it stands; each change plays from the state's start.
// The beast's legs, tail and jaws, the robot's arms and legs.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class Animator;

class MoveAnimation : public Component {
public:
    std::vector<Ref<Animator>> animators;
    std::string movingState = "run";
    std::string idleState = "idle";
    float movingSpeed = 0.5f;

    bool moving() const { return moving_; }

    void onEnable() override;
    void update() override;
    static void reflect(TypeBuilder<MoveAnimation>& t);

private:
    void playAll(const std::string& state);
    bool moving_ = false;
    bool pending_ = true;
};

}  // namespace mb
