#pragma once
// Fades thin things out of the player's view: posts, poles and trunks (a mesh narrower than
// `width` across and taller than it is wide several times over) that stand between the camera
// and what it looks at, or right in front of the camera, are drawn see-through, together with
// the rest of the small object they belong to (a lamp's head, a tree's crown). They come back as
// soon as they are out of the way. A camera holds one and calls it once a frame.
//
//   fade.update(world, cameraPosition, focus);   // every frame
//   fade.clear();                                // the camera goes away: everything shows again

#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class Material;
class MeshRenderer;
class Transform;
class World;

class ThinFade {
public:
    float width = 0.7f;      // metres: narrower things count as thin
    float clearance = 0.6f;  // metres around the line of sight that must be free
    float alpha = 0.25f;     // how much of a faded thing still shows

    void update(World& world, Vec3 eye, Vec3 focus);
    void clear();
    // Whether that renderer is drawn faded now.
    bool faded(const MeshRenderer& r) const;

    ThinFade() = default;
    ThinFade(const ThinFade&) = delete;
    ThinFade& operator=(const ThinFade&) = delete;
    ~ThinFade() { clear(); }

private:
    struct Thin {
        Ref<MeshRenderer> renderer;
        float halfHeight = 0.0f, halfWidth = 0.0f;  // metres, world
    };
    struct Faded {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Material> original;
        bool keep = false;  // still in the way this frame
    };
    void rescan(World& world);
    void fadeGroup(const MeshRenderer& thin);

    std::vector<Thin> thin_;
    std::vector<MeshRenderer*> renderers_, group_;  // working lists, kept between frames
    std::vector<Transform*> todo_;
    std::vector<Faded> faded_;
    float sinceScan_ = 1e9f;
};

}  // namespace mb
