#pragma once
// The level timer: once the mission has started it counts the level's allowance down in game
// time, shows the remaining time and the time taken so far, and reports a lost level to the level
// manager in the first frame the remaining time is below zero.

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

    // "0", the minutes, ":", the seconds with two digits: 125.7 s reads "02:05", 600 s "010:00".
    static std::string format(float seconds);

    static void reflect(TypeBuilder<TimeController>& t);

private:
    const std::int32_t* allowance();
    bool reportedMissing_ = false;
};

}  // namespace mb
