#pragma once
// How the autopilot's verbs press the player's controls: at once and exactly, or, after
// `autopilot human`, through a person's hands (play/HumanHands.h: a reaction time, a thumb's pace,
// a little wobble). Every frame a verb says what it wants pressed; letting go takes the hands
// their reaction time too.

#include "play/HumanHands.h"

namespace mb {

class ScenarioRun;

class AutopilotControls {
public:
    explicit AutopilotControls(ScenarioRun& run);

    // What the autopilot wants pressed this frame; the input gets it now or through the hands.
    void give(const HandsInput& wanted);
    // How late the inputs take effect, seconds (0 when exact).
    float reaction() const;
    bool human() const { return hands_ != nullptr; }
    // Runs frames, wanting `wanted` all along.
    void hold(const HandsInput& wanted, float seconds);
    // Lets go of everything: exact, at once; human, until the hands have let go (the reaction
    // time, and the stick back in the centre), a frame at a time.
    void letGo();

private:
    ScenarioRun& run_;
    HumanHands* hands_;
};

}  // namespace mb
