#pragma once
// A play world for the mission zones: a level manager to count targets, a scripted trigger
// backend that sends enter / stay / exit from inside the physics steps the way a physics world
// does, and builders for a complete mission set-up per zone kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/LevelTypes.h"
#include "level/levelmanager.h"
#include "objectives/CarDetection.h"
#include "objectives/CarDetection1.h"
#include "objectives/CarDetection2.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/level1.h"
#include "objectives/level2.h"
#include "objectives/levelplane.h"
#include "objectives/truckDetection.h"
#include "objectives/truckselected.h"
#include "platform/FlightController.h"
#include "platform/Image.h"
#include "platform/PlatformTypes.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb::test {

// Trigger contacts as a test script, sent from inside the physics steps in the order the physics
// world sends them: a pair put in gets its enter and its first stay on the next step, then a stay
// on every step; a pair taken out gets its exit on the next step. Exits go out first, then enters,
// then stays, each in the order the pairs were put in.
class ScriptedTriggers final : public PhysicsBackend {
public:
    explicit ScriptedTriggers(Physics& physics) : physics_(physics) {}

    void put(Collider& zone, Collider& other) { pairs_.push_back({&zone, &other, State::Entering}); }
    void takeOut(Collider& zone, Collider& other) {
        for (Pair& p : pairs_)
            if (p.zone == &zone && p.other == &other) p.state = State::Leaving;
    }

    void step(float) override {
        std::vector<Pair> leaving, entering;
        for (const Pair& p : pairs_) {
            if (p.state == State::Leaving) leaving.push_back(p);
            if (p.state == State::Entering) entering.push_back(p);
        }
        std::erase_if(pairs_, [](const Pair& p) { return p.state == State::Leaving; });
        for (Pair& p : pairs_) p.state = State::Inside;
        const std::vector<Pair> inside = pairs_;
        send(leaving, &Physics::sendTriggerExit);
        send(entering, &Physics::sendTriggerEnter);
        send(inside, &Physics::sendTriggerStay);
    }

    void colliderEnabled(Collider&) override {}
    void colliderDisabled(Collider&) override {}
    void bodyEnabled(Rigidbody&) override {}
    void bodyDisabled(Rigidbody&) override {}
    std::optional<RaycastHit> raycast(Vec3, Vec3, float, bool) override { return std::nullopt; }
    std::vector<RaycastHit> raycastAll(Vec3, Vec3, float, bool) override { return {}; }
    std::vector<Collider*> overlapSphere(Vec3, float, bool) override { return {}; }

private:
    enum class State { Entering, Inside, Leaving };
    struct Pair {
        Ref<Collider> zone;
        Ref<Collider> other;
        State state;
    };
    void send(const std::vector<Pair>& pairs, void (Physics::*callback)(Collider&, Collider&)) {
        for (const Pair& p : pairs) {
            Collider* zone = p.zone.get();
            Collider* other = p.other.get();
            if (zone && other) (physics_.*callback)(*zone, *other);
        }
    }
    Physics& physics_;
    std::vector<Pair> pairs_;
};

// The seven zone kinds.
enum class ZoneKind { Level1, Level2, LevelPlane, CarDetection2, TruckDetection, CarDetection, CarDetection1 };

inline const char* toString(ZoneKind k) {
    switch (k) {
        case ZoneKind::Level1: return "level1";
        case ZoneKind::Level2: return "level2";
        case ZoneKind::LevelPlane: return "levelplane";
        case ZoneKind::CarDetection2: return "CarDetection2";
        case ZoneKind::TruckDetection: return "truckDetection";
        case ZoneKind::CarDetection: return "CarDetection";
        case ZoneKind::CarDetection1: return "CarDetection1";
    }
    return "?";
}

// One mission set-up: the zone with every link it needs, and the vehicle that parks in it.
struct ZoneRig {
    GameObject* zone = nullptr;
    BoxCollider* area = nullptr;
    WaitBarZone* component = nullptr;
    GameObject* waitbar = nullptr;
    Image* bar = nullptr;
    GameObject* marker = nullptr;     // parkingmesh, or CarDetection1's first child
    GameObject* nextpoint = nullptr;  // inactive until the zone switches it on (none for CarDetection1)
    GameObject* vehicle = nullptr;    // the vehicle driven in (its root object)
    Collider* vehicleCollider = nullptr;  // carries the zone's tag
    Rigidbody* vehicleBody = nullptr;
};

class ObjectiveTest : public ::testing::Test {
protected:
    static constexpr int kStartTargets = 10;

    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerLevelTypes(r);
        registerObjectiveTypes(r);
        auto backend = std::make_unique<ScriptedTriggers>(w.physics());
        triggers = backend.get();
        w.physics().setBackend(std::move(backend));
        World::BuildScope scope(w);
        manager = &w.createObject("level manager").addComponent<levelmanager>();
        manager->remaintargets = kStartTargets;
    }

    int counted() const { return kStartTargets - manager->remaintargets; }

    // Physics steps of 0.02 s, one frame each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(Time::kFixedStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }

    GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = w.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    BoxCollider& trigger(GameObject& o) {
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.isTrigger = true;
        return c;
    }
    // A drivable vehicle: a body and a solid collider on the object, tagged.
    GameObject& vehicle(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
        GameObject& v = object(name, parent);
        v.setTag(tag);
        v.addComponent<Rigidbody>();
        v.addComponent<BoxCollider>();
        return v;
    }
    // A truck of the vehicle package: body, controller, "Wheel Colliders" and two "carp" children.
    GameObject& truck(const std::string& name) {
        GameObject& t = vehicle(name, "player");
        t.addComponent<VehicleController>();
        object("Wheel Colliders", &t);
        object("carp", &t);
        object("cab", &t);
        object("carp", &t);
        return t;
    }

    // A complete mission set-up for one zone kind, built inside a build scope so that the links are
    // set before the zone starts. The zone starts on the next frame when `active`.
    ZoneRig rig(ZoneKind kind, bool active = true) {
        World::BuildScope scope(w);
        ZoneRig r;
        r.zone = &object(std::string(toString(kind)) + " zone", nullptr, active);
        r.area = &trigger(*r.zone);
        r.waitbar = &object("wait bar", nullptr, false);
        r.bar = &r.waitbar->addComponent<Image>();
        GameObject& mesh = object("parking mesh");
        GameObject& next = object("next point", nullptr, false);
        GameObject& dummycam = object("dummy cam", nullptr, false);
        GameObject& maincam = object("main cam");
        GameObject& dummy = object("dummy vehicle", nullptr, false);
        r.marker = &mesh;
        r.nextpoint = &next;

        auto finish = [&](WaitBarZone& c, GameObject& v, Collider* collider = nullptr) {
            c.waitbar = r.waitbar;
            r.component = &c;
            r.vehicle = &v;
            r.vehicleCollider = collider ? collider : v.getComponent<Collider>();
            r.vehicleBody = r.vehicleCollider->attachedRigidbody();
        };

        switch (kind) {
            case ZoneKind::Level1: {
                object("guide arrow").setTag("arrow");
                truckselected& choice = r.zone->addComponent<truckselected>();
                for (int i = 0; i < 3; ++i) {
                    GameObject& v = vehicle("truck " + std::to_string(i), "player");
                    v.setActive(false);
                    choice.trucks.push_back(&v);
                }
                level1& z = r.zone->addComponent<level1>();
                z.parkingmesh = &mesh;
                z.dummycam = &dummycam;
                z.maincam = &maincam;
                z.nextpoint = &next;
                GameObject& selected = *choice.trucks[static_cast<std::size_t>(w.prefs().getInt("Gun"))];
                finish(z, selected);
                break;
            }
            case ZoneKind::Level2: {
                level2& z = r.zone->addComponent<level2>();
                z.parkingmesh = &mesh;
                z.mainvehicle = &vehicle("car", "player");
                z.dummycam = &dummycam;
                z.maincam = &maincam;
                z.dummyvehicle = &dummy;
                z.nextpoint = &next;
                finish(z, *z.mainvehicle);
                break;
            }
            case ZoneKind::LevelPlane: {
                levelplane& z = r.zone->addComponent<levelplane>();
                GameObject& plane = vehicle("aircraft", "Player");
                plane.addComponent<FlightController>();
                z.parkingmesh = &mesh;
                z.mainvehicle = &plane;
                z.dummycam = &dummycam;
                z.nextpoint = &next;
                z.dummyvehicle = &dummy;
                z.maincam = {&maincam, &object("second cam")};
                finish(z, plane);
                break;
            }
            case ZoneKind::CarDetection2: {
                CarDetection2& z = r.zone->addComponent<CarDetection2>();
                z.nextpoint = &next;
                z.parkingmesh = &mesh;
                z.dummyvehicle = &dummy;
                z.mainvehicle = &vehicle("car", "player");
                finish(z, *z.mainvehicle);
                break;
            }
            case ZoneKind::TruckDetection: {
                truckDetection& z = r.zone->addComponent<truckDetection>();
                z.nextpoint = &next;
                z.parkingmesh = &mesh;
                z.mainvehicle = &truck("truck");
                z.dummycam = &dummycam;
                z.ramp1 = &object("ramp");
                finish(z, *z.mainvehicle);
                break;
            }
            case ZoneKind::CarDetection: {
                CarDetection& z = r.zone->addComponent<CarDetection>();
                z.nextpoint = &next;
                z.parkingmesh = &mesh;
                z.dummyvehicle = &dummy;
                z.mainvehicle = &vehicle("car", "player");
                z.dummycam = &dummycam;
                finish(z, *z.mainvehicle);
                break;
            }
            case ZoneKind::CarDetection1: {
                r.marker = &object("collection marker", r.zone);
                CarDetection1& z = r.zone->addComponent<CarDetection1>();
                GameObject& car = object("Pickup");
                GameObject& body = vehicle("body", "player", &car);
                z.dummyvehicles = {&dummy};
                dummy.setName("Pickup");
                r.nextpoint = nullptr;
                finish(z, car, body.getComponent<Collider>());
                break;
            }
        }
        return r;
    }

    // Drives the rig's vehicle in and holds it there for `stays` physics steps (the first one
    // brings its enter too).
    void holdInside(const ZoneRig& r, int stays) {
        triggers->put(*r.area, *r.vehicleCollider);
        steps(stays);
    }

    World w;
    ScriptedTriggers* triggers = nullptr;
    levelmanager* manager = nullptr;
};

}  // namespace mb::test
