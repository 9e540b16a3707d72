#pragma once
// A tyre of a traffic car: every frame, while the car's avoidtrafic (on `mycar`) says it drives,
// the tyre turns by 10 degrees about its own x axis. The rate is per frame, not per second.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class avoidtrafic;

class rotatetyre : public Component {
public:
    static constexpr float kDegreesPerFrame = 10.0f;

    Ref<GameObject> mycar;

    void update() override;

    static void reflect(TypeBuilder<rotatetyre>& t);

private:
    Ref<avoidtrafic> zone_;
};

}  // namespace mb
