/*
 * Draws particles as soft round discs that face the camera, four corners per particle, rebuilt on
 * the CPU for each draw. init must run once with a GL context before anything shows; the shader is
 * built later, by the first draw that has particles. A draw makes one pass for blended particles
 * and then one for additive ones, each with at most one draw call from the same refilled buffer.
 * Particles go out in emitter order and are not sorted by distance.
 */
#include "engine/render/ParticleRenderer.h"

#include <cstdint>

namespace mb {

namespace {

const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The corner runs from -1 to 1 on both axes, so r is 1 at the middle of a side and more towards
// the corners, which cuts the quad to a disc. It is solid up to 0.55 and fades out from there: at
// 0.775 half the alpha is left.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb * uTintScale + uTintOffset, a);
}
)";

// Four vertices of 9 floats: position 3, corner 2, colour 4. It must agree with the stride in init
// and with what draw appends.
constexpr std::size_t kFloatsPerQuad = 36;

}  // namespace

void ParticleRenderer::init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // The indices never change, so they are built once for the largest batch: quad 2 uses 8, 9, 10
    // and 8, 10, 11. They are 16 bits wide, so kMaxQuads may not pass 16384.
    std::vector<std::uint16_t> quads;
    quads.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        auto b = static_cast<std::uint16_t>(q * 4);
        quads.insert(quads.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                                   static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
    }
    // The vertex array records this binding, so it must be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(std::uint16_t)), quads.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void ParticleRenderer::release() {
    if (!vao_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
    // The zeros make a second release do nothing, and draw returns early until init has run again.
    vao_ = vbo_ = ibo_ = program_ = 0;
}

// right and up span each quad, so they should be the camera's axes at unit length; any other
// length would scale the particles.
int ParticleRenderer::draw(const ParticleSimulation& particles, Vec3 right, Vec3 up, const Mat4& viewProj,
                           const ScreenTint& tint, std::string& error) {
    if (particles.particleCount() == 0 || !vao_) return 0;
    if (!program_) {
        program_ = gl::buildProgram(kParticleVertex, kParticleFragment, error);
        // Nothing records the failure, so the next call with particles tries the build again.
        if (!program_) return 0;
        viewProj_ = glGetUniformLocation(program_, "uViewProj");
        tintScale_ = glGetUniformLocation(program_, "uTintScale");
        tintOffset_ = glGetUniformLocation(program_, "uTintOffset");
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(tintScale_, tint.scale.r, tint.scale.g, tint.scale.b);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and the uploads below write to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnable(GL_BLEND);
    // Particles do not write depth, or a near one would hide those drawn after it behind its faded
    // rim.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int calls = 0;
    for (int pass = 0; pass < 2; ++pass) {
        bool additive = pass == 1;
        vertices_.clear();
        for (const ParticleEmitter& e : particles.emitters()) {
            if (additiveLook(e.look) != additive) continue;
            for (const Particle& p : e.particles) {
                // The limit holds for each pass on its own, since the list is cleared between
                // them. Particles past it are not drawn.
                if (vertices_.size() / kFloatsPerQuad >= kMaxQuads) break;
                ParticleLook look = particleLook(e, p);
                float h = 0.5f * look.size;
                // The same pairs place the corners, scaled by half the size, and go to the shader
                // unscaled as the disc's coordinates.
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    Vec3 pos = p.position + right * (c[0] * h) + up * (c[1] * h);
                    vertices_.insert(vertices_.end(), {pos.x, pos.y, pos.z, c[0], c[1], look.color.r, look.color.g,
                                                       look.color.b, look.color.a});
                }
            }
        }
        if (vertices_.empty()) continue;
        // Over a tinted view a blended particle takes the whole tint; an added one only its scale.
        const Color offset = additive ? Color{0, 0, 0, 0} : tint.offset;
        glUniform3f(tintOffset_, offset.r, offset.g, offset.b);
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        // Each quad takes 6 indices: 3 particles make 108 floats and so 18 indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / kFloatsPerQuad * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        ++calls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace mb
