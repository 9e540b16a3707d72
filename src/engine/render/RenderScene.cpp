/*
 * Flattens the object tree into lists that can be drawn without walking it again. gatherScene()
 * sends a Gatherer down from each root, handing every parent's world matrix to its children, and
 * sorts the cameras at the end. viewProjection() and viewportPixels() later turn a gathered camera
 * into a matrix and a pixel rectangle. The scene keeps bare pointers to cameras and particle
 * systems, so it must be used up before the world can destroy them.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshData.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/World.h"

namespace mb {

namespace {

struct Gatherer {
    RenderScene scene;
    bool haveSun = false;

    void visit(GameObject& o, const Mat4& parent) {
        if (!o.activeInHierarchy()) return;
        const Transform& t = o.transform();
        Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                add(*r, world);
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                scene.cameras.push_back({cam, t.position(), t.rotation()});
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                scene.particles.push_back(p);
            } else if (auto* env = dynamic_cast<const Environment*>(c.get())) {
                // The first enabled environment met in the walk wins and later ones are ignored.
                // Its object's forward is the way the sunlight travels.
                if (!haveSun) useEnvironment(*env, t.forward());
            }
        }
        for (Transform* child : t.children()) visit(child->gameObject(), world);
    }

    void add(const MeshRenderer& r, const Mat4& world) {
        DrawItem d;
        d.shape = r.mesh;
        d.size = r.size;
        Mat4 local = Mat4::translation(r.offset);
        // Shapes that need their size have it in the mesh already; scaling here as well would
        // apply it twice.
        if (!primitiveNeedsSize(r.mesh)) local = local * Mat4::scaling(r.size);
        d.model = world * local;
        if (r.material) {
            d.color = r.material->color;
            d.emission = r.material->emission;
        }
        d.castShadows = r.castShadows;
        d.centre = world.transformPoint(r.offset);
        // Radius: half the diagonal of the size, times the largest axis scale of the object.
        auto axisLength = [&](int col) {
            return std::sqrt(world.m[col * 4] * world.m[col * 4] + world.m[col * 4 + 1] * world.m[col * 4 + 1] +
                             world.m[col * 4 + 2] * world.m[col * 4 + 2]);
        };
        float s = std::max({axisLength(0), axisLength(1), axisLength(2)});
        // A unit box on an object scaled (1, 3, 1) gets 0.5 * 1.73 * 3 = 2.6, more than the 1.66
        // it needs, so culling errs towards drawing it.
        d.radius = 0.5f * r.size.length() * s;
        Vec3 x{d.model.m[0], d.model.m[1], d.model.m[2]}, y{d.model.m[4], d.model.m[5], d.model.m[6]},
            z{d.model.m[8], d.model.m[9], d.model.m[10]};
        // The triple product has the sign of the determinant: negative scale on one or three axes
        // flips it, on two axes it does not.
        d.mirrored = dot(cross(x, y), z) < 0.0f;
        scene.items.push_back(d);
    }

    void useEnvironment(const Environment& e, Vec3 forward) {
        haveSun = true;
        SunLight& s = scene.sun;
        // An object whose forward has no length leaves the default direction in place.
        if (forward.lengthSquared() > 1e-8f) s.direction = forward.normalized();
        s.color = e.sunColor;
        s.intensity = e.sunIntensity;
        s.ambient = e.ambientColor;
        s.fog = e.fog;
        s.fogColor = e.fogColor;
        s.fogStart = e.fogStart;
        // Keeps the range positive: a start of 60 with an end of 50 becomes 60 to 60.01.
        s.fogEnd = std::max(e.fogEnd, e.fogStart + 0.01f);
    }
};

}  // namespace

RenderScene gatherScene(World& world) {
    Gatherer g;
    // The default direction is about 0.98 long, so it is brought to unit length for worlds without
    // an environment.
    g.scene.sun.direction = g.scene.sun.direction.normalized();
    for (GameObject* root : world.roots()) g.visit(*root, Mat4::identity());
    std::stable_sort(g.scene.cameras.begin(), g.scene.cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.camera->depth < b.camera->depth; });
    // A member of a local is not moved on return by itself; without the move the lists would be
    // copied.
    return std::move(g.scene);
}

Mat4 viewProjection(const CameraView& v, float aspect, float drawDistance) {
    const Camera& c = *v.camera;
    float nearClip = std::max(c.nearClip, 0.01f);
    // The far plane stays beyond the near one even with a tiny draw distance, as the projection
    // divides by their difference.
    float farClip = std::max(std::min(c.farClip, drawDistance), nearClip + 0.01f);
    Mat4 proj = c.orthographic
                    ? Mat4::orthographic(std::max(c.orthographicSize, 0.01f) * aspect,
                                         std::max(c.orthographicSize, 0.01f), nearClip, farClip)
                    : Mat4::perspective(std::clamp(c.fieldOfView, 1.0f, 179.0f), aspect, nearClip, farClip);
    return proj * Mat4::view(v.position, v.rotation);
}

PixelRect viewportPixels(const Camera& c, int w, int h) {
    auto clamp01 = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
    float x0 = clamp01(c.viewportX), y0 = clamp01(c.viewportY);
    float x1 = clamp01(c.viewportX + c.viewportWidth), y1 = clamp01(c.viewportY + c.viewportHeight);
    PixelRect r;
    r.x = static_cast<int>(std::lround(x0 * static_cast<float>(w)));
    r.y = static_cast<int>(std::lround(y0 * static_cast<float>(h)));
    // The edges are rounded and the width is their difference, so neighbouring viewports share an
    // edge without a gap: halves of 101 pixels become 0 to 51 and 51 to 101.
    r.width = static_cast<int>(std::lround(x1 * static_cast<float>(w))) - r.x;
    r.height = static_cast<int>(std::lround(y1 * static_cast<float>(h))) - r.y;
    return r;
}

}  // namespace mb
