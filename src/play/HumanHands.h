#pragma once
// The autopilot's hands as a person's: what the autopilot wants to press, a person presses a
// reaction time later, moves a stick (or eases a key's effect) no faster than a thumb does, and
// never quite steadily. Used by the scenario autopilot's human mode, to show that a level can be
// won by someone who plays like that, not only by a machine with perfect timing.
//
//   HumanHands hands(seed);
//   every frame:  HandsInput given = hands.apply(wanted, dt);   // then give `given` to the input
//
// - Reaction: the hands act on what was wanted `reaction` seconds ago (0.3 s).
// - Thumb: each axis of the move stick changes by at most `stickRate` a second (a full push from
//   the centre in a quarter of a second); the camera turns by at most `lookRate` degrees a second.
// - Noise: a slow, seeded wobble of `noise` on each stick axis while the stick is pushed.
// Buttons (run, jump or the hand brake) go down and up with the reaction delay; a tap stays a tap.

#include <cstdint>
#include <deque>

#include "platform/Input.h"
#include "platform/Random.h"

namespace mb {

struct HandsInput {
    Axis2 move;        // the move stick (-1..1)
    Axis2 look;        // the camera's turn this frame, degrees
    bool run = false;  // held
    bool jump = false; // held (the hand brake), or a tap when `tap` is set
    bool tap = false;  // `jump` is a single press, not a hold
};

class HumanHands {
public:
    float reaction = 0.3f;    // seconds
    float stickRate = 4.0f;   // stick units per second
    float lookRate = 240.0f;  // degrees per second
    float noise = 0.05f;      // stick units

    explicit HumanHands(std::uint64_t seed = 1) : random_(seed) {}

    // What the hands give now for what is wanted now, `dt` seconds after the last call.
    HandsInput apply(const HandsInput& wanted, float dt);
    // The stick as the hands hold it now (for letting go: it eases back to the centre).
    Axis2 stick() const { return stick_; }

private:
    struct Wish {
        float at;
        HandsInput input;
    };
    std::deque<Wish> wishes_;
    float now_ = 0.0f;
    HandsInput acting_;  // the wish the hands act on
    Axis2 stick_;
    Axis2 wobble_;
    Random random_;
};

}  // namespace mb
