#pragma once
// Things that draw: a mesh renderer (a primitive shape with a material) and the skinned mesh
// renderer of animated characters. An inactive object or a disabled renderer draws nothing.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Material;

enum class Primitive { Box, Cylinder, Sphere, Capsule, Plane, Wedge };

class Renderer : public Component {
public:
    std::shared_ptr<Material> material;
    bool castShadows = true;

    void setMaterial(std::shared_ptr<Material> m) { material = std::move(m); ++materialChanges_; }
    int materialChangeCount() const { return materialChanges_; }

    static void reflect(TypeBuilder<Renderer>& t);

private:
    int materialChanges_ = 0;
};

class MeshRenderer : public Renderer {
public:
    Primitive mesh = Primitive::Box;
    Vec3 size{1, 1, 1};     // of the primitive, before the transform's scale
    Vec3 offset{0, 0, 0};   // centre in local space

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

// The mesh of an animated character. Drawn like a mesh renderer; the animator poses its parts.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace mb
