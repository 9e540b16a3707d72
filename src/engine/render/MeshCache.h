#pragma once
// The GPU meshes of the primitive shapes, built on first use and kept by mesh key (shape, size where
// it matters, cut faces). Needs a current GL ES 3.0 context.

#include <map>

#include "engine/render/DrawBatches.h"
#include "engine/render/Gl.h"

namespace mb {

class MeshCache {
public:
    struct Mesh {
        GLuint vertices = 0, indices = 0;  // MeshVertex array, 16-bit triangle indices
        GLsizei count = 0;
    };

    MeshCache() = default;
    ~MeshCache() { release(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const Mesh& get(const MeshKey& key);
    void release();

private:
    std::map<MeshKey, Mesh> meshes_;
};

}  // namespace mb
