/*
 * Uploads a primitive's mesh the first time its key is asked for and returns the stored buffers
 * after that. Map nodes do not move, so a returned reference holds until `release`, which the
 * destructor also calls: the GL context must still be current then.
 */
#include "engine/render/MeshCache.h"

namespace mb {

const MeshCache::Mesh& MeshCache::get(const MeshKey& key) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    // Sizes come back from the key's centimetres (183 gives 1.83), so the mesh depends on the key
    // and not on which item asked first.
    Vec3 size = primitiveNeedsSize(key.shape) ? Vec3{static_cast<float>(key.sizeCm[0]) * 0.01f,
                                                     static_cast<float>(key.sizeCm[1]) * 0.01f,
                                                     static_cast<float>(key.sizeCm[2]) * 0.01f}
                                              : Vec3::one();
    MeshData data = buildPrimitive(key.shape, size, key.cells, key.coarse);
    Mesh m;
    glGenBuffers(1, &m.vertices);
    // This binding stays changed after a miss but not after a hit, so callers cannot rely on it.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_COPY_WRITE_BUFFER, m.indices);  // not the element binding, which belongs to a vertex array
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return meshes_.emplace(key, m).first->second;
}

void MeshCache::release() {
    for (auto& [key, m] : meshes_) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    meshes_.clear();
}

}  // namespace mb
