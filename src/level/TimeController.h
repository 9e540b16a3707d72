#pragma once
// The level timer: once the mission has started it counts the level's allowance down in game
// time, shows the remaining time and the time taken so far, and reports a lost level to the level
// manager in the first frame the remaining time is below zero.
//
// The clock of a play scene counts only after that scene's own mission start (`missionStarted`,
// from the briefing's Start): the run-wide `starttimer` left on by an earlier level does not run it
// through the next briefing. Once the level is decided (its last target done, or a failure) the
// level manager stops it for good (`stop`): a won level keeps the seconds it had left and can't
// run out of time behind the success panel.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Text.h"

namespace mb {

class TimeController : public Component {
public:
    Ref<Text> timeTM;          // the remaining time
    Ref<Text> timetakentext;   // the time taken
    std::vector<std::int32_t> timeToCompleteLevels;  // per level: the allowance in whole seconds
    float timeToCompleteLevel = 0.0f;  // remaining seconds
    float timetaken = 0.0f;            // seconds used so far

    // True while the timer counts; kept for the whole run (scene loads included). Set by the
    // mission start, cleared here when the time runs out.
    static inline bool starttimer = false;

    void start() override;
    void update() override;

    // This scene's mission has started: the clock counts from the next frame while `starttimer`
    // is on.
    void missionStarted() { started_ = true; }
    // The level is decided: the clock stands still from now on, whatever starts it again.
    void stop() { stopped_ = true; }
    bool counting() const { return starttimer && started_ && !stopped_; }
    bool stopped() const { return stopped_; }

    // "0", the minutes, ":", the seconds with two digits: 125.7 s reads "02:05", 600 s "010:00".
    static std::string format(float seconds);

    static void reflect(TypeBuilder<TimeController>& t);

private:
    const std::int32_t* allowance();
    bool reportedMissing_ = false;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace mb
