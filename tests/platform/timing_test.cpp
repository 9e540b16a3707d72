// Time, physics steps, delayed calls and routines.
#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "platform/PlatformTypes.h"

namespace mb::test {
namespace {

using Steps = std::vector<std::string>;

// Steps a world by hand with frames of a chosen length and counts what came due: physics steps,
// calls delayed by name, and routines written as coroutines. All of them follow scaled time, so a
// time scale of 0 holds them while unscaled time still runs. Results are read from counters on the
// probes, from the world's log, or from the journal, which is emptied before each test because the
// probes of every test write to the same one. The last test covers the random generator, which
// needs no frames.
class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerTestTypes();
        journal().clear();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    World world;
};

TEST_F(Timing, PhysicsStepsComeFromScaledTimeByAccumulator) {
    frames(60);
    // A step is 0.02 s, so 60 frames of 1/60 s give 50 steps. The paused second adds none, and the
    // one at half speed adds 25, which makes 75.
    EXPECT_EQ(world.time().fixedStepCount(), 50u);
    world.time().setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(world.time().fixedStepCount(), 50u);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
    EXPECT_NEAR(world.time().unscaledDeltaTime(), 1.0f / 60, 1e-6);
    world.time().setTimeScale(0.5f);
    frames(60);
    EXPECT_EQ(world.time().fixedStepCount(), 75u);
}

// A time scale far too high stalled a frame for ever: 0.02 subtracted from a huge accumulator
// changed nothing. The scale is clamped to the maximum and a frame runs a bounded number of steps.
TEST_F(Timing, AnAbsurdTimeScaleIsClampedAndAFrameRunsABoundedNumberOfSteps) {
    const float scales[] = {1e20f, std::numeric_limits<float>::infinity(), 1e6f};
    for (float scale : scales) {
        world.time().setTimeScale(scale);
        EXPECT_EQ(world.time().timeScale(), Time::kMaxTimeScale) << scale;
    }
    EXPECT_TRUE(world.log().contains("time scale 1e+20 is outside 0 to 100; 100 is used"));
    // NaN fails every ordered comparison, so a limit made of comparisons alone can let it pass. It
    // has to come out as 0, like a negative scale.
    world.time().setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    world.time().setTimeScale(-3.0f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);

    world.time().setTimeScale(Time::kMaxTimeScale);
    world.frame(1.0f);  // a hitch: cut to a third of a second, 1667 steps of scaled time
    EXPECT_EQ(world.time().fixedStepCount(), static_cast<std::uint64_t>(Time::kMaxStepsPerFrame));
    world.frame(1.0f / 60);  // what the guard dropped is not carried into the next frame
    // 1/60 s at scale 100 is 1.667 s of game time, or 83 whole steps of 0.02 s. A larger number
    // here would mean that leftover time from the hitch was still being worked off.
    EXPECT_EQ(world.time().fixedStepCount(), static_cast<std::uint64_t>(Time::kMaxStepsPerFrame) + 83u);
    world.frame(1.0f);
    std::size_t dropLines = 0;
    for (const Log::Line& l : world.log().lines())
        if (l.text.find("physics steps; the game time beyond them is dropped") != std::string::npos) ++dropLines;
    // Two hitches have run by now, yet the line is logged once, so repeated hitches do not fill
    // the log.
    EXPECT_EQ(dropLines, 1u);
}

TEST_F(Timing, DelayedCallRunsAfterItsScaledDelayEvenOnAnInactiveObject) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    p.invoke("ping", 1.0f);
    o.setActive(false);
    // 59 frames are 0.983 s, just short of the delay. The 600 paused frames add nothing, and the
    // two after them bring the clock to 61/60 s.
    frames(59);
    EXPECT_EQ(p.calls, 0);
    world.time().setTimeScale(0.0f);
    frames(600);
    EXPECT_EQ(p.calls, 0);
    world.time().setTimeScale(1.0f);
    frames(2);
    EXPECT_EQ(p.calls, 1);
}

TEST_F(Timing, ZeroDelayRunsAtTheNextProcessingNotInsideTheCaller) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    p.invoke("ping", 0.0f);
    EXPECT_EQ(p.calls, 0);
    world.frame(1.0f / 60);
    EXPECT_EQ(p.calls, 1);
}

TEST_F(Timing, CallsDueTogetherRunInSchedulingOrder) {
    GameObject& o = world.createObject("o");
    Probe& a = addProbe(o, "a");
    Probe& b = addProbe(o, "b");
    b.invoke("ping", 0.5f);
    a.invoke("ping", 0.5f);
    b.invoke("ping", 0.25f);
    frames(40);
    // The 0.25 s call runs first though it was scheduled last; the two at 0.5 s keep their order,
    // b before a. The first four entries say "probe" because the name given to addProbe shows only
    // from start on.
    EXPECT_EQ(journal(), (Steps{"probe.awake", "probe.onEnable", "probe.awake", "probe.onEnable",
                                "a.start", "b.start", "b.ping", "b.ping", "a.ping"}));
}

TEST_F(Timing, DestroyedComponentsCallsAreDropped) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    p.invoke("ping", 0.1f);
    world.destroy(o);
    frames(30);
    // The journal is searched instead of p.calls because p is gone by now and must not be read.
    for (const auto& s : journal()) EXPECT_NE(s, "p.ping");
}

TEST_F(Timing, UnknownOperationNameIsLoggedNotCalled) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    p.invoke("no such thing", 0.0f);
    frames(1);
    EXPECT_TRUE(world.log().contains("no such thing"));
}

TEST_F(Timing, CancelAndPending) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    p.invoke("ping", 1.0f);
    EXPECT_TRUE(p.isInvoking("ping"));
    p.cancelInvoke("ping");
    EXPECT_FALSE(p.isInvoking("ping"));
    frames(120);
    EXPECT_EQ(p.calls, 0);
}

// Calls ping at 0.58, 0.66 and 0.74 s after its start and notes the game time of each call. The
// coroutine keeps its parameters as references, so the probe, the list and the world must live as
// long as the routine can still resume.
Routine typeThree(Probe& p, std::vector<double>& at, World& w) {
    co_await wait(0.5f);
    for (int i = 0; i < 3; ++i) {
        co_await wait(0.08f);
        at.push_back(w.time().timePrecise());
        p.ping();
    }
}

TEST_F(Timing, RoutineWaitsInScaledTimeAndEndsOnTheFirstFrameAtOrAfterItsWakeTime) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    std::vector<double> at;
    p.startRoutine(typeThree(p, at, world));
    // The first wait ends about here, but the first ping is another 0.08 s away.
    frames(30);  // 0.5 s
    EXPECT_EQ(p.calls, 0);
    world.time().setTimeScale(0.0f);
    frames(100);
    EXPECT_EQ(p.calls, 0);
    world.time().setTimeScale(1.0f);
    frames(20);
    ASSERT_EQ(p.calls, 3);
    // 0.5 + 3 × 0.08 is 0.74 s. The first frame at or after that is the 45th, at 0.75 s, so the
    // tolerance is one frame.
    EXPECT_NEAR(at[2], 0.74, 1.0 / 60 + 1e-6);
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(Timing, RoutineStopsWhenItsObjectIsDeactivated) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    std::vector<double> at;
    p.startRoutine(typeThree(p, at, world));
    frames(40);  // 0.667 s: letters at 0.58 and 0.66
    o.setActive(false);
    // Switching the object on again straight away does not revive the routine: the third ping, due
    // at 0.74 s, never comes.
    o.setActive(true);
    frames(60);
    EXPECT_EQ(p.calls, 2);
    EXPECT_EQ(world.routines().size(), 0u);
}

Routine waitThenDeactivateSelf(GameObject& o, int& after) {
    co_await wait(0.1f);
    o.setActive(false);  // stops this very routine: it must not run on
    // This line still runs, because setActive returns into the running coroutine, which goes on to
    // its next co_await. There it ends, so the second increment is never reached and the count
    // stays at 1.
    ++after;
    co_await wait(0.1f);
    ++after;
}

TEST_F(Timing, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    int after = 0;
    p.startRoutine(waitThenDeactivateSelf(o, after));
    frames(60);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(Timing, RoutineIsStoppedWhenItsComponentIsDestroyed) {
    GameObject& o = world.createObject("o");
    Probe& p = addProbe(o, "p");
    std::vector<double> at;
    p.startRoutine(typeThree(p, at, world));
    world.destroy(p);
    frames(60);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(Timing, RandomRangesAreHalfOpenAndRepeatable) {
    Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        int v = a.range(100, 103);
        EXPECT_EQ(v, b.range(100, 103));
        ASSERT_GE(v, 100);
        ASSERT_LT(v, 103);
        sawLow |= v == 100;
        sawHigh |= v == 102;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower bound, although the upper bound is otherwise left out.
    EXPECT_EQ(a.range(5, 5), 5);
    Quat q = a.rotation();
    // A rotation must be a unit quaternion, so the squares add up to 1.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5);
}

}  // namespace
}  // namespace mb::test
