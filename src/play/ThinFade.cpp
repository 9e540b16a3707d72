#include "play/ThinFade.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {

namespace {

constexpr float kRescanEvery = 2.0f;  // seconds of real time between looks for thin things
constexpr std::size_t kMaxGroup = 8;  // renderers of one thing faded together, at most

// The closest distance between the segments a-b and c-d.
float segmentDistance(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Vec3 u = b - a, v = d - c, w = a - c;
    float uu = dot(u, u), uv = dot(u, v), vv = dot(v, v), uw = dot(u, w), vw = dot(v, w);
    float den = uu * vv - uv * uv;
    float s = den > 1e-6f ? std::clamp((uv * vw - vv * uw) / den, 0.0f, 1.0f) : 0.0f;
    float t = vv > 1e-6f ? std::clamp((uv * s + vw) / vv, 0.0f, 1.0f) : 0.0f;
    s = uu > 1e-6f ? std::clamp((uv * t - uw) / uu, 0.0f, 1.0f) : 0.0f;
    return distance(a + u * s, c + v * t);
}

}  // namespace

void ThinFade::rescan(World& world) {
    thin_.clear();
    world.findAll(renderers_);
    for (MeshRenderer* r : renderers_) {
        const Transform& t = r->transform();
        Vec3 size = scale(r->size, t.lossyScale());
        float across = std::max(std::fabs(size.x), std::fabs(size.z));
        float tall = std::fabs(size.y);
        if (across > width || tall < 3.0f * across || tall < 1.5f) continue;
        // Upright things only: a pole lying down is a rail, not something the camera stands in.
        if (dot(t.up(), Vec3::up()) < 0.9f) continue;
        thin_.push_back({r, tall * 0.5f, across * 0.5f});
    }
}

void ThinFade::update(World& world, Vec3 eye, Vec3 focus) {
    sinceScan_ += world.time().unscaledDeltaTime();
    if (sinceScan_ >= kRescanEvery) {
        rescan(world);
        sinceScan_ = 0.0f;
    }
    for (Faded& f : faded_) f.keep = false;
    for (const Thin& t : thin_) {
        MeshRenderer* r = t.renderer.get();
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        const Transform& tr = r->transform();
        Vec3 centre = tr.transformPoint(r->offset), half = tr.up() * t.halfHeight;
        if (segmentDistance(eye, focus, centre - half, centre + half) <= clearance + t.halfWidth) fadeGroup(*r);
    }
    // What is out of the way again shows whole.
    for (Faded& f : faded_)
        if (!f.keep)
            if (MeshRenderer* r = f.renderer.get()) r->setMaterial(f.original);
    std::erase_if(faded_, [](const Faded& f) { return !f.keep || !f.renderer.present(); });
}

void ThinFade::fadeGroup(const MeshRenderer& thin) {
    // The small object the thin part belongs to: its parent and what hangs under it, if that
    // is a handful of renderers; else the thin part alone.
    std::vector<MeshRenderer*>& group = group_;
    group.clear();
    todo_.clear();
    if (Transform* parent = thin.transform().parent()) todo_.push_back(parent);
    while (!todo_.empty() && group.size() <= kMaxGroup) {
        Transform* t = todo_.back();
        todo_.pop_back();
        if (MeshRenderer* r = t->gameObject().getComponent<MeshRenderer>()) group.push_back(r);
        for (Transform* c : t->children()) todo_.push_back(c);
    }
    if (group.empty() || group.size() > kMaxGroup) {
        group.clear();
        group.push_back(const_cast<MeshRenderer*>(&thin));
    }
    for (MeshRenderer* r : group) {
        auto known = std::find_if(faded_.begin(), faded_.end(), [r](const Faded& f) { return f.renderer.get() == r; });
        if (known != faded_.end()) {
            known->keep = true;
            continue;
        }
        if (!r->material) continue;
        auto see = std::make_shared<Material>(*r->material);
        see->color.a = std::min(see->color.a, alpha);
        faded_.push_back({r, r->material, true});
        r->setMaterial(std::move(see));
    }
}

void ThinFade::clear() {
    for (Faded& f : faded_)
        if (MeshRenderer* r = f.renderer.get()) r->setMaterial(f.original);
    faded_.clear();
}

bool ThinFade::faded(const MeshRenderer& r) const {
    return std::any_of(faded_.begin(), faded_.end(), [&r](const Faded& f) { return f.renderer.get() == &r; });
}

}  // namespace mb
