#pragma once
// Draws the particles of the simulation as camera-facing billboards: soft round spots, the
// alpha-blended looks first, then the additive ones (sparks) that glow over what is behind them.
// Two draw calls at most. Needs a current GL ES 3.0 context.

#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/Mat4.h"
#include "engine/render/Particles.h"
#include "engine/render/ScreenTint.h"

namespace mb {

class ParticleRenderer {
public:
    static constexpr std::size_t kMaxQuads = 16000;  // in one draw

    ParticleRenderer() = default;
    ~ParticleRenderer() { release(); }
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // The buffers; the shader is built when particles are first drawn.
    void init();
    // Returns the draw calls made; `error` says why nothing could be drawn.
    int draw(const ParticleSimulation& particles, Vec3 right, Vec3 up, const Mat4& viewProj, const ScreenTint& tint,
             std::string& error);
    void release();

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint viewProj_ = -1, tintScale_ = -1, tintOffset_ = -1;
    std::vector<float> vertices_;
};

}  // namespace mb
