/*
 * Counts the level's time down and turns seconds into clock text. start() loads the allowance of
 * the played level into timeToCompleteLevel; update() lowers it while counting() holds, writes the
 * labels and, below zero, reports the loss to levelmanager.
 */
#include "level/TimeController.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "level/FailReasons.h"
#include "level/ListEntry.h"
#include "level/StoredKeys.h"
#include "level/levelmanager.h"
#include "platform/World.h"

namespace mb {
namespace {

// Truncates toward zero; values beyond the int range stay at its ends.
std::int64_t truncated(float v) {
    // NaN would pass both range tests below, and converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    // The limits are doubles because a float can't hold 2147483647 exactly.
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int64_t>(t < lo ? lo : (t > hi ? hi : t));
}

std::string clock(std::int64_t minutes, std::int64_t seconds) {
    return "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

std::int64_t minutesOf(float t) { return std::llabs(truncated(t / 60.0f)); }
std::int64_t secondsOf(float t) { return truncated(t) % 60; }

}  // namespace

std::string TimeController::format(float seconds) { return clock(minutesOf(seconds), secondsOf(seconds)); }

// The allowance of the level being played, read afresh from the store; a missing entry is logged
// once.
const std::int32_t* TimeController::allowance() {
    // The level is 1-based, the index 0-based. The level is checked against the manager's list
    // when there is one, so it can still lie past the end of this list.
    const std::int64_t level = static_cast<std::int64_t>(levelmanager::playedLevel(world().prefs(), timeToCompleteLevels.size())) - 1;
    const std::int32_t* a = entryAt(timeToCompleteLevels, level);
    if (!a && !reportedMissing_) {
        reportedMissing_ = true;
        requireEntry(world().log(), "TimeController.timeToCompleteLevels", timeToCompleteLevels, level);
    }
    return a;
}

void TimeController::start() {
    // Without an entry, timeToCompleteLevel keeps the value it already had.
    if (const std::int32_t* a = allowance()) timeToCompleteLevel = static_cast<float>(*a);
}

void TimeController::update() {
    if (!counting()) return;

    float t = timeToCompleteLevel;
    // Taken before the frame's time is subtracted, so a frame that goes from 0.01 to -0.006 still
    // shows "00:00".
    const std::int64_t m = minutesOf(t);
    const std::int64_t s = secondsOf(t);
    if (t >= 0.0f) {
        t -= world().time().deltaTime();
        timeToCompleteLevel = t;
    }
    if (t < 0.0f) {
        if (levelmanager* lm = levelmanager::instance.get()) {
            lm->fail(failreason::kTimeUp);
        } else {
            world().log().error("TimeController: the time ran out but there is no level manager");
        }
        // Without a manager this is what ends the counting, and it keeps the error above from
        // being logged every frame.
        starttimer = false;
    }
    if (Text* label = timeTM.get()) label->setText(clock(m, s));

    const std::int32_t* a = allowance();
    if (!a) return;
    // An allowance of 120 with 118.5 left gives 1.5, shown as "00:01".
    timetaken = static_cast<float>(*a) - timeToCompleteLevel;
    if (Text* label = timetakentext.get()) label->setText(format(timetaken));
}

void TimeController::reflect(TypeBuilder<TimeController>& t) {
    t.field("timeTM", &TimeController::timeTM)
        .field("timetakentext", &TimeController::timetakentext)
        .field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
        .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
        .field("timetaken", &TimeController::timetaken);
}

}  // namespace mb
