// The kept world poses: after any mix of local writes, world writes and re-parenting, every
// object's world pose reads exactly (to the bit) what computing it afresh from the locals gives;
// and the Euler conversions give, to the bit, what the plain formulas give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/World.h"

namespace mb {
namespace {

// The world pose computed afresh from the local poses, parent by parent.
struct Pose {
    Vec3 position;
    Quat rotation;
    // The product of the local scales up the chain, axis by axis; it is compared with
    // lossyScale().
    Vec3 scale;
};

// Climbs to the top-level object, then applies each parent on the way down: the local position is
// scaled, turned and only then moved. The result is compared bit by bit, so the order of the float
// operations and the normalizing after each product are part of what is expected. A top-level
// object's local pose is returned untouched, without normalizing.
Pose freshPose(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose p = freshPose(*t.parent());
    return {p.position + p.rotation * mb::scale(p.scale, t.localPosition()),
            (p.rotation * t.localRotation()).normalized(), mb::scale(p.scale, t.localScale())};
}

// Stricter than ==: 0.0 and -0.0 count as different, and a NaN equals one with the same bits. It
// compares raw bytes, so it suits only types without padding.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The wanted pose is built from local values alone, so a stale world pose cannot hide by being on
// both sides of the comparison.
void expectFresh(const std::vector<GameObject*>& objects, const std::string& after) {
    for (GameObject* o : objects) {
        Pose want = freshPose(o->transform());
        const Transform& t = o->transform();
        EXPECT_TRUE(sameBits(t.position(), want.position))
            << o->name() << " after " << after << ": " << toString(t.position()) << " vs " << toString(want.position);
        EXPECT_TRUE(sameBits(t.rotation(), want.rotation))
            << o->name() << " after " << after << ": " << toString(t.rotation()) << " vs " << toString(want.rotation);
        EXPECT_TRUE(sameBits(t.lossyScale(), want.scale)) << o->name() << " after " << after;
    }
}

TEST(TransformCache, WorldPosesStayExactThroughWritesAndReparenting) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        // Objects 1 and 2 go under 0, 3 to 5 under 1, 6 to 8 under 2, and 9 to 11 under 3. The
        // longest chain, 0, 1, 3, 9, is four levels deep.
        GameObject* parent = i == 0 ? nullptr : objects[static_cast<std::size_t>(i / 3)];
        objects.push_back(&world.createObject("o" + std::to_string(i), parent));
    }
    // The fixed seed repeats the same run with a given standard library; the distributions may
    // turn the same engine output into other values in another one.
    std::mt19937 rng(15);
    // Sizes stay well away from 0, because a world position cannot be turned back into a local one
    // under a parent of scale 0.
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f), angle(-180.0f, 180.0f), size(0.5f, 2.0f);
    std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
    // Each name's index is its case number in the switch below, and the length of the list sets
    // the range of op. A new operation needs both, in the same place.
    const char* ops[] = {"setLocalPosition", "setLocalEulerAngles", "setLocalScale", "setPosition",
                         "setRotation", "setParent (world pose stays)", "setParent (local pose stays)",
                         "to the top level", "rotate", "translate", "lookAt"};
    std::uniform_int_distribution<int> op(0, static_cast<int>(std::size(ops)) - 1);
    for (int step = 0; step < 600; ++step) {
        Transform& t = objects[pick(rng)]->transform();
        // The two picks are independent, so this can be t itself or something below it.
        // Re-parenting must not close a loop then, or freshPose would never reach a top.
        Transform& other = objects[pick(rng)]->transform();
        int k = op(rng);
        // Braces evaluate from left to right, so the draws have a fixed order, which the same call
        // arguments in parentheses would not give.
        Vec3 v{coord(rng), coord(rng), coord(rng)};
        Vec3 a{angle(rng), angle(rng), angle(rng)};
        switch (k) {
            case 0: t.setLocalPosition(v); break;
            case 1: t.setLocalEulerAngles(a); break;
            case 2: t.setLocalScale({size(rng), size(rng), size(rng)}); break;
            case 3: t.setPosition(v); break;
            case 4: t.setRotation(Quat::euler(a)); break;
            case 5: t.setParent(&other, true); break;
            case 6: t.setParent(&other, false); break;
            case 7: t.setParent(nullptr); break;
            case 8: t.rotate(a, step % 2 ? Space::Self : Space::World); break;
            case 9: t.translate(v, step % 2 ? Space::Self : Space::World); break;
            case 10: t.lookAt(v); break;
        }
        // Read only some of the time, so that changes pile up between reads too.
        if (step % 3 == 0) expectFresh(objects, std::string(ops[k]) + " at step " + std::to_string(step));
        // Stops at the first mismatch, since later steps would only repeat it. With a check every
        // third step, the operation named is the last of up to three that may have caused it.
        if (::testing::Test::HasFailure()) return;
    }
    // Step 597 was the last one checked in the loop, so this covers steps 598 and 599.
    expectFresh(objects, "the last step");
}

TEST(TransformCache, AChildFollowsAMovedGrandparentAndACopyStartsFromItsOriginal) {
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b", &a);
    GameObject& c = world.createObject("c", &b);
    c.transform().setLocalPosition({0, 0, 1});
    // Reading here, before the grandparent moves, matters: c has a world pose that the change two
    // levels up must make out of date.
    EXPECT_EQ(c.transform().position(), (Vec3{0, 0, 1}));
    a.transform().setLocalPosition({5, 0, 0});
    EXPECT_EQ(c.transform().position(), (Vec3{5, 0, 1}));
    a.transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(c.transform().position(), (Vec3{5, 0, 2}));
    GameObject& copy = world.instantiate(b);
    Transform& copied = copy.transform().child(0)->gameObject().transform();
    // The copy has b's local pose but neither the shift by 5 nor the scale of 2 from a, so its
    // child is back at z = 1.
    EXPECT_EQ(copied.position(), (Vec3{0, 0, 1}));
    expectFresh({&a, &b, &c, &copy, &copied.gameObject()}, "a copy");
}

// The conversions as plainly written: three turns about the axes, asin and atan2.
Quat plainEuler(Vec3 d) {
    // The rightmost factor acts first: z, then x, then y.
    return Quat::angleAxis(d.y, Vec3::up()) * Quat::angleAxis(d.x, Vec3::right()) *
           Quat::angleAxis(d.z, Vec3::forward());
}

// Brings an angle into 0 up to, but not including, 360. fmod keeps the sign, so -90 becomes 270.
// For -1e-30 the addition rounds to exactly 360, which the last test turns into 0.
float plainWrap(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 plainEulerAngles(const Quat& in) {
    Quat q = in.normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Beyond about 89.7 degrees of x the y and z turns share nearly the same axis and cannot be
    // told apart. The other branch sets x to exactly 90 or -90, z to 0, and gives y the whole
    // turn.
    if (std::fabs(sinX) < 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        ex = std::copysign(kPi / 2.0f, sinX);
        ez = 0.0f;
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    return {plainWrap(ex * kRadToDeg), plainWrap(ey * kRadToDeg), plainWrap(ez * kRadToDeg)};
}

TEST(EulerConversions, MatchThePlainFormulasToTheBit) {
    // Picked for the edges: both zeros, values lost when added to 360, both sides of the pole, and
    // more than a full turn. With the five z values that makes 1620 angles.
    const float values[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f, 30.0f, -45.5f, 89.9f, 90.0f, -90.0f,
                            135.0f, 180.0f, -180.0f, 270.0f, 359.99f, 360.0f, 720.5f, -1000.0f};
    std::vector<Vec3> angles;
    for (float x : values)
        for (float y : values)
            for (float z : {0.0f, -0.0f, 17.0f, -90.0f, 180.0f}) angles.push_back({x, y, z});
    for (Vec3 d : angles) {
        Quat q = Quat::euler(d);
        ASSERT_TRUE(sameBits(q, plainEuler(d))) << "euler " << toString(d) << ": " << toString(q)
                                                << " vs " << toString(plainEuler(d));
        // Both sides start from the same q, so a mismatch here can only come from the way back to
        // angles.
        ASSERT_TRUE(sameBits(q.eulerAngles(), plainEulerAngles(q)))
            << "eulerAngles of " << toString(q) << ": " << toString(q.eulerAngles()) << " vs "
            << toString(plainEulerAngles(q));
    }
}

}  // namespace
}  // namespace mb
