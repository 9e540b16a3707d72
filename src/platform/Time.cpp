/*
 * Limits the requested time scale to the allowed range and logs any correction.
 */
#include "platform/Time.h"

#include <cmath>
#include <sstream>

#include "platform/Log.h"

namespace mb {

void Time::setTimeScale(float s) {
    float taken = s;
    // NaN needs its own test, since both range comparisons are false for it.
    if (std::isnan(s) || s < 0.0f)
        taken = 0.0f;
    else if (s > kMaxTimeScale)
        taken = kMaxTimeScale;
    if (taken != s && log_) {
        std::ostringstream line;
        line << "time scale " << s << " is outside 0 to " << kMaxTimeScale << "; " << taken
             << " is used";
        log_->warning(line.str());
    }
    timeScale_ = taken;
}

}  // namespace mb
