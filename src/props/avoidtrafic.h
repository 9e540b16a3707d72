#pragma once
// On a traffic car's trigger zone: when the player (tag "Player") enters, the horn sounds once (the
// scene's active object named "horn") and the car's path mover pauses; when the player leaves,
// the car's tyres turn again at once (`walk`) and the mover resumes one second later ("play1").
// Entering again before that second is over keeps the car standing. A zone whose car has no path
// mover says so once in the log.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class PathMover;

class avoidtrafic : public Component {
public:
    Ref<GameObject> horn;  // set to the active object named "horn" on every stop
    Ref<GameObject> car;   // carries the PathMover
    bool walk = false;     // true while the car drives

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void stop1();
    void play1();

    static void reflect(TypeBuilder<avoidtrafic>& t);

private:
    PathMover* mover();
    bool warned_ = false;
};

}  // namespace mb
