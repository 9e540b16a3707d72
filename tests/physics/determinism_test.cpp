// The same scenario run twice gives the same positions, to the bit.

#include <cstring>
#include <memory>

#include "PhysicsFixture.h"
#include "scenario/BodyControls.h"

namespace mb::test {
namespace {

// A busy little world: a pile of crates, a ramp, zones, a car that drives and steers into the
// pile, a walker that walks and turns. Returns every object's pose after `n` steps.
class Busy : public PhysicsTest {
public:
    std::vector<float> run(int n) {
        ground();
        GameObject& ramp = object("ramp", {6, 0.5f, 10});
        ramp.transform().setRotation(Quat::euler(-15, 0, 0));
        addBox(ramp, {4, 1, 8});
        for (int i = 0; i < 40; ++i) {
            float x = static_cast<float>(i % 4) * 1.05f - 1.5f;
            float y = 0.5f + static_cast<float>(i / 8) * 1.02f;
            float z = 12.0f + static_cast<float>((i / 4) % 2) * 1.05f;
            crate("crate" + std::to_string(i), {x, y, z}, {1, 1, 1}, 5.0f);
        }
        for (int i = 0; i < 5; ++i) zone("zone" + std::to_string(i), {static_cast<float>(i) * 4 - 8, 1, 6});
        Vehicle car = vehicle({0, 0, 0});
        setVehicleDriver(*car.root, car.root);
        setVehicleInput(*car.root, 1, 0, 0.2f);
        CharacterMotor& robot = walker({-6, 0, 0});
        setCharacterInput(robot.gameObject(), 1, 0, 0.3f, false);
        for (int i = 0; i < n; ++i) {
            if (i == 300) setVehicleInput(*car.root, 0.5f, 0, -0.5f);
            if (i == 500) setCharacterInput(robot.gameObject(), 1, 0.5f, -0.2f, true);
            steps(1);
        }
        std::vector<float> out;
        world.forEachObject([&](GameObject& o) {
            Vec3 p = o.transform().position();
            Quat q = o.transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        });
        return out;
    }
    void TestBody() override {}
};

TEST(Determinism, SameScenarioTwiceGivesIdenticalPositions) {
    auto first = std::make_unique<Busy>();
    std::vector<float> a = first->run(1000);
    // The second world lives beside the first: other addresses, other handle slots.
    std::vector<char> spacer(12345);
    auto second = std::make_unique<Busy>();
    std::vector<float> b = second->run(1000);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And the scenario did move things.
    Busy still;
    std::vector<float> c = still.run(0);
    EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace mb::test
