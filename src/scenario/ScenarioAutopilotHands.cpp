/*
 * Feeds what a verb wants pressed into the Input service, straight or through the HumanHands the
 * run holds. A verb gives a whole HandsInput before each frame, and letGo ends the sequence so
 * that no axis or button set here stays on for later steps.
 */
#include "scenario/ScenarioAutopilotHands.h"

#include <cmath>

#include "scenario/ScenarioRun.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

// Null hands mean exact control, for this object's whole life.
AutopilotControls::AutopilotControls(ScenarioRun& run) : run_(run), hands_(run.hands().get()) {}

float AutopilotControls::reaction() const { return hands_ ? hands_->reaction : 0.0f; }

void AutopilotControls::give(const HandsInput& wanted) {
    HandsInput in = hands_ ? hands_->apply(wanted, ScenarioRun::kFrameStep) : wanted;
    Input& input = run_.world().service<Input>();
    input.setAxis(Axis::Move, in.move);
    input.setAxis(Axis::Look, in.look);
    if (in.run)
        input.press(Action::Run);
    else
        input.release(Action::Run);
    // A tap wins over a held jump; the release first ends a hold from an earlier frame.
    if (in.tap) {
        input.release(Action::Jump);
        input.tap(Action::Jump);
    } else if (in.jump) {
        input.press(Action::Jump);
    } else {
        input.release(Action::Jump);
    }
}

void AutopilotControls::hold(const HandsInput& wanted, float seconds) {
    for (float t = 0; t < seconds; t += ScenarioRun::kFrameStep) {
        give(wanted);
        run_.frames(1);
    }
}

void AutopilotControls::letGo() {
    if (hands_) {
        // The hands go on doing what was wanted a moment ago until they catch up with "nothing".
        for (float t = 0; t < hands_->reaction + 1.0f; t += ScenarioRun::kFrameStep) {
            give({});
            Axis2 s = hands_->stick();
            // Before the reaction time is over, a centred stick may only mean the hands have not
            // caught up yet.
            if (t >= hands_->reaction && s.x == 0.0f && s.y == 0.0f) break;
            run_.frames(1);
        }
    }
    Input& input = run_.world().service<Input>();
    input.setAxis(Axis::Move, {});
    input.setAxis(Axis::Look, {});
    input.release(Action::Run);
    input.release(Action::Jump);
}

}  // namespace mb
