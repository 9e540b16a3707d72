// Failure zones, the guide arrow and the camera glide.
#include "ObjectiveFixture.h"
#include "objectives/arrow.h"
#include "objectives/cammove.h"
#include "objectives/failcall.h"
#include "level/FailReasons.h"
#include "platform/VehicleController.h"

namespace mb::test {
namespace {

// Most touches are sent straight through Physics, not through the scripted backend, so a test gets
// one enter with no stay or exit, and its effect is visible before the next step. The two-argument
// vehicle() here hides the fixture's builder of that name.
class FailZone : public ObjectiveTest {
protected:
    // The failure flows asked for so far: each failcall() queues one "waitfail".
    std::size_t failuresAsked() { return w.delayedCalls().size() - pendingBefore_; }
    // Takes the baseline for failuresAsked(). Call it right before the touches: the difference
    // covers every delayed call, not just "waitfail", and is unsigned, so it would wrap if older
    // calls ran out and the total fell below the baseline.
    void markPending() { pendingBefore_ = w.delayedCalls().size(); }

    // Has neither a body nor a VehicleController, so the tag is what tells one toucher from
    // another.
    Collider& toucher(const std::string& tag) {
        GameObject& o = object("toucher " + tag);
        o.setTag(tag);
        return o.addComponent<BoxCollider>();
    }

    // A failure trigger with that reason, ready for touches.
    BoxCollider& water(const char* reason = failcall::kDefaultReason) {
        GameObject& o = object("harbour water");
        o.addComponent<failcall>().reason = reason;
        BoxCollider& area = trigger(o);
        // One frame lets the new component start before a test sends it a touch.
        steps(1);
        return area;
    }

    // A vehicle with its chassis collider, driven by an object with that tag ("" for nobody).
    Collider& vehicle(const std::string& tag, const std::string& driverTag) {
        GameObject& o = object("vehicle " + tag + " " + driverTag);
        o.setTag(tag);
        o.addComponent<Rigidbody>();
        Collider& chassis = o.addComponent<BoxCollider>();
        VehicleController& v = o.addComponent<VehicleController>();
        // With an empty tag the driver link stays unset, which stands for an empty seat. A driver
        // tagged "Untagged" is somebody, but not the player.
        if (!driverTag.empty()) {
            GameObject& driver = object("driver " + driverTag);
            driver.setTag(driverTag);
            v.driver = &driver;
        }
        return chassis;
    }

private:
    std::size_t pendingBefore_ = 0;
};

TEST_F(FailZone, TriggerFailsTheLevelForThePlayerObjectOnly) {
    BoxCollider& area = water();
    struct Case {
        const char* tag;
        std::size_t failures;
    };
    // The comparison is case-sensitive: "Player" is the player object, while "player" is the tag
    // of mission vehicles and does not fail the level on a bare collider.
    for (const Case& c : {Case{"Player", 1}, Case{"player", 0}, Case{"traffic", 0}, Case{"PLAYER", 0},
                          Case{"Untagged", 0}}) {
        // The baseline is taken anew for each case, so an earlier failure still queued is not
        // counted again.
        markPending();
        w.physics().sendTriggerEnter(area, toucher(c.tag));
        EXPECT_EQ(failuresAsked(), c.failures) << c.tag;
        steps(1);
    }
    EXPECT_TRUE(w.log().contains("harbour water"));
}

// The player at the wheel is the player in the zone; a mission vehicle that rolls in with nobody at
// the wheel is lost; traffic and vehicles others drive are not the player's business.
TEST_F(FailZone, TriggerFailsForTheVehicleThePlayerDrivesAndForAnEmptyMissionVehicle) {
    BoxCollider& area = water();
    struct Case {
        const char* tag;
        const char* driver;
        std::size_t failures;
    };
    for (const Case& c : {Case{"player", "Player", 1}, Case{"player", "", 1}, Case{"traffic", "", 0},
                          Case{"player", "Untagged", 0}, Case{"traffic", "Untagged", 0}}) {
        markPending();
        w.physics().sendTriggerEnter(area, vehicle(c.tag, c.driver));
        EXPECT_EQ(failuresAsked(), c.failures) << c.tag << " driven by \"" << c.driver << "\"";
        steps(1);
    }
}

TEST_F(FailZone, TheFailureKeepsTheReasonOfTheFirstOneOfTheLevel) {
    BoxCollider& area = water(failreason::kInTheWater);
    w.physics().sendTriggerEnter(area, vehicle("player", "Player"));
    // Alone, an empty mission vehicle would give kLostTheVehicle, as the next test shows. The
    // reason staying kInTheWater therefore proves that the second failure did not replace the
    // first.
    w.physics().sendTriggerEnter(area, vehicle("player", ""));
    EXPECT_EQ(manager->failReason(), failreason::kInTheWater);
}

TEST_F(FailZone, AMissionVehicleLostInTheZoneSaysSo) {
    BoxCollider& area = water(failreason::kInTheWater);
    w.physics().sendTriggerEnter(area, vehicle("player", ""));
    // The zone was set up with kInTheWater, so for an empty mission vehicle the lost-vehicle
    // reason takes precedence over the zone's own.
    EXPECT_EQ(manager->failReason(), failreason::kLostTheVehicle);
}

TEST_F(FailZone, SolidObjectFailsTheLevelForAnyHitEveryTime) {
    GameObject& wall = object("wall");
    wall.addComponent<failcall>();
    wall.addComponent<BoxCollider>();
    steps(1);
    // Marked once before the loop, so the three hits add up to 3. Unlike the trigger, the solid
    // wall does not filter by tag.
    markPending();
    for (const char* tag : {"traffic", "player", "Untagged"}) {
        Collider& other = toucher(tag);
        Collision hit;
        hit.collider = &other;
        hit.gameObject = &other.gameObject();
        w.physics().sendCollisionEnter(wall, hit);
    }
    EXPECT_EQ(failuresAsked(), 3u);
    EXPECT_TRUE(w.log().contains("toucher traffic"));
    EXPECT_TRUE(manager->isInvoking("waitfail"));
}

TEST_F(FailZone, TwoEntersInARowFailTwice) {
    // This local hides the water() helper for the rest of the test.
    GameObject& water = object("water");
    water.addComponent<failcall>();
    BoxCollider& area = trigger(water);
    Collider& player = toucher("Player");
    steps(1);
    markPending();
    w.physics().sendTriggerEnter(area, player);
    w.physics().sendTriggerEnter(area, player);
    // The same player entering again with no exit between is not filtered out: each enter queues
    // its own call.
    EXPECT_EQ(failuresAsked(), 2u);
}

// ---- arrow ----

class GuideArrow : public ObjectiveTest {};

TEST_F(GuideArrow, KeepsPointingAtAMovingTargetEveryFrame) {
    GameObject& a = object("arrow");
    a.transform().setPosition({1, 2, 3});
    arrow& guide = a.addComponent<arrow>();
    GameObject& target = object("target");
    guide.arrowTarget = &target;
    for (int i = 0; i < 60; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        // The target circles almost once, with t running from 0 to 5.9. Its z stays at about 10 or
        // more, ahead of the arrow at z = 3, so the direction never becomes vertical and the up
        // check stays meaningful.
        target.transform().setPosition({10 * std::cos(t), 4 * std::sin(t), 10 * std::sin(t) + 20});
        w.frame(1.0f / 60);
        const Vec3 towards = (target.transform().position() - a.transform().position()).normalized();
        EXPECT_NEAR(distance(a.transform().forward(), towards), 0.0f, 1e-4f) << i;
        // The forward direction alone leaves the roll free, so this also rules out an arrow that
        // points correctly but hangs upside down.
        EXPECT_GT(a.transform().up().y, 0.0f) << i;
    }
    EXPECT_EQ(a.transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(GuideArrow, WithoutTargetKeepsItsOrientationUntilOneIsSet) {
    GameObject& a = object("arrow");
    // A turn of 70 degrees makes an orientation that was reset distinguishable from one that was
    // kept.
    a.transform().setEulerAngles({0, 70, 0});
    arrow& guide = a.addComponent<arrow>();
    const Quat before = a.transform().rotation();
    w.frame(1.0f / 60);
    EXPECT_EQ(a.transform().rotation(), before);

    GameObject& target = object("target");
    target.transform().setPosition({0, 0, -10});
    guide.setarowtarget(&target);
    EXPECT_EQ(a.transform().rotation(), before);  // from the next frame on
    w.frame(1.0f / 60);
    EXPECT_NEAR(distance(a.transform().forward(), Vec3{0, 0, -1}), 0.0f, 1e-4f);

    w.destroy(target);
    w.frame(1.0f / 60);
    // Taken one frame after the destroy call, so the check does not depend on whether the target
    // still counts during that frame.
    const Quat pointing = a.transform().rotation();
    w.frame(1.0f / 60);
    EXPECT_EQ(a.transform().rotation(), pointing);
}

// ---- cammove ----

class CameraGlide : public ObjectiveTest {
protected:
    // A row of vehicles under a parent that is moved away, so that only local x counts.
    cammove& glide(std::vector<float> xs) {
        World::BuildScope scope(w);
        GameObject& row = object("row");
        // An entry at local x = 6 is at world x = 506, so a glide that used world positions would
        // miss by 500.
        row.transform().setPosition({500, 40, 500});
        // Each call replaces the camera member, so camX() and settle() follow the rig built last.
        camera = &object("camera");
        camera->transform().setLocalPosition({0, 2.5f, -8});
        GameObject& holder = object("glide");
        cammove& c = holder.addComponent<cammove>();
        c.mCam = camera;
        float y = 0.0f;
        for (float x : xs) {
            GameObject& v = object("vehicle", &row);
            y += 3.0f;
            // Entries also differ in height and depth, at (3, -3), (6, -6) and so on. A glide that
            // followed more than x would fail the checks in settle().
            v.transform().setLocalPosition({x, y, -y});
            c.trucks.push_back(&v);
        }
        return c;
    }
    float camX() const { return camera->transform().localPosition().x; }
    // Runs the glide out, checking that y and z never move.
    void settle() {
        // 30 frames are 0.6 s, enough for a glide of 0.5 s to end.
        for (int i = 0; i < 30; ++i) {
            w.frame(Time::kFixedStep);
            EXPECT_EQ(camera->transform().localPosition().y, 2.5f);
            EXPECT_EQ(camera->transform().localPosition().z, -8.0f);
        }
    }
    GameObject* camera = nullptr;
};

TEST_F(CameraGlide, FirstGlideGoesToEntryZeroAtConstantSpeed) {
    glide({6.0f, -3.0f, 12.0f});
    w.frame(Time::kFixedStep);  // starts it and runs its first 0.02 s
    // At constant speed the 6 units take 0.5 s, so the first 0.02 s covers 0.24. After twelve
    // frames, 0.24 s, the camera is at 2.88.
    EXPECT_NEAR(camX(), 6.0f * 0.02f / 0.5f, 1e-4f);
    for (int i = 0; i < 11; ++i) w.frame(Time::kFixedStep);
    EXPECT_NEAR(camX(), 6.0f * 0.24f / 0.5f, 1e-4f);
    settle();
    // Compared exactly: the glide has to finish on the entry's x, not merely close to it.
    EXPECT_EQ(camX(), 6.0f);
}

TEST_F(CameraGlide, CallsCycleThroughTheRow) {
    cammove& c = glide({6.0f, -3.0f, 12.0f});
    settle();
    std::vector<float> reached{camX()};
    for (int call = 0; call < 4; ++call) {
        c.movingCam();
        settle();
        reached.push_back(camX());
    }
    EXPECT_EQ(reached, (std::vector<float>{6.0f, -3.0f, 12.0f, 6.0f, -3.0f}));
    // Five glides have started, the one at start-up and four calls, and 5 modulo 3 entries leaves
    // index 2 as the next.
    EXPECT_EQ(c.nextIndex(), 2);
}

TEST_F(CameraGlide, OneEntryGlidesThereEveryTime) {
    cammove& c = glide({4.0f});
    settle();
    // Moved away first, since the camera already stands at 4 and a call that did nothing would
    // otherwise pass.
    camera->transform().setLocalPosition({-1, 2.5f, -8});
    c.movingCam();
    settle();
    EXPECT_EQ(camX(), 4.0f);
    EXPECT_EQ(c.nextIndex(), 0);
}

TEST_F(CameraGlide, EmptyRowOrNoCameraStartsNothing) {
    cammove& empty = glide({});
    settle();
    EXPECT_EQ(camX(), 0.0f);
    EXPECT_EQ(empty.nextIndex(), 0);

    cammove& blind = glide({5.0f, 7.0f});
    // Kept separately because the component's own link is cleared next, before its first frame.
    GameObject* cam = camera;
    blind.mCam.reset();
    settle();
    EXPECT_EQ(cam->transform().localPosition().x, 0.0f);
    // The index must not advance for a glide that never started; with a camera it would be 1 by
    // now.
    EXPECT_EQ(blind.nextIndex(), 0);
}

}  // namespace
}  // namespace mb::test
