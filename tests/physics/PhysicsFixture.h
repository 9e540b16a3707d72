#pragma once
// Small worlds on the Bullet backend, built in code, and a component that writes down every
// physics callback it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BulletPhysics.h"
#include "platform/CharacterMotor.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb::test {

// Writes down the callbacks of its object: "enter", "stay", "exit", "hit", with the other
// collider's object name and the physics step they came on.
class Recorder : public Component {
public:
    struct Event {
        std::string kind;
        std::string other;
        std::uint64_t step;
        Collider* collider;
        Collision collision;
    };
    std::vector<Event> events;

    void onTriggerEnter(Collider& o) override { add("enter", o); }
    void onTriggerStay(Collider& o) override { add("stay", o); }
    void onTriggerExit(Collider& o) override { add("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        events.push_back({"hit", c.gameObject->name(), world().time().fixedStepCount(), c.collider, c});
    }

    int count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind ? 1 : 0;
        return n;
    }
    int count(const std::string& kind, const std::string& other) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind && e.other == other ? 1 : 0;
        return n;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.kind);
        return out;
    }
    void clear() { events.clear(); }

private:
    void add(const char* kind, Collider& o) {
        events.push_back({kind, o.gameObject().name(), world().time().fixedStepCount(), &o, {}});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;

    PhysicsTest() { world.physics().setBackend(makeBulletPhysics(world)); }

    // Physics steps, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(Time::kFixedStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }

    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        if (parent) o.transform().setLocalPosition(position);
        else o.transform().setPosition(position);
        return o;
    }
    BoxCollider& addBox(GameObject& o, Vec3 size, bool trigger = false) {
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody& addBody(GameObject& o, float mass = 1.0f, bool kinematic = false) {
        Rigidbody& b = o.addComponent<Rigidbody>();
        b.mass = mass;
        b.setKinematic(kinematic);
        return b;
    }

    // A static floor whose top is at y = top.
    GameObject& ground(float top = 0.0f, float extent = 200.0f) {
        GameObject& g = object("ground", {0, top - 0.5f, 0});
        addBox(g, {extent, 1, extent});
        return g;
    }
    // A dynamic box of the given size.
    GameObject& crate(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1.0f) {
        GameObject& o = object(name, position);
        addBox(o, size);
        addBody(o, mass);
        return o;
    }
    // A trigger box with a recorder.
    Recorder& zone(const std::string& name, Vec3 position, Vec3 size = {4, 4, 4}) {
        GameObject& o = object(name, position);
        addBox(o, size, true);
        return o.addComponent<Recorder>();
    }

    // A four-wheeled vehicle standing on the ground at `position`, facing +z.
    struct Vehicle {
        GameObject* root;
        Rigidbody* body;
        VehicleController* controller;
        GameObject* wheels;
    };
    Vehicle vehicle(Vec3 position, float mass = 1200.0f) {
        GameObject& v = object("car", position + Vec3{0, 0.9f, 0});
        addBox(v, {1.8f, 0.8f, 4.0f});
        Rigidbody& body = addBody(v, mass);
        body.centerOfMass = {0, -0.2f, 0};
        VehicleController& c = v.addComponent<VehicleController>();
        GameObject& holder = object("Wheel Colliders", {0, 0, 0}, &v);
        const float xs[2] = {-0.9f, 0.9f}, zs[2] = {1.4f, -1.4f};
        for (float z : zs)
            for (float x : xs) object(z > 0 ? "front" : "rear", {x, -0.2f, z}, &holder);
        return {&v, &body, &c, &holder};
    }

    // An upright walking capsule, 2 m tall, whose feet stand at `feet`.
    CharacterMotor& walker(Vec3 feet, const std::string& name = "robot") {
        GameObject& o = object(name, feet);
        CapsuleCollider& c = o.addComponent<CapsuleCollider>();
        c.radius = 0.4f;
        c.height = 2.0f;
        c.center = {0, 1.0f, 0};
        addBody(o, 80.0f);
        return o.addComponent<CharacterMotor>();
    }
};

}  // namespace mb::test
