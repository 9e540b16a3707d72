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

TEST(DrawBatches, CapsulesOfOtherSizesAreOtherMeshes) {
    DrawItem a = item(Primitive::Capsule, {}, 1.0f, {0.5f, 2, 0.5f});
    DrawItem b = item(Primitive::Capsule, {}, 1.0f, {0.5f, 1.8f, 0.5f});
    a.model = b.model = Mat4::identity();  // capsules are built at their size, not scaled
    EXPECT_FALSE(meshKey(a, false) == meshKey(b, false));
    EXPECT_TRUE(meshKey(a, false) == meshKey(a, true));
}

}  // namespace
}  // namespace mb
