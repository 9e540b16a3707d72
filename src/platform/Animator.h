#pragma once
// An animator: plays named states (defined in the scene data) on its object. Disabled, it holds
// the pose it has. A state is an AnimationState component on the same object; while one with the
// current state's name is there, the animator poses the object relative to the pose it had when
// the animator first moved it. A state that does not loop plays relative to the pose the object
// has when it starts, ends on its last pose and then leaves the object to whatever else moves it
// (a door's tween, a mover).

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Animator : public Component {
public:
    std::string defaultState;

    // Plays the state from its start; a name without an AnimationState moves nothing, but is
    // still recorded here.
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return stateTime_; }
    // The latest states played, oldest first (at most kPlayedKept: a long run keeps no more).
    static constexpr std::size_t kPlayedKept = 32;
    const std::vector<std::string>& playedStates() const { return played_; }

    void onEnable() override;
    void update() override;
    static void reflect(TypeBuilder<Animator>& t);

private:
    std::string current_;
    float stateTime_ = 0.0f;
    std::vector<std::string> played_;
    struct BasePose {
        bool set = false;
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    BasePose loopBase_, oneShotBase_;
    bool oneShotDone_ = false;
};

}  // namespace mb
