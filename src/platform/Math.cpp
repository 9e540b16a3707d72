#include "platform/Math.h"

#include <algorithm>
#include <cstdio>

namespace mb {

Vec3 Vec3::normalized() const {
    float len = length();
    if (len < 1e-12f) return zero();
    return *this / len;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// The sine and cosine of half an angle in degrees; an angle of 0 needs no trigonometry
// (sin(±0) is ±0 and cos(±0) is 1, exactly).
struct HalfTurn {
    float s, c;
};
HalfTurn halfTurn(float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    if (half == 0.0f) return {half, 1.0f};
    return {std::sin(half), std::cos(half)};
}

// asin and atan2 where the answer is known without them, to the bit.
float asinOf(float v) { return v == 0.0f ? v : std::asin(v); }
float atan2Of(float y, float x) { return (y == 0.0f && x > 0.0f) ? y : std::atan2(y, x); }

}  // namespace

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz, each a turn about its unit axis.
    HalfTurn y = halfTurn(d.y), x = halfTurn(d.x), z = halfTurn(d.z);
    Quat qy{0.0f * y.s, y.s, 0.0f * y.s, y.c};
    Quat qx{x.s, 0.0f * x.s, 0.0f * x.s, x.c};
    Quat qz{0.0f * z.s, 0.0f * z.s, z.s, z.c};
    return qy * qx * qz;
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) {
        // Looking straight along `up`: any right will do; pick one that keeps the result stable.
        r = cross(Vec3::forward(), f);
        if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

static float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ex = asinOf(sinX);
        ey = atan2Of(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = atan2Of(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        ex = std::copysign(kPi / 2.0f, sinX);
        ez = 0.0f;
        ey = atan2Of(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return identity();
    return {x / len, y / len, z / len, w / len};
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quat c = b;
    if (d < 0.0f) { d = -d; c = {-b.x, -b.y, -b.z, -b.w}; }
    if (d > 0.9995f) {
        Quat r{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t,
               a.w + (c.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb};
}

std::string toString(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

std::string toString(const Quat& q) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
    return buf;
}

std::string toString(const Color& c) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace mb
