#pragma once
// The 3D renderer: draws every active, enabled camera of the world in depth order into its viewport
// rectangle, with the sun, ambient light, fog, shadows (on the quality levels that have them),
// anti-aliasing and the particle billboards, then the flat minimap over them (MinimapRenderer).
// Needs a current GL ES 3.0 context.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/Gl.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"

namespace mb {

class World;

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;
    std::size_t particles = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shader every quality level draws with; false with the reason when the context
    // can't run it. The others are built when first needed.
    bool init(std::string& error);
    // Builds, before the first frame, the shaders that the quality level draws with.
    void prepare(int qualityLevel);
    // Draws the world's cameras into the default framebuffer of the given size (pixels). The
    // particles advance by `dt` seconds.
    void render(World& world, int width, int height, float dt);
    const FrameStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    GpuMesh& mesh(const DrawItem& item);
    GpuMesh upload(const MeshData& data);
    void ensureTargets(int width, int height, int samples);
    void ensureShadowMap(int size);
    Mat4 shadowMatrix(const RenderScene& scene, const CameraView& view, const QualitySettings& q) const;
    void renderShadows(const RenderScene& scene, const Mat4& lightMatrix, int size);
    void renderCamera(const RenderScene& scene, const CameraView& view, int width, int height,
                      const QualitySettings& q, const Mat4& lightMatrix, bool shadows);
    void drawParticles(const CameraView& view, const Mat4& viewProj);
    void release();
    bool ensureDepthProgram();
    bool ensureParticleProgram();

    GLuint litProgram_ = 0, depthProgram_ = 0, particleProgram_ = 0;
    std::string programError_;  // why a shader built late did not build (nothing of it is drawn)
    struct LitUniforms {
        GLint model, viewProj, normalMatrix, lightMatrix, color, emission, toSun, sunColor, ambient,
            fogColor, fogRange, fogOn, eye, shadowMode, shadowMap, shadowTexel;
    } lit_{};
    GLint depthMvp_ = -1;
    GLint particleViewProj_ = -1;

    std::map<Primitive, GpuMesh> unitMeshes_;
    std::map<std::tuple<int, int, int>, GpuMesh> sizedMeshes_;

    // Multisampled scene target (when anti-aliasing is on) and its resolve target.
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = 0;

    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;

    GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    std::vector<float> particleVertices_;

    ParticleSimulation particles_;
    MinimapRenderer minimap_;
    FrameStats stats_;
    int maxSamples_ = 0;
};

}  // namespace mb
