#pragma once
// A path mover of the waypoint path package: carries its object along a path of waypoints. The
// game's props only hold it and let it go again:
//
//   if (PathMover* m = car->getComponent<PathMover>()) m->pause();   // stays until resume()
//
// pause() stops the mover where it is, with no time limit; resume() drives on from that spot.
// Pausing a paused mover or resuming a running one changes nothing.

#include "platform/Component.h"

namespace mb {

class PathMover : public Component {
public:
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
};

}  // namespace mb
