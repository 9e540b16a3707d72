// How the items a camera sees become instanced runs: opaque ones grouped by mesh and front to back,
// translucent ones back to front after them, each run one mesh; large faces cut for lighting per vertex.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/DrawBatches.h"

namespace mb {
namespace {

DrawItem item(Primitive shape, Vec3 at, float alpha = 1.0f, Vec3 size = Vec3::one()) {
    DrawItem d;
    d.shape = shape;
    d.size = size;
    d.model = Mat4::translation(at) * Mat4::scaling(size);
    d.centre = at;
    d.color = {0.5f, 0.5f, 0.5f, alpha};
    return d;
}

std::vector<std::uint32_t> all(const std::vector<DrawItem>& items) {
    std::vector<std::uint32_t> v(items.size());
    std::iota(v.begin(), v.end(), 0u);
    return v;
}

// The x of each instance's position, run by run.
std::vector<std::vector<float>> runPositions(const DrawBatches& b) {
    std::vector<std::vector<float>> out;
    for (const DrawRun& r : b.runs()) {
        out.emplace_back();
        for (std::size_t i = r.first; i < r.first + r.count; ++i) out.back().push_back(b.instances()[i].model[12]);
    }
    return out;
}

TEST(DrawBatches, OpaqueByMeshFrontToBackThenTranslucentBackToFront) {
    const std::vector<DrawItem> items = {
        item(Primitive::Box, {30, 0, 0}),          item(Primitive::Cylinder, {20, 0, 0}),
        item(Primitive::Box, {10, 0, 0}),          item(Primitive::Box, {5, 0, 0}, 0.5f),
        item(Primitive::Box, {40, 0, 0}, 0.5f),    item(Primitive::Sphere, {25, 0, 0}, 0.5f),
        item(Primitive::Box, {15, 0, 0}, 0.5f),    item(Primitive::Cylinder, {2, 0, 0}),
    };
    DrawBatches b;
    b.build(items, all(items), Vec3{}, false);
    const std::vector<std::vector<float>> expected = {
        {10, 30},     // opaque boxes, nearest first
        {2, 20},      // opaque cylinders
        {40},         // translucent, farthest first: a box,
        {25},         // a sphere between,
        {15, 5},      // and two boxes in a row share a run
    };
    EXPECT_EQ(runPositions(b), expected);
    ASSERT_EQ(b.runs().size(), 5u);
    EXPECT_FALSE(b.runs()[1].translucent);
    EXPECT_TRUE(b.runs()[2].translucent);
}

TEST(DrawBatches, OnlyTheListedItemsAndMirroredOrTwoSidedOnesInRunsOfTheirOwn) {
    std::vector<DrawItem> items = {item(Primitive::Box, {1, 0, 0}), item(Primitive::Box, {2, 0, 0}),
                                   item(Primitive::Box, {3, 0, 0}), item(Primitive::Plane, {4, 0, 0})};
    items[1].mirrored = true;
    DrawBatches b;
    b.build(items, {1, 2, 3}, Vec3{}, false);  // the first one is culled
    ASSERT_EQ(b.runs().size(), 3u);
    EXPECT_EQ(b.instances().size(), 3u);
    int mirrored = 0, twoSided = 0;
    for (const DrawRun& r : b.runs()) {
        EXPECT_EQ(r.count, 1u);
        mirrored += r.mirrored;
        twoSided += r.twoSided;
    }
    EXPECT_EQ(mirrored, 1);
    EXPECT_EQ(twoSided, 1);
}

TEST(DrawBatches, LargeFlatFacesAreCutOnlyWhenAskedFor) {
    const DrawItem road = item(Primitive::Box, {}, 1.0f, {300, 0.1f, 12});
    const DrawItem ground = item(Primitive::Plane, {}, 1.0f, {400, 1, 400});
    const DrawItem crate = item(Primitive::Box, {}, 1.0f, {2, 2, 2});
    const DrawItem tank = item(Primitive::Cylinder, {}, 1.0f, {30, 30, 30});
    EXPECT_EQ(meshKey(road, true).cells.x, 12);
    EXPECT_EQ(meshKey(road, true).cells.y, 1);
    EXPECT_EQ(meshKey(road, true).cells.z, 1);
    EXPECT_EQ(meshKey(ground, true).cells.x, 16);
    EXPECT_EQ(meshKey(ground, true).cells.z, 16);
    EXPECT_TRUE(meshKey(crate, true) == meshKey(crate, false));
    EXPECT_TRUE(meshKey(tank, true) == meshKey(tank, false));  // round shapes have vertices all round
    EXPECT_EQ(meshKey(road, false).cells.x, 1);
}

// Round shapes far off for their size go round in fewer pieces; boxes and near round shapes keep
// their mesh.
TEST(DrawBatches, RoundShapesFarOffForTheirSizeDrawCoarse) {
    DrawItem person = item(Primitive::Capsule, {0, 1, 19}, 1.0f, {0.5f, 1.8f, 0.5f});
    person.model = Mat4::translation(person.centre);  // built at its size
    person.radius = 0.9f;
    DrawItem wheel = item(Primitive::Cylinder, {0, 0, 27}, 1.0f, {0.7f, 0.3f, 0.7f});
    wheel.radius = 0.4f;
    DrawItem tank = item(Primitive::Sphere, {0, 0, 300}, 1.0f, {8, 8, 8});
    tank.radius = 4.0f;
    const DrawItem house = item(Primitive::Box, {0, 0, 500}, 1.0f, {1, 1, 1});
    const Vec3 eye{0, 1, 0};
    EXPECT_FALSE(meshKey(person, false, eye, true).coarse);  // 0.25 m round, 19 m off: 76 radii
    EXPECT_FALSE(meshKey(wheel, false, eye, true).coarse);   // 0.35 m round, 27 m off
    EXPECT_FALSE(meshKey(tank, false, eye, true).coarse);    // 4 m round, 300 m off
    EXPECT_FALSE(meshKey(house, false, eye, true).coarse);
    const Vec3 farEye{0, 1, -5};
    EXPECT_TRUE(meshKey(person, false, farEye, true).coarse);
    EXPECT_TRUE(meshKey(wheel, false, farEye, true).coarse);
    EXPECT_TRUE(meshKey(tank, false, {0, 0, -30}, true).coarse);
    EXPECT_FALSE(meshKey(house, false, {0, 0, -3000}, true).coarse);
    EXPECT_FALSE(meshKey(person, false, farEye, false).coarse);  // only where asked for
    DrawItem column = item(Primitive::Cylinder, {0, 40, 30}, 1.0f, {1, 80, 1});  // 40 m up to its middle
    column.radius = 40.0f;
    EXPECT_FALSE(meshKey(column, false, eye, true).coarse);  // its foot stands 30 m off
    for (Primitive p : {Primitive::Cylinder, Primitive::Sphere, Primitive::Capsule}) {
        const MeshData fine = buildPrimitive(p, {0.5f, 1.8f, 0.5f}), coarse = buildPrimitive(p, {0.5f, 1.8f, 0.5f}, {}, true);
        EXPECT_LT(coarse.indices.size() * 3, fine.indices.size() * 2) << static_cast<int>(p);
        EXPECT_NEAR(coarse.boundsMax.y, fine.boundsMax.y, 1e-4f) << static_cast<int>(p);  // the same height and width
        EXPECT_NEAR(coarse.boundsMax.x, fine.boundsMax.x, 1e-4f) << static_cast<int>(p);
    }
    // In a run of their own.
    DrawBatches b;
    const std::vector<DrawItem> crowd = {person, item(Primitive::Capsule, {0, 1, 60}, 1.0f, {0.5f, 1.8f, 0.5f})};
    std::vector<DrawItem> items = crowd;
    items[1].model = Mat4::translation(items[1].centre);
    b.build(items, all(items), eye, false);
    ASSERT_EQ(b.runs().size(), 2u);
    EXPECT_NE(b.runs()[0].mesh.coarse, b.runs()[1].mesh.coarse);
}

TEST(DrawBatches, CapsulesOfOtherSizesAreOtherMeshes) {
    DrawItem a = item(Primitive::Capsule, {}, 1.0f, {0.5f, 2, 0.5f});
    DrawItem b = item(Primitive::Capsule, {}, 1.0f, {0.5f, 1.8f, 0.5f});
    a.model = b.model = Mat4::identity();  // capsules are built at their size, not scaled
    EXPECT_FALSE(meshKey(a, false) == meshKey(b, false));
    EXPECT_TRUE(meshKey(a, false) == meshKey(a, true));
}

}  // namespace
}  // namespace mb
