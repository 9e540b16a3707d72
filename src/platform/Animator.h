#pragma once
// An animator: plays named states (defined in the scene data) on its object. Disabled, it holds
// the pose it has.

#include <string>
#include <vector>

#include "platform/Component.h"

namespace mb {

class Animator : public Component {
public:
    std::string defaultState;

    // Plays the state from its start; an unknown name is logged and ignored by the renderer's
    // animation player, but still recorded here.
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return stateTime_; }
    const std::vector<std::string>& playedStates() const { return played_; }

    void onEnable() override;
    void update() override;
    static void reflect(TypeBuilder<Animator>& t);

private:
    std::string current_;
    float stateTime_ = 0.0f;
    std::vector<std::string> played_;
};

}  // namespace mb
