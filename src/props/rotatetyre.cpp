/*
 * Spins a tyre by a fixed angle per frame, not per second, while its car's zone has `walk` set.
 */
#include "props/rotatetyre.h"

#include "platform/Transform.h"
#include "props/avoidtrafic.h"

namespace mb {

void rotatetyre::update() {
    // The zone is kept between frames and looked up again when `mycar` points elsewhere.
    if (!zone_ || &zone_->gameObject() != mycar.get()) {
        zone_ = mycar ? mycar->getComponent<avoidtrafic>() : nullptr;
        if (!zone_) return;
    }
    if (zone_->walk) transform().rotate({kDegreesPerFrame, 0, 0}, Space::Self);
}

void rotatetyre::reflect(TypeBuilder<rotatetyre>& t) { t.field("mycar", &rotatetyre::mycar); }

}  // namespace mb
