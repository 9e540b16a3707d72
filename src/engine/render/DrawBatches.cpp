/*
 * Turns the visible items into per-instance data and the runs that draw it. `build` gives each
 * item a mesh key and its squared distance from the eye, splits opaque from translucent and sorts
 * the two lists by different rules. `addRuns` then walks each list in order, appending one
 * instance per item and opening a new run where the state changes. The vectors are members that
 * each `build` clears and refills, so earlier runs and instances do not outlive the next call.
 */
#include "engine/render/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace mb {

namespace {

// Equality and order both go through this one tuple, so they cannot disagree. A field left out of
// it would let two different meshes share a run and a slot in the mesh cache.
auto tied(const MeshKey& k) {
    return std::tie(k.shape, k.sizeCm[0], k.sizeCm[1], k.sizeCm[2], k.cells.x, k.cells.y, k.cells.z, k.coarse);
}

float columnLength(const Mat4& m, int col) {
    return std::sqrt(m.m[col * 4] * m.m[col * 4] + m.m[col * 4 + 1] * m.m[col * 4 + 1] +
                     m.m[col * 4 + 2] * m.m[col * 4 + 2]);
}

// Rounds up, so a cell stays within kFaceCellMetres until the cap is reached: 60 m gives ceil(2.4)
// = 3 cells, and a zero length still gives 1.
int cellsFor(float metres) {
    return std::clamp(static_cast<int>(std::ceil(metres / kFaceCellMetres)), 1, kMaxCells);
}

}  // namespace

bool MeshKey::operator==(const MeshKey& o) const { return tied(*this) == tied(o); }
bool MeshKey::operator<(const MeshKey& o) const { return tied(*this) < tied(o); }

MeshKey meshKey(const DrawItem& item, bool cutFaces, Vec3 eye, bool allowCoarse) {
    MeshKey k;
    k.shape = item.shape;
    if (allowCoarse && primitiveIsRound(item.shape)) {
        // The radius round the axis: half the smaller of the x and z widths (a capsule's mesh has
        // them at its size, the others take them from the model matrix).
        const bool sized = primitiveNeedsSize(item.shape);
        const float radius = 0.5f * std::min(columnLength(item.model, 0) * (sized ? item.size.x : 1.0f),
                                             columnLength(item.model, 2) * (sized ? item.size.z : 1.0f));
        // From its nearest end: a tall column or a long pipe is near where its end is.
        const float far = kCoarseDistanceRatio * radius + item.radius;
        // Squared on both sides to spare a root. With a radius round of 0.5 and an item.radius of
        // 2, the shape turns coarse beyond 80 * 0.5 + 2 = 42 m.
        k.coarse = (item.centre - eye).lengthSquared() > far * far;
    }
    if (primitiveNeedsSize(item.shape)) {
        // Whole centimetres compare exactly, so capsules 1.234 and 1.23 high both get 123 and
        // share a mesh.
        auto cm = [](float f) { return static_cast<int>(std::lround(f * 100.0f)); };
        k.sizeCm[0] = cm(item.size.x);
        k.sizeCm[1] = cm(item.size.y);
        k.sizeCm[2] = cm(item.size.z);
    } else if (cutFaces && (item.shape == Primitive::Box || item.shape == Primitive::Plane)) {
        // The unit mesh is scaled by the model matrix: its columns are the world lengths of its edges.
        k.cells = {cellsFor(columnLength(item.model, 0)), cellsFor(columnLength(item.model, 1)),
                   cellsFor(columnLength(item.model, 2))};
    }
    return k;
}

void DrawBatches::build(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& visible, Vec3 eye,
                        bool cutFaces) {
    opaque_.clear();
    translucent_.clear();
    for (std::uint32_t i : visible) {
        const DrawItem& d = items[i];
        Entry e{i, meshKey(d, cutFaces, eye, true), (d.centre - eye).lengthSquared()};
        (d.color.a < 0.999f ? translucent_ : opaque_).push_back(e);
    }
    // Mirroring is part of the sort because it also breaks a run; sorted by mesh and distance
    // alone, mirrored and plain items would alternate and split into many short runs.
    auto runKey = [&](const Entry& e) { return std::tuple(tied(e.mesh), items[e.item].mirrored); };
    std::sort(opaque_.begin(), opaque_.end(), [&](const Entry& a, const Entry& b) {
        auto ka = runKey(a), kb = runKey(b);
        if (ka != kb) return ka < kb;
        return a.distance2 < b.distance2;
    });
    // Distance alone decides here, so one mesh may come back in several runs. The stable sort
    // leaves items at equal distance in the order of `visible`.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const Entry& a, const Entry& b) { return a.distance2 > b.distance2; });
    runs_.clear();
    instances_.clear();
    addRuns(items, opaque_, false);
    addRuns(items, translucent_, true);
}

void DrawBatches::addRuns(const std::vector<DrawItem>& items, const std::vector<Entry>& entries, bool translucent) {
    for (const Entry& e : entries) {
        const DrawItem& d = items[e.item];
        // The empty test must come first, as back() needs an element. twoSided needs no test of
        // its own: it follows from the shape, which is in the mesh key.
        if (runs_.empty() || runs_.back().translucent != translucent || !(runs_.back().mesh == e.mesh) ||
            runs_.back().mirrored != d.mirrored) {
            DrawRun r;
            r.mesh = e.mesh;
            // Taken before this item's instance is appended, so it is that instance's index. Items
            // A, A, B give the runs (first 0, count 2) and (first 2, count 1).
            r.first = instances_.size();
            r.translucent = translucent;
            r.twoSided = d.shape == Primitive::Plane;
            r.mirrored = d.mirrored;
            runs_.push_back(r);
        }
        ++runs_.back().count;
        Instance& in = instances_.emplace_back();
        std::copy(std::begin(d.model.m), std::end(d.model.m), in.model);
        Mat3 n = normalMatrix(d.model);
        std::copy(std::begin(n.m), std::end(n.m), in.normal);
        in.color[0] = d.color.r;
        in.color[1] = d.color.g;
        in.color[2] = d.color.b;
        in.color[3] = d.color.a;
        in.emission[0] = d.emission.r;
        in.emission[1] = d.emission.g;
        in.emission[2] = d.emission.b;
    }
}

}  // namespace mb
