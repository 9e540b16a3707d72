// The renderer's matrices in the left-handed world: what is right, up and ahead of a camera lands
// right, up and in front on the screen.
#include <gtest/gtest.h>

#include "engine/render/Mat4.h"

namespace mb {
namespace {

TEST(Projection, LeftHandedCameraSeesAlongPlusZ) {
    Mat4 vp = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 100) * Mat4::view({0, 0, 0}, Quat::identity());
    Projected ahead = project(vp, {0, 0, 10});
    EXPECT_TRUE(ahead.inFront());
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_GT(project(vp, {1, 0, 10}).x, 0.5f);  // right is right
    EXPECT_GT(project(vp, {0, 1, 10}).y, 0.5f);  // up is up
    EXPECT_FALSE(project(vp, {0, 0, -10}).inFront());
    // Depth runs from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(project(vp, {0, 0, 0.3f}).depth, -1.0f, 1e-4f);
    EXPECT_NEAR(project(vp, {0, 0, 100}).depth, 1.0f, 1e-4f);
}

TEST(Projection, TurnedAndMovedCamera) {
    // A camera at x = 10 turned 90 degrees (its forward is +x) sees the point 5 m further on in the
    // middle, and a point at larger z (to its left) on the left.
    Quat turn = Quat::euler(0, 90, 0);
    Mat4 vp = Mat4::perspective(60, 1.0f, 0.3f, 100) * Mat4::view({10, 0, 0}, turn);
    Projected p = project(vp, {15, 0, 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_LT(project(vp, {15, 0, 2}).x, 0.5f);
    // A camera pitched down by 30 degrees sees the ground point ahead and below in the middle.
    Quat pitch = Quat::euler(30, 0, 0);
    Mat4 down = Mat4::perspective(60, 1.0f, 0.3f, 100) * Mat4::view({0, 10, 0}, pitch);
    Projected g = project(down, {0, 0, 10.0f / std::tan(30.0f * kDegToRad)});
    EXPECT_NEAR(g.x, 0.5f, 1e-4f);
    EXPECT_NEAR(g.y, 0.5f, 1e-4f);
}

TEST(Projection, OrthographicTopDown) {
    Quat down = Quat::euler(90, 0, 0);  // looking straight down, the top of the view towards +z
    Mat4 vp = Mat4::orthographic(20, 20, 1, 100) * Mat4::view({0, 50, 0}, down);
    EXPECT_NEAR(project(vp, {0, 0, 10}).y, 0.75f, 1e-4f);
    EXPECT_NEAR(project(vp, {10, 0, 0}).x, 0.75f, 1e-4f);
}

TEST(Matrices, TrsMatchesTheTransformOrder) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 1});
    Vec3 p = m.transformPoint({1, 0, 0});  // scaled to 2, turned to -z, moved
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

TEST(Matrices, NormalsStayPerpendicularUnderUnevenScale) {
    // A slope of a box squashed to half its height: the face normal (0, 1, 1) must become (0, 2, 1).
    Mat4 m = Mat4::scaling({1, 0.5f, 1});
    Mat3 n = normalMatrix(m);
    Vec3 in{0, 1, 1};
    Vec3 out{n.m[0] * in.x + n.m[3] * in.y + n.m[6] * in.z, n.m[1] * in.x + n.m[4] * in.y + n.m[7] * in.z,
             n.m[2] * in.x + n.m[5] * in.y + n.m[8] * in.z};
    Vec3 along = m.transformDirection({0, 1, -1});  // a direction in that face
    EXPECT_NEAR(dot(out, along), 0.0f, 1e-5f);
    EXPECT_GT(out.y, out.z);
}

}  // namespace
}  // namespace mb
