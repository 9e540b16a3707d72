/*
 * Fills the labels of a result panel. onEnable restarts the count and writes the time left and the
 * failure reason once; update then raises the reward frame by frame until counted_ reaches
 * countSeconds.
 */
#include "level/ResultDetails.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "level/mygamemanager.h"
#include "platform/World.h"

namespace mb {

std::string ResultDetails::rewardText(std::int32_t amount) { return "+" + std::to_string(amount) + " cash"; }

std::string ResultDetails::timeLeftText(float seconds) {
    // The clock can end just below zero, and format keeps the sign of the seconds: -1.5 would read
    // "00:0-1".
    return "Time left " + TimeController::format(std::max(seconds, 0.0f));
}

void ResultDetails::onEnable() {
    counted_ = 0.0f;
    if (Text* t = reward.get()) t->setText(rewardText(0));
    if (Text* t = timeLeft.get()) {
        const TimeController* clock = world().findFirst<TimeController>();
        t->setText(clock ? timeLeftText(clock->timeToCompleteLevel) : std::string());
    }
    if (Text* t = reason.get()) {
        const levelmanager* lm = levelmanager::instance.get();
        t->setText(lm ? lm->failReason() : std::string());
    }
}

void ResultDetails::update() {
    Text* t = reward.get();
    // Tests the count of the frame before, so the frame that crosses the end still writes the full
    // amount: going from 1.19 to 1.21 s of 1.2 gives a share of 1.
    if (!t || counted_ >= countSeconds) return;
    counted_ += world().time().unscaledDeltaTime();
    const float share = countSeconds > 0.0f ? std::min(counted_ / countSeconds, 1.0f) : 1.0f;
    const auto amount = static_cast<std::int32_t>(std::lround(share * static_cast<float>(mygamemanager::kReward)));
    t->setText(rewardText(amount));
}

void ResultDetails::reflect(TypeBuilder<ResultDetails>& t) {
    t.field("reward", &ResultDetails::reward)
        .field("timeLeft", &ResultDetails::timeLeft)
        .field("reason", &ResultDetails::reason)
        .field("countSeconds", &ResultDetails::countSeconds);
}

}  // namespace mb
