// Spinners, wheel sets and wings.
#include "PropFixture.h"
#include "platform/Animator.h"
#include "props/FanRotate.h"
#include "props/tirespeed.h"
#include "props/wings.h"

namespace mb::test {
namespace {

using Spinners = PropTest;

// The object's turn about its own up axis, from its forward.
float yaw(const GameObject& o) {
    // Forward (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90. The result lies between -180 and
    // 180, so differences hold only while the turn stays clear of that seam.
    Vec3 f = o.transform().localRotation() * Vec3::forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

TEST_F(Spinners, SpinByTheirSpeedPerPhysicsStepAboutTheirOwnAxis) {
    FanRotate* fan = nullptr;
    {
        World::BuildScope scope(w);
        GameObject& o = object("fan");
        o.transform().setLocalEulerAngles({0, 0, 90});  // tipped over: its own y is the world's -x
        fan = &o.addComponent<FanRotate>();
        fan->speed = -2.0f;
        fan->RotateAxis = FanRotate::Axis::Y;
    }
    steps(10);
    // The tilt comes first and the spin is multiplied on its right, which makes it a turn about
    // the fan's own axis: 10 steps of -2 give -20. The other order would turn it about the
    // parent's y.
    Quat expected = Quat::euler(0, 0, 90) * Quat::euler(0, -20, 0);
    // Turned vectors are compared rather than quaternions, since q and -q stand for the same
    // rotation.
    Vec3 f = fan->transform().localRotation() * Vec3::forward();
    Vec3 g = expected * Vec3::forward();
    EXPECT_NEAR(distance(f, g), 0.0f, 1e-3f) << "-2 degrees a step about its own y, 10 steps";
}

TEST_F(Spinners, EveryAxisValueHasItsVector) {
    EXPECT_EQ(FanRotate::axisVector(FanRotate::Axis::X), (Vec3{1, 0, 0}));
    EXPECT_EQ(FanRotate::axisVector(FanRotate::Axis::Y), (Vec3{0, 1, 0}));
    EXPECT_EQ(FanRotate::axisVector(FanRotate::Axis::Z), (Vec3{0, 0, 1}));
    // A number outside the enum, as a cast can produce, falls back to the X axis.
    EXPECT_EQ(FanRotate::axisVector(static_cast<FanRotate::Axis>(7)), (Vec3{1, 0, 0}));
}

TEST_F(Spinners, SpeedchangerReversesEveryWheelAndTwiceBringsThemBack) {
    tirespeed* set = nullptr;
    std::vector<FanRotate*> spinners;
    {
        World::BuildScope scope(w);
        set = &object("wheel set").addComponent<tirespeed>();
        // Different signs and sizes show that each wheel has its own speed negated, rather than
        // all of them being given one value.
        for (float speed : {-2.0f, 3.0f}) {
            FanRotate& f = object("wheel").addComponent<FanRotate>();
            f.speed = speed;
            f.RotateAxis = FanRotate::Axis::Y;
            spinners.push_back(&f);
            set->wheels.push_back(&f.gameObject());
        }
        set->wheels.push_back(&object("hub cap"));  // no spinner: skipped
        // An empty entry has to be passed over as well, both on the first frame and in
        // speedchanger().
        set->wheels.push_back(nullptr);
    }
    frames(1);
    // Entries count from 0, so 2 is the hub cap, after the two wheels.
    EXPECT_TRUE(logged("wheels entry 2 has no FanRotate"));
    set->speedchanger();
    EXPECT_EQ(spinners[0]->speed, 2.0f);
    EXPECT_EQ(spinners[1]->speed, -3.0f);
    // Measured just before the steps, so any turn made earlier drops out: 5 steps of +2 add 10
    // degrees.
    float before = yaw(spinners[0]->gameObject());
    steps(5);
    EXPECT_NEAR(yaw(spinners[0]->gameObject()) - before, 10.0f, 1e-3f) << "now +2 a step";
    // The second reversal finds the method by its name through the type information, and must do
    // the same as the direct call.
    set->typeInfo().operation("speedchanger")->call(*set, OpArg{});
    EXPECT_EQ(spinners[0]->speed, -2.0f);
    EXPECT_EQ(spinners[1]->speed, 3.0f);
}

TEST_F(Spinners, WingsBeatOnlyWhileTheirObjectIsShown) {
    wings* bird = nullptr;
    std::vector<Animator*> animators;
    {
        World::BuildScope scope(w);
        GameObject& o = object("bird");
        bird = &o.addComponent<wings>();
        for (const char* side : {"wing L", "wing R"}) {
            GameObject& wingObject = object(side, &o);
            Animator& a = wingObject.addComponent<Animator>();
            // Switched off at the start, so finding them enabled after the first frame shows that
            // `wings` did it.
            a.setEnabled(false);
            animators.push_back(&a);
            bird->wing.push_back(&wingObject);
        }
        bird->wing.push_back(&object("feather"));  // no animator: nothing to switch
    }
    frames(1);
    for (Animator* a : animators) EXPECT_TRUE(a->enabled());
    // The animators sit on child objects, and enabled() reads their own switch. Hiding the bird
    // must therefore turn each one off, and showing it again must turn them back on.
    bird->gameObject().setActive(false);
    for (Animator* a : animators) EXPECT_FALSE(a->enabled());
    bird->gameObject().setActive(true);
    for (Animator* a : animators) EXPECT_TRUE(a->enabled());
}

}  // namespace
}  // namespace mb::test
