// The primitive meshes: closed shapes wound the way the renderer culls, normals pointing out,
// and the size the renderers ask for.
#include <gtest/gtest.h>

#include "engine/render/MeshData.h"

namespace mb {
namespace {

struct ShapeCase {
    Primitive shape;
    const char* name;
    Vec3 size;
    Vec3 expectedMin, expectedMax;
    MeshCells cells{};
};

const ShapeCase kShapes[] = {
    {Primitive::Box, "box", {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Cylinder, "cylinder", {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Sphere, "sphere", {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Wedge, "wedge", {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Plane, "plane", {1, 1, 1}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    // The capsule is built at its size: radius from the thinner side, the full height end to end.
    {Primitive::Capsule, "capsule", {0.6f, 2.0f, 0.8f}, {-0.3f, -1.0f, -0.3f}, {0.3f, 1.0f, 0.3f}},
    // Large faces cut into cells: the same shape.
    {Primitive::Box, "cut box", {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {3, 1, 5}},
    {Primitive::Plane, "cut plane", {1, 1, 1}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {4, 1, 2}},
};

TEST(PrimitiveMesh, FitsItsBox) {
    for (const ShapeCase& c : kShapes) {
        MeshData m = buildPrimitive(c.shape, c.size, c.cells);
        ASSERT_FALSE(m.indices.empty()) << c.name;
        for (auto [got, want] : {std::pair{m.boundsMin, c.expectedMin}, std::pair{m.boundsMax, c.expectedMax}}) {
            EXPECT_NEAR(got.x, want.x, 1e-3f) << c.name;
            EXPECT_NEAR(got.y, want.y, 1e-3f) << c.name;
            EXPECT_NEAR(got.z, want.z, 1e-3f) << c.name;
        }
    }
}

// Every shape is convex, so a triangle's outside is the side away from the centre. The renderer
// keeps triangles whose cross(b - a, c - a) points into the shape; normals point out.
TEST(PrimitiveMesh, TrianglesAreWoundInwardsAndNormalsPointOut) {
    for (const ShapeCase& c : kShapes) {
        if (c.shape == Primitive::Plane) continue;
        MeshData m = buildPrimitive(c.shape, c.size, c.cells);
        Vec3 centre;  // the mean of the corners lies inside a convex shape
        for (const MeshVertex& v : m.vertices) centre += v.position / static_cast<float>(m.vertices.size());
        int wrong = 0, degenerate = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            Vec3 n = cross(b.position - a.position, d.position - a.position);
            if (n.length() < 1e-7f) {
                ++degenerate;  // the poles of round shapes
                continue;
            }
            Vec3 out = (a.position + b.position + d.position) / 3.0f - centre;
            if (dot(n, out) >= 0.0f) ++wrong;
            if (dot(a.normal, a.position - centre) < -1e-4f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_LT(degenerate * 3, static_cast<int>(m.indices.size())) << c.name;
    }
}

TEST(PrimitiveMesh, ThePlaneFacesUp) {
    MeshData m = buildPrimitive(Primitive::Plane);
    for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    const MeshVertex& a = m.vertices[m.indices[0]];
    Vec3 n = cross(m.vertices[m.indices[1]].position - a.position, m.vertices[m.indices[2]].position - a.position);
    EXPECT_LT(n.y, 0.0f);  // seen from above it is a front face
}

// A cut face covers what the whole face covered, once: the cut box's faces add up to the box's
// surface, each face in as many cells as asked for along its two edges.
TEST(PrimitiveMesh, CutFacesCoverTheSameSurface) {
    auto area = [](const MeshData& m) {
        float a = 0.0f;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 p = m.vertices[m.indices[i]].position;
            a += 0.5f * cross(m.vertices[m.indices[i + 1]].position - p, m.vertices[m.indices[i + 2]].position - p).length();
        }
        return a;
    };
    MeshData whole = buildPrimitive(Primitive::Box);
    MeshData cut = buildPrimitive(Primitive::Box, Vec3::one(), {3, 2, 5});
    EXPECT_NEAR(area(cut), area(whole), 1e-4f);
    // x faces 2 x 5, y faces 3 x 5, z faces 3 x 2 cells; two triangles a cell.
    EXPECT_EQ(cut.indices.size(), static_cast<std::size_t>(2 * (10 + 15 + 6) * 2 * 3));
    // Asking for more than the most cells gives the most.
    EXPECT_EQ(buildPrimitive(Primitive::Plane, Vec3::one(), {1000, 1, 1}).indices.size(),
              static_cast<std::size_t>(kMaxCells * 2 * 3));
}

TEST(PrimitiveMesh, TheWedgeRisesTowardsForward) {
    MeshData m = buildPrimitive(Primitive::Wedge);
    for (const MeshVertex& v : m.vertices) {
        if (v.position.y > 0.4f) {
            EXPECT_GT(v.position.z, 0.4f);  // the top edge is at the back (+z)
        }
    }
}

}  // namespace
}  // namespace mb
