#pragma once
// A parking place of the playground (until the real mission zones exist): while its vehicle stands
// in the spot (its position inside the spot's box, slower than `maxSpeed`), the wait bar fills by
// `fillPerStep` every physics step; out of the spot it empties again. Full, the spot is done and the
// marker takes `doneMaterial`, `title` says `doneText`, `chime` plays on this object's AudioSource,
// the scene's PlayMessages says so and `nextStep` (if any) is activated: what the player does next.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class AudioClip;
class Image;
class Text;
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
    Ref<Text> title;
    std::string doneText = "Parked!";
    std::shared_ptr<AudioClip> chime;
    Ref<GameObject> nextStep;

    bool done() const { return done_; }
    // Whether the vehicle is in the spot now (position only).
    bool vehicleInside() const;

    void fixedUpdate() override;
    static void reflect(TypeBuilder<ParkingSpot>& t);

private:
    bool done_ = false;
};

}  // namespace mb
