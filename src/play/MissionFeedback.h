#pragma once
// Tells the player when a target of the level is done: each time the level manager's count of
// remaining targets drops, a short message ("Target done: 2 to go", at zero "Mission complete!")
// shows in the scene's PlayMessages and `chime` plays on the AudioSource of this object.

#include <memory>

#include "platform/Component.h"

namespace mb {

class AudioClip;

class MissionFeedback : public Component {
public:
    std::shared_ptr<AudioClip> chime;

    void start() override;
    void update() override;
    static void reflect(TypeBuilder<MissionFeedback>& t);

private:
    int last_ = 0;
    bool known_ = false;
};

}  // namespace mb
