/*
 * Polls the level manager's count every frame and compares it with the last one seen, so the
 * manager needs no call into this class.
 */
#include "play/MissionFeedback.h"

#include <string>

#include "level/levelmanager.h"
#include "platform/Audio.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/PlayMessages.h"

namespace mb {

void MissionFeedback::start() {
    if (levelmanager* lm = levelmanager::instance.get()) {
        last_ = lm->remaintargets;
        known_ = true;
    }
}

void MissionFeedback::update() {
    levelmanager* lm = levelmanager::instance.get();
    if (!lm) return;
    int now = lm->remaintargets;
    // A first sight or a rise only moves the baseline: 0 to 3 stays silent, 3 to 2 speaks. A drop
    // of two between frames gives one message.
    if (!known_ || now >= last_) {  // the level's count is set (or set again) at its start
        last_ = now;
        known_ = true;
        return;
    }
    last_ = now;
    if (PlayMessages* m = PlayMessages::in(world()))
        m->show(now <= 0 ? std::string("Mission complete!") : "Target done: " + std::to_string(now) + " to go", 3.0f);
    if (AudioSource* s = gameObject().getComponent<AudioSource>(); s && chime) s->playOneShot(chime);
}

void MissionFeedback::reflect(TypeBuilder<MissionFeedback>& t) { t.field("chime", &MissionFeedback::chime); }

}  // namespace mb
