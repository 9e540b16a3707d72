#pragma once
// A hinged door that swings about one of its local axes. It toggles once on its first frame, and
// whenever an AI agent (tag "Emerald AI") enters or leaves its trigger zone; three seconds after
// an agent has left, the door's animator plays "door1". Each toggle turns the door, linearly over
// `speed` seconds, to `endangle` when `opened` is true and to `startangle` when it is false, then
// flips `opened`. An axis letter other than x, y or z (either case) turns nothing.
//
// A door whose object has no Animator with an AnimationState "door1" is broken scene data: it
// says so once in the log when it starts and then stands still (no toggle, no rattle).

#include <string>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class dooropener : public Component {
public:
    float startangle = 0.0f;
    float endangle = 0.0f;
    float speed = 1.0f;  // seconds
    bool opened = false;
    bool testing = false;
    std::string a = "y";  // the axis letter

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void openercloser();
    void closedoor();

    static void reflect(TypeBuilder<dooropener>& t);

private:
    bool broken_ = false;
};

}  // namespace mb
