#pragma once
// A parking place of the playground (until the real mission zones exist): while its vehicle stands
// in the spot (its position inside the spot's box, slower than `maxSpeed`), the wait bar fills by
// `fillPerStep` every physics step; out of the spot it empties again. Full, the spot is done and the
// marker takes `doneMaterial`.

#include <memory>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class Image;
class Material;
class MeshRenderer;

class ParkingSpot : public Component {
public:
    Ref<GameObject> vehicle;
    Ref<Image> waitbar;
    Ref<MeshRenderer> marker;
    std::shared_ptr<Material> doneMaterial;
    Vec3 size{4.0f, 4.0f, 7.0f};  // the spot's box, local, centred on the object
    float fillPerStep = 0.005f;
    float maxSpeed = 0.5f;

    bool done() const { return done_; }
    // Whether the vehicle is in the spot now (position only).
    bool vehicleInside() const;

    void fixedUpdate() override;
    static void reflect(TypeBuilder<ParkingSpot>& t);

private:
    bool done_ = false;
};

}  // namespace mb
