#pragma once
// How a camera's visible items are drawn in few draw calls: instanced runs of one mesh each. The
// opaque items come first, grouped by mesh and front to back inside a group, so that the depth test
// turns away what stands behind before its pixels are shaded; the translucent ones follow, back to
// front as blending needs, a run being consecutive items of the same mesh. Pure CPU: the renderer
// uploads the instances and draws the runs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/RenderScene.h"

namespace mb {

// Which GPU mesh an item draws with: its shape, its size where the mesh depends on it (capsules),
// how its large faces are cut (for lighting per vertex), and whether a round shape goes round in
// fewer pieces because it stands far off for its size.
struct MeshKey {
    Primitive shape = Primitive::Box;
    int sizeCm[3] = {0, 0, 0};
    MeshCells cells;
    bool coarse = false;
    bool operator==(const MeshKey& o) const;
    bool operator<(const MeshKey& o) const;
};

// Large flat faces are cut into cells of about this many metres when `cutFaces` is set.
constexpr float kFaceCellMetres = 25.0f;
// A round shape whose nearest end is farther from the eye than this many times its radius round (some 8 pixels of
// radius at 1280 x 720 and the usual field of view, less at a lower render scale) draws coarse: its
// edge lies within half a pixel of the fine mesh's.
constexpr float kCoarseDistanceRatio = 80.0f;
MeshKey meshKey(const DrawItem& item, bool cutFaces, Vec3 eye = {}, bool allowCoarse = false);

// What a vertex shader takes per instance.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[3];
};

struct DrawRun {
    MeshKey mesh;
    std::size_t first = 0, count = 0;  // instances
    bool translucent = false;
    bool twoSided = false;  // planes: seen from both sides
    bool mirrored = false;  // the matrices flip handedness: the other winding faces front
};

class DrawBatches {
public:
    // The runs of the listed items (indices into `items`) seen from `eye` (round shapes far from it
    // coarse).
    void build(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& visible, Vec3 eye, bool cutFaces);
    const std::vector<DrawRun>& runs() const { return runs_; }
    const std::vector<Instance>& instances() const { return instances_; }

private:
    struct Entry {
        std::uint32_t item;
        MeshKey mesh;
        float distance2;
    };
    void addRuns(const std::vector<DrawItem>& items, const std::vector<Entry>& entries, bool translucent);

    std::vector<Entry> opaque_, translucent_;
    std::vector<DrawRun> runs_;
    std::vector<Instance> instances_;
};

}  // namespace mb
