#pragma once
// A world for the scene props: their types registered, frames of 1/60 s, physics steps of 0.02 s,
// and small builders. Without a physics backend the tests deliver trigger callbacks themselves.

#include <gtest/gtest.h>

#include <string>

#include "kit/PathTypes.h"
#include "kit/WaypointMover.h"
#include "kit/WaypointPath.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "props/PropTypes.h"

namespace mb::test {

class PropTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    PropTest() {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerPhysicsTypes(r);
        registerPathTypes(r);
        registerPropTypes(r);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(Time::kFixedStep);
    }

    GameObject& object(const std::string& name, GameObject* parent = nullptr) { return w.createObject(name, parent); }
    Collider& collider(GameObject& o, bool trigger = false) {
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }
    // A path of the given world points.
    WaypointPath& path(std::vector<Vec3> points, bool loop, std::vector<float> limits = {}) {
        WaypointPath& p = object("path").addComponent<WaypointPath>();
        p.points = std::move(points);
        p.loop = loop;
        p.speedLimits = std::move(limits);
        return p;
    }
    bool logged(const std::string& fragment) { return w.log().contains(fragment); }

    World w;
};

}  // namespace mb::test
