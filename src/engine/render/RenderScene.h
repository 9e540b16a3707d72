#pragma once
// What a frame draws, gathered from the world without any GL: the visible mesh renderers with their
// world matrices and materials, the cameras in the order they render, and the environment.
// Inactive objects (and everything under them) and disabled renderers and cameras are left out.

#include <vector>

#include "engine/render/Mat4.h"
#include "platform/Math.h"
#include "platform/Renderer.h"

namespace mb {

class Camera;
class ParticleSystem;
class World;

struct DrawItem {
    Primitive shape = Primitive::Box;
    Vec3 size{1, 1, 1};  // the renderer's size (the capsule's mesh is built at it)
    Mat4 model;          // object to world, offset and (for unit meshes) size included
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    bool castShadows = true;
    Vec3 centre;         // bounding sphere, world
    float radius = 0.0f;
    bool mirrored = false;  // the matrix flips handedness (an odd number of negative scales)
};

struct CameraView {
    const Camera* camera = nullptr;
    Vec3 position;
    Quat rotation;
};

struct SunLight {
    Vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels, unit length
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.46f, 0.55f, 1.0f};
    bool fog = true;
    Color fogColor{0.62f, 0.72f, 0.85f, 1.0f};
    float fogStart = 60.0f;
    float fogEnd = 300.0f;
};

struct RenderScene {
    std::vector<DrawItem> items;
    std::vector<CameraView> cameras;  // by depth; equal depths in scene order
    std::vector<const ParticleSystem*> particles;
    SunLight sun;
};

RenderScene gatherScene(World& world);

// The camera's projection times its view, for a viewport of the given aspect (width / height).
// The far plane is cut to `drawDistance` when that is nearer.
Mat4 viewProjection(const CameraView& view, float aspect, float drawDistance = 1e9f);

// The camera's viewport in pixels of a target of the given size: x, y from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelRect viewportPixels(const Camera& camera, int targetWidth, int targetHeight);

}  // namespace mb
