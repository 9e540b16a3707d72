/*
 * Builds the renderer's matrices and applies them to points, directions and normals. The factories
 * start from the identity a Mat4 defaults to and overwrite just the elements they need. Vectors
 * are columns, so in a * b the right-hand matrix acts first: a world point goes through the view,
 * then the projection, and `project` takes that product to viewport coordinates.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace mb {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::rotation(const Quat& q) {
    // Columns are the images of the unit axes.
    Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    return r;
}

// The same as translation * rotation * scaling without the products: scaling the rotation's
// columns stretches along the object's own axes, before the turn.
Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r = rotation(q);
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float c = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0] = c / aspect;
    r.m[5] = c;
    // With n = 1 and f = 3 this is 2 and m[14] is -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives (6
    // - 3) / 3 = 1. n and f must differ.
    r.m[10] = (f + n) / (f - n);
    r.m[11] = 1.0f;
    r.m[14] = -2.0f * f * n / (f - n);
    // Clears the identity's 1, so that clip w is the view z alone.
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
    Mat4 r;
    r.m[0] = 1.0f / hw;
    r.m[5] = 1.0f / hh;
    r.m[10] = 2.0f / (f - n);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::view(Vec3 position, const Quat& rotation) {
    Quat inv = rotation.inverse();
    Mat4 r = Mat4::rotation(inv);
    // The inverse pose takes p to inv * (p - position), so the position has to be turned too
    // before it is negated.
    Vec3 t = inv * position;
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Drops w without dividing, which is right only while the last row is 0 0 0 1; a perspective
// matrix needs `project`.
Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

// w = 0 leaves the translation out; scale still applies, so the length may change.
Vec3 Mat4::transformDirection(Vec3 d) const {
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0.0f};
    return {r.x, r.y, r.z};
}

Mat3 normalMatrix(const Mat4& a) {
    // Inverse transpose of the 3x3 = cofactor matrix / determinant.
    auto e = [&](int r, int c) { return a.at(r, c); };
    // The cyclic order of the indices already holds each cofactor's sign. A scale of (2, 1, 1) has
    // c00 = 1 and det = 2, so normals shrink by 0.5 along x.
    float c00 = e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1);
    float c01 = e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2);
    float c02 = e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0);
    float c10 = e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2);
    float c11 = e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0);
    float c12 = e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1);
    float c20 = e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1);
    float c21 = e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2);
    float c22 = e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0);
    float det = e(0, 0) * c00 + e(0, 1) * c01 + e(0, 2) * c02;
    // A flattened matrix has no inverse; it gives an all-zero result instead of infinities.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    Mat3 r;
    // Element (row, col) of the inverse transpose is cofactor(row, col) / det; column-major.
    float cof[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[col * 3 + row] = cof[row][col] * inv;
    return r;
}

Projected project(const Mat4& vp, Vec3 world) {
    Vec4 c = vp * Vec4{world.x, world.y, world.z, 1.0f};
    Projected p;
    p.w = c.w;
    // On the camera's own plane x, y and depth stay 0. A point behind is still divided, by a
    // negative w, and lands mirrored, so check inFront().
    if (std::fabs(c.w) < 1e-9f) return p;
    p.x = (c.x / c.w) * 0.5f + 0.5f;
    p.y = (c.y / c.w) * 0.5f + 0.5f;
    p.depth = c.z / c.w;
    return p;
}

}  // namespace mb
