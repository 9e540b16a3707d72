// A person struck by a vehicle: hard enough, they fall away from it, lie for their time and stand
// up where they were struck and walk on; a slow bump, a hit from something that is not a vehicle,
// or a second hit while down change nothing.
#include "PropFixture.h"
#include "platform/Animator.h"
#include "platform/VehicleController.h"
#include "props/Knockdown.h"

namespace mb::test {
namespace {

// Puts a walking person, a car with a VehicleController and a robot without one into a world, then
// strikes the person by hand. hit() sets the striker's velocity first and delivers the trigger
// enter after it, so the impact speed is in place when the person is told. The results are read
// from the knockdown's state, the mover's pause, the leg animator and the direction of the
// person's up axis.
class Knockdowns : public PropTest {
protected:
    void SetUp() override {
        World::BuildScope scope(w);
        WaypointPath& walk = path({{0, 0, 0}, {0, 0, 100}}, false);
        GameObject& p = object("person");
        p.setTag("Emerald AI");
        p.addComponent<Rigidbody>();
        body = &collider(p, true);
        mover = &p.addComponent<WaypointMover>();
        mover->path = &walk;
        mover->speed = 1.5f;
        // Reaches 1.5 m/s in 0.015 s, less than one frame, so distance walked is close to speed
        // times time: about 3 m after 2 s.
        mover->acceleration = 100.0f;
        // The animator sits on a child, so the knockdown has to reach below its own object to stop
        // it.
        legs = &object("leg", &p).addComponent<Animator>();
        knock = &p.addComponent<Knockdown>();
        knock->minImpactSpeed = 5.0f;
        knock->lieSeconds = 4.0f;

        GameObject& car = object("car");
        car.addComponent<Rigidbody>();
        car.addComponent<VehicleController>();
        vehicle = &collider(car);
        GameObject& robot = object("robot");
        robot.addComponent<Rigidbody>();
        walker = &collider(robot);
    }
    void hit(Collider& by, Vec3 velocity) {
        by.attachedRigidbody()->setVelocity(velocity);
        w.physics().sendTriggerEnter(*body, by);
    }
    // (0, 1, 0) when standing; (0, 0, 1) when lying along the walk.
    Vec3 up() const { return knock->transform().rotation() * Vec3::up(); }
    Vec3 at() const { return knock->transform().position(); }

    Collider* body = nullptr;
    WaypointMover* mover = nullptr;
    Animator* legs = nullptr;
    Knockdown* knock = nullptr;
    Collider* vehicle = nullptr;
    Collider* walker = nullptr;
};

TEST_F(Knockdowns, AHardHitTipsThePersonAwayFromTheVehicleAndTheyWalkOnWhereTheyWereStruck) {
    seconds(2.0f);
    const Vec3 struck = at();
    ASSERT_GT(struck.z, 2.0f);
    hit(*vehicle, {0, 0, 9});  // from behind, going the person's way
    EXPECT_TRUE(knock->down());
    EXPECT_TRUE(mover->isPaused());
    EXPECT_FALSE(legs->enabled()) << "the walk stops";
    seconds(0.5f);
    EXPECT_GT(up().z, 0.95f) << "fallen forwards, away from the vehicle";
    EXPECT_NEAR(mover->distance(), struck.z, 0.01f);

    // If this counted, the person would tip towards x and the four seconds would start again; the
    // checks below rule out both.
    hit(*vehicle, {9, 0, 0});  // a second hit while down
    seconds(3.0f);
    EXPECT_TRUE(knock->down()) << "still down 3.5 s after the first hit";
    EXPECT_GT(up().z, 0.95f);
    // 3.5 s have passed, so about 30 more frames are expected. The cap of 60 ends the loop if the
    // person never gets up.
    int frameCount = 0;
    while (knock->down() && frameCount++ < 60) frames(1);
    EXPECT_FALSE(knock->down());
    EXPECT_NEAR(frameCount * kFrame, 0.5f, 0.05f) << "up four seconds after the first hit";
    EXPECT_GT(up().y, 0.999f) << "standing again";
    EXPECT_NEAR(distance(at(), struck), 0.0f, 0.05f);
    EXPECT_FALSE(mover->isPaused());
    EXPECT_TRUE(legs->enabled());
    seconds(1.0f);
    EXPECT_GT(at().z, struck.z + 1.0f) << "and walking on";
}

TEST_F(Knockdowns, TheyFallTheWayTheHitGoes) {
    struct Case {
        Vec3 velocity;
        Vec3 fallen;  // where the person's up axis points when down
    };
    // The last hit is slightly slanted: its direction is about (-0.99, 0, 0.14), still within the
    // 0.95 limit against -x.
    for (const Case& c : {Case{{0, 0, -8}, {0, 0, -1}}, Case{{7, 0, 0}, {1, 0, 0}}, Case{{-7, 0, 1}, {-1, 0, 0}}}) {
        SCOPED_TRACE(std::to_string(c.velocity.x) + " " + std::to_string(c.velocity.z));
        hit(*vehicle, c.velocity);
        seconds(0.5f);
        EXPECT_GT(dot(up(), c.fallen), 0.95f);
        // 4.5 s in all outlasts the 4 s of lying; a person still down would ignore the next case's
        // hit.
        seconds(4.0f);
        ASSERT_FALSE(knock->down());
    }
}

TEST_F(Knockdowns, ASlowBumpOrAHitFromWhatIsNoVehicleChangesNothing) {
    seconds(1.0f);
    hit(*vehicle, {0, 0, 4.5f});
    hit(*walker, {0, 0, 12});
    // Has a body and a VehicleController like the car, so being a trigger is what sets it apart.
    Collider* zone = &collider(object("zone"), true);
    zone->gameObject().addComponent<Rigidbody>();
    zone->gameObject().addComponent<VehicleController>();
    hit(*zone, {0, 0, 12});  // a vehicle's trigger, not its body
    EXPECT_FALSE(knock->down());
    EXPECT_FALSE(mover->isPaused());
    EXPECT_GT(up().y, 0.999f);
}

TEST_F(Knockdowns, APersonPausedBeforeTheHitStaysPausedWhenTheyGetUp) {
    seconds(1.0f);
    // Getting up must restore the earlier pause; a plain resume would set this person walking.
    mover->pause();
    hit(*vehicle, {0, 0, 9});
    seconds(4.5f);
    EXPECT_FALSE(knock->down());
    EXPECT_TRUE(mover->isPaused());
}

}  // namespace
}  // namespace mb::test
