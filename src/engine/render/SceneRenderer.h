#pragma once
// The 3D renderer: draws every active, enabled camera of the world in depth order into its viewport
// rectangle, with the sun, ambient light, fog, shadows (on the quality levels that have them),
// anti-aliasing and the particle billboards, then the flat minimap over them (MinimapRenderer). The
// meshes go in instanced runs (DrawBatches): a frame of the city takes a few dozen draw calls. The
// view may be drawn at less than the window's size (the render scale) and stretched over it,
// smoothly; the minimap and the UI drawn afterwards keep the full size. Needs a current GL ES 3.0
// context.

#include <string>
#include <vector>

#include "engine/render/DrawBatches.h"
#include "engine/render/Gl.h"
#include "engine/render/LitShader.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScreenTint.h"

namespace mb {

class World;

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;
    std::size_t particles = 0;
    int viewWidth = 0, viewHeight = 0;  // the pixels the 3D view was drawn at
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shader the lowest quality level draws with; false with the reason when the context
    // can't run it. The others are built when first needed.
    bool init(std::string& error);
    // Builds, before the first frame, the shaders that the quality level draws with.
    void prepare(int qualityLevel);
    // Draws the world's cameras into the default framebuffer of the given size (pixels), at the
    // graphics setting's render scale. `tint` is what the UI's full-screen layers do to the view
    // (a view they hide is not drawn). The particles advance by `dt` seconds.
    void render(World& world, int width, int height, float dt, const ScreenTint& tint = {});
    // The time of the last frame, start to start, for the "auto" render scale. Without any, "auto"
    // draws at the full size.
    void addFrameTime(double ms) { autoScale_.addFrame(ms); }
    const FrameStats& stats() const { return stats_; }

private:
    float renderScale(World& world) const;
    void ensureTargets(int width, int height, int samples, bool scaled);
    void ensureShadowMap(int size);
    Mat4 shadowMatrix(const RenderScene& scene, const CameraView& view, const QualitySettings& q) const;
    void renderShadows(const RenderScene& scene, const Mat4& lightMatrix, int size, Vec3 eye);
    void renderCamera(const RenderScene& scene, const CameraView& view, int width, int height,
                      const QualitySettings& q, const Mat4& lightMatrix, bool shadows, const ScreenTint& tint);
    void drawRuns(const DrawBatches& batches, bool depthOnly, GLint twoSided);
    void tintMinimap(World& world, int width, int height, const ScreenTint& tint);
    void releaseTargets();
    void release();
    bool ensureDepthProgram();
    LitShader* ensureLitShader(Lighting lighting);

    LitShader lit_[3];  // by Lighting
    GLuint depthProgram_ = 0;
    std::string programError_;  // why a shader built late did not build (nothing of it is drawn)
    GLint depthLight_ = -1;
    GLuint tintProgram_ = 0;
    GLint tintColor_ = -1;

    MeshCache meshes_;
    GLuint instanceVao_ = 0, instanceBuffer_ = 0;
    DrawBatches batches_;
    std::vector<std::uint32_t> visible_;

    // The view's own targets: multisampled (when anti-aliasing is on), and single-sampled at the
    // view's size (the resolve of the multisampled one, or what a scaled view draws into), which is
    // stretched over the window.
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, viewFbo_ = 0, viewColor_ = 0, viewDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = 0;
    bool targetScaled_ = false;

    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;

    ParticleSimulation particles_;
    ParticleRenderer particleRenderer_;
    MinimapRenderer minimap_;
    AutoRenderScale autoScale_;
    FrameStats stats_;
    int maxSamples_ = 0;
    bool ready_ = false;
};

}  // namespace mb
