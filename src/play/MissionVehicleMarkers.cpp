/*
 * Matches a pool of marker copies to the wanted vehicles afresh each frame. The first `used`
 * entries of shown_ serve this frame's vehicles in order and the rest are hidden, so a copy may
 * pass from one vehicle to another.
 */
#include "play/MissionVehicleMarkers.h"

#include <string>

#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/MissionGoal.h"

namespace mb {

namespace {

// Where the marker floats: over the middle of the vehicle's body box (its own box collider), else
// two metres over its origin.
Vec3 above(const GameObject& vehicle, float clearance) {
    const Transform& t = vehicle.transform();
    Vec3 p = t.position();
    float top = p.y + 2.0f;
    if (const BoxCollider* box = vehicle.getComponent<BoxCollider>())
        top = t.transformPoint(box->center + Vec3{0.0f, box->size.y * 0.5f, 0.0f}).y;
    return {p.x, top + clearance, p.z};
}

}  // namespace

GameObject* MissionVehicleMarkers::markerOf(const GameObject& vehicle) const {
    for (const Shown& s : shown_)
        if (s.vehicle.get() == &vehicle) return s.copy.get();
    return nullptr;
}

void MissionVehicleMarkers::lateUpdate() {
    MissionGoal* m = mission.get();
    GameObject* driven = m ? m->controlled() : nullptr;
    vehicles_.clear();
    if (m)
        for (const Ref<GameObject>& v : m->wantedVehicles())
            if (GameObject* o = v.get(); o && o != driven && o->activeInHierarchy()) vehicles_.push_back(o);

    // Copies destroyed elsewhere go first, because the loops below use each copy without a null
    // check.
    std::erase_if(shown_, [](const Shown& s) { return !s.copy.present(); });
    std::size_t used = 0;
    for (GameObject* v : vehicles_) {
        if (used == shown_.size()) {
            GameObject* original = marker.get();
            // Without a template no copies can be added, but those already made still serve the
            // first vehicles.
            if (!original) break;
            GameObject& copy = world().instantiate(*original, above(*v, clearance), Quat::identity());
            copy.setName(original->name() + " " + std::to_string(shown_.size() + 1));
            shown_.push_back({v, &copy});
        }
        Shown& s = shown_[used++];
        s.vehicle = v;
        GameObject* copy = s.copy.get();
        copy->transform().setPositionAndRotation(above(*v, clearance), Quat::identity());
        if (!copy->activeSelf()) copy->setActive(true);
    }
    for (; used < shown_.size(); ++used) {
        shown_[used].vehicle.reset();
        if (GameObject* copy = shown_[used].copy.get(); copy->activeSelf()) copy->setActive(false);
    }
}

void MissionVehicleMarkers::reflect(TypeBuilder<MissionVehicleMarkers>& t) {
    t.executionOrder(kExecutionOrder)
        .field("mission", &MissionVehicleMarkers::mission)
        .field("marker", &MissionVehicleMarkers::marker)
        .field("clearance", &MissionVehicleMarkers::clearance);
}

}  // namespace mb
