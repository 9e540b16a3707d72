#pragma once
// 4x4 matrices for the renderer, column-major as GL takes them. The world is left-handed
// (+x right, +y up, +z forward) and so is view space: a camera looks along its +z.

#include "platform/Math.h"

namespace mb {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(const Quat& q);
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    // Vertical field of view in degrees; depth from `nearClip` (-1) to `farClip` (+1).
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // Half extents of the view volume.
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
    // The view matrix of an eye at `position` turned by `rotation` (inverse of its pose).
    static Mat4 view(Vec3 position, const Quat& rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
};

// The inverse transpose of the upper 3x3 (for normals), column-major in 9 floats.
struct Mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
Mat3 normalMatrix(const Mat4& model);

// Where a world point lands on a viewport: x, y in 0..1 from the bottom left, depth -1..1; `w` is
// the clip w (positive in front of the camera).
struct Projected {
    float x = 0, y = 0, depth = 0, w = 0;
    bool inFront() const { return w > 0; }
};
Projected project(const Mat4& viewProjection, Vec3 world);

}  // namespace mb
