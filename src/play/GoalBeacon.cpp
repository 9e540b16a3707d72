/*
 * Places a column and an icon on the current target each frame, or hides both when there is none
 * to show. lateUpdate() runs the steps: pick the target, switch the parts on, repaint them if the
 * kind changed, then position and scale the beacon. The scaling depends on the player's camera,
 * looked up among those gathered once in start().
 */
#include "play/GoalBeacon.h"

#include <cmath>
#include <cstddef>

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Reflection.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "play/PlayerView.h"

namespace mb {

namespace {

// A list too short for the kind gives null, which paint() takes as leaving the present materials
// alone and colorOf() as white.
std::shared_ptr<Material> entry(const std::vector<std::shared_ptr<Material>>& list, GoalKind k) {
    auto i = static_cast<std::size_t>(k);
    return i < list.size() ? list[i] : nullptr;
}

void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}

void paint(const Ref<GameObject>& o, const std::shared_ptr<Material>& m) {
    GameObject* g = o.get();
    if (!g || !m) return;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) r->setMaterial(m);
}

}  // namespace

GameObject* GoalBeacon::shownTarget() const {
    GameObject* t = target.get();
    return t && t->activeInHierarchy() ? t : nullptr;
}

float GoalBeacon::distance() const {
    GameObject* t = shownTarget();
    GameObject* from = origin.get();
    if (!t || !from) return -1.0f;
    // Height is left out: a target 3 m east, 4 m north and 10 m up is 5 m away.
    Vec3 d = t->transform().position() - from->transform().position();
    d.y = 0.0f;
    return d.length();
}

Color GoalBeacon::colorOf(GoalKind k) const {
    std::shared_ptr<Material> m = entry(iconMaterials, k);
    return m ? m->color : Color{1, 1, 1, 1};
}

void GoalBeacon::show(bool on) {
    setActive(column, on);
    setActive(icon, on);
}

void GoalBeacon::dress() {
    // Repainting walks all the renderers, so it is done only on a change of kind. The separate
    // flag is needed for the first call, because dressedAs_ starts as Zone and would otherwise
    // match a real zone goal. Materials swapped in the lists later show only after the kind
    // changes.
    if (dressed_ && dressedAs_ == kind) return;
    paint(column, entry(columnMaterials, kind));
    paint(icon, entry(iconMaterials, kind));
    dressedAs_ = kind;
    dressed_ = true;
}

void GoalBeacon::start() { cameras_ = sceneCameras(world()); }

// On the goal, or nearer the camera scaled down by as much (the same on the screen), the column
// and the icon thinned less, so that a far goal still shows a few pixels wide.
void GoalBeacon::stand(Vec3 at) {
    float scale = 1.0f;
    if (Camera* cam = playerView(cameras_)) {
        const Vec3 eye = cam->transform().position();
        const float d = mb::distance(at, eye);
        // Without a camera, or with nearDistance at zero or below, the beacon stays on the goal at
        // full size.
        if (d > nearDistance && nearDistance > 0.0f) {
            // For a goal 180 m away and nearDistance 45 the scale is 0.25, and the beacon stands a
            // quarter of the way from the eye to the goal.
            scale = nearDistance / d;
            at = eye + (at - eye) * scale;
        }
    }
    transform().setPositionAndRotation(at, Quat::identity());
    transform().setLocalScale({scale, scale, scale});
    // At scale 0.25 this is 2, so the parts end up half their full width instead of a quarter.
    const float thick = 1.0f / std::sqrt(scale);  // the parts' own scale: sqrt(scale) in the world
    // Only the width is thickened; the height keeps the plain scale, so the column's top stays
    // where the distant one would appear.
    if (GameObject* c = column.get()) c->transform().setLocalScale({thick, 1.0f, thick});
    if (GameObject* i = icon.get()) i->transform().setLocalScale({thick, thick, thick});
}

void GoalBeacon::lateUpdate() {
    GameObject* t = shownTarget();
    show(t != nullptr);
    if (!t) return;
    dress();
    stand(t->transform().position());
    // This is a local offset, so it shrinks with the beacon: 4.5 m at scale 0.25 becomes 1.125 m,
    // which looks the same height from the camera.
    if (GameObject* i = icon.get()) i->transform().setLocalPosition({0.0f, iconHeight, 0.0f});
}

void GoalBeacon::reflect(TypeBuilder<GoalBeacon>& t) {
    t.executionOrder(kExecutionOrder)
        .field("target", &GoalBeacon::target)
        .enumField("kind", &GoalBeacon::kind,
                   {{"vehicle", GoalKind::Vehicle}, {"zone", GoalKind::Zone}, {"enemy", GoalKind::Enemy}})
        .field("origin", &GoalBeacon::origin)
        .field("column", &GoalBeacon::column)
        .field("icon", &GoalBeacon::icon)
        .field("iconHeight", &GoalBeacon::iconHeight)
        .field("nearDistance", &GoalBeacon::nearDistance)
        .field("columnMaterials", &GoalBeacon::columnMaterials)
        .field("iconMaterials", &GoalBeacon::iconMaterials);
}

}  // namespace mb
