#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

// Winding: GL's default front faces are counter-clockwise in window space (x right, y up), and
// our view space keeps the world's axes (x right, y up, z into the screen). A triangle a, b, c
// that faces the camera then has cross(b - a, c - a) pointing away from the camera: every
// triangle here is built with that cross product pointing into the shape.
struct Builder {
    MeshData mesh;

    std::uint16_t vertex(Vec3 p, Vec3 n) {
        mesh.vertices.push_back({p, n});
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    void tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // A flat convex polygon whose corners are listed so that cross(c1 - c0, c2 - c0) points out
    // of the shape; it is stored with the inward winding described above.
    void face(std::initializer_list<Vec3> corners) {
        std::vector<Vec3> c(corners);
        Vec3 n = cross(c[1] - c[0], c[2] - c[0]).normalized();
        std::uint16_t first = static_cast<std::uint16_t>(mesh.vertices.size());
        for (Vec3 p : c) vertex(p, n);
        for (std::size_t i = 1; i + 1 < c.size(); ++i)
            tri(first, static_cast<std::uint16_t>(first + i + 1), static_cast<std::uint16_t>(first + i));
    }
    // The same quad cut into a grid of cells, as many along each edge as `cells` gives for the
    // axis the edge runs along.
    void face(std::initializer_list<Vec3> corners, MeshCells cells) {
        std::vector<Vec3> c(corners);
        auto along = [&](Vec3 d) {
            d = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
            int n = d.x >= d.y && d.x >= d.z ? cells.x : d.y >= d.z ? cells.y : cells.z;
            return std::max(n, 1);
        };
        const Vec3 u = c[1] - c[0], v = c[3] - c[0];
        const int nu = along(u), nv = along(v);
        if (nu == 1 && nv == 1) {
            face(corners);
            return;
        }
        Vec3 n = cross(u, c[2] - c[0]).normalized();
        auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i)
                vertex(c[0] + u * (static_cast<float>(i) / static_cast<float>(nu)) +
                           v * (static_cast<float>(j) / static_cast<float>(nv)),
                       n);
        auto at = [&](int i, int j) { return static_cast<std::uint16_t>(first + j * (nu + 1) + i); };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                tri(at(i, j), at(i + 1, j + 1), at(i + 1, j));
                tri(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            }
    }
    MeshData finish() {
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        mesh.boundsMin = lo;
        mesh.boundsMax = hi;
        return std::move(mesh);
    }
};

MeshData box(MeshCells cells) {
    Builder b;
    const float h = 0.5f;
    // +x
    b.face({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, cells);
    // -x
    b.face({{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, cells);
    // +y
    b.face({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, cells);
    // -y
    b.face({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, cells);
    // +z
    b.face({{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, cells);
    // -z
    b.face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, cells);
    return b.finish();
}

MeshData plane(MeshCells cells) {
    Builder b;
    const float h = 0.5f;
    b.face({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, cells);
    return b.finish();
}

MeshData wedge() {
    Builder b;
    const float h = 0.5f;
    // bottom
    b.face({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}});
    // back wall at +z
    b.face({{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}});
    // slope from the front bottom edge (-z) up to the back top edge (+z)
    b.face({{-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}});
    // sides
    b.face({{h, -h, -h}, {h, h, h}, {h, -h, h}});
    b.face({{-h, -h, h}, {-h, h, h}, {-h, -h, -h}});
    return b.finish();
}

// Pieces round the axis of a round shape, and of a coarse one.
constexpr int kRoundSegments = 16, kCoarseSegments = 8;

MeshData cylinder(int n) {
    Builder b;
    const float r = 0.5f, h = 0.5f;
    auto ring = [&](int i) {
        float a = 2.0f * kPi * static_cast<float>(i) / n;
        return Vec3{std::cos(a), 0, std::sin(a)};
    };
    for (int i = 0; i < n; ++i) {
        Vec3 d0 = ring(i), d1 = ring(i + 1);
        auto a = b.vertex(d0 * r + Vec3{0, -h, 0}, d0);
        auto c = b.vertex(d0 * r + Vec3{0, h, 0}, d0);
        auto e = b.vertex(d1 * r + Vec3{0, h, 0}, d1);
        auto f = b.vertex(d1 * r + Vec3{0, -h, 0}, d1);
        b.tri(a, e, c);
        b.tri(a, f, e);
    }
    // caps
    auto top = b.vertex({0, h, 0}, {0, 1, 0});
    auto bottom = b.vertex({0, -h, 0}, {0, -1, 0});
    for (int i = 0; i < n; ++i) {
        Vec3 d0 = ring(i) * r, d1 = ring(i + 1) * r;
        auto t0 = b.vertex(d0 + Vec3{0, h, 0}, {0, 1, 0});
        auto t1 = b.vertex(d1 + Vec3{0, h, 0}, {0, 1, 0});
        b.tri(top, t0, t1);
        auto b0 = b.vertex(d0 + Vec3{0, -h, 0}, {0, -1, 0});
        auto b1 = b.vertex(d1 + Vec3{0, -h, 0}, {0, -1, 0});
        b.tri(bottom, b1, b0);
    }
    return b.finish();
}

// A sphere-like surface: rings from the bottom pole to the top one; `point(u, v)` gives the
// position and normal for longitude u (0..1) and latitude v (0 bottom .. 1 top).
template <class F>
MeshData latLong(int n, int rings, F point) {
    Builder b;
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i <= n; ++i) {
            auto [p, nrm] = point(static_cast<float>(i) / n, static_cast<float>(j) / rings);
            b.vertex(p, nrm);
        }
    auto idx = [&](int i, int j) { return static_cast<std::uint16_t>(j * (n + 1) + i); };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < n; ++i) {
            b.tri(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
            b.tri(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
        }
    return b.finish();
}

MeshData sphere(bool coarse) {
    return latLong(coarse ? kCoarseSegments : kRoundSegments, coarse ? 6 : 12, [](float u, float v) {
        float lon = 2.0f * kPi * u, lat = kPi * (v - 0.5f);
        Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        return std::pair{n * 0.5f, n};
    });
}

MeshData capsule(Vec3 size, bool coarse) {
    float r = 0.5f * std::min(size.x, size.z);
    float half = std::max(0.5f * size.y - r, 0.0f);  // half the straight part
    const int capRings = coarse ? 3 : 6;
    const int rings = 2 * capRings + 1;
    return latLong(coarse ? kCoarseSegments : kRoundSegments, rings, [=](float u, float v) {
        float lon = 2.0f * kPi * u;
        int j = static_cast<int>(std::lround(v * rings));
        // rings 0..capRings: bottom cap; capRings+1..rings: top cap
        float lat;
        float centre;
        if (j <= capRings) {
            lat = -0.5f * kPi + 0.5f * kPi * static_cast<float>(j) / capRings;
            centre = -half;
        } else {
            lat = 0.5f * kPi * static_cast<float>(j - capRings - 1) / capRings;
            centre = half;
        }
        Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        return std::pair{n * r + Vec3{0, centre, 0}, n};
    });
}

}  // namespace

bool primitiveNeedsSize(Primitive shape) { return shape == Primitive::Capsule; }

bool primitiveIsRound(Primitive shape) {
    return shape == Primitive::Cylinder || shape == Primitive::Sphere || shape == Primitive::Capsule;
}

MeshData buildPrimitive(Primitive shape, Vec3 size, MeshCells cells, bool coarse) {
    cells = {std::clamp(cells.x, 1, kMaxCells), std::clamp(cells.y, 1, kMaxCells), std::clamp(cells.z, 1, kMaxCells)};
    switch (shape) {
        case Primitive::Box: return box(cells);
        case Primitive::Cylinder: return cylinder(coarse ? kCoarseSegments : kRoundSegments);
        case Primitive::Sphere: return sphere(coarse);
        case Primitive::Capsule: return capsule(size, coarse);
        case Primitive::Plane: return plane(cells);
        case Primitive::Wedge: return wedge();
    }
    return box(cells);
}

}  // namespace mb
