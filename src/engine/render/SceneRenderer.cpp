/*
 * Draws a whole frame: a shadow map from the sun, then each camera's meshes and particles into the
 * view, then the view onto the window with the minimap on top. render() runs these steps in order
 * and does nothing until init() has set `ready_`. The shadow pass and each camera share `visible_`
 * and `batches_` as scratch lists, each refilling them before drawRuns() sends them to GL. Shaders
 * beyond the basic one, the targets and the shadow map are made when first needed, and all of it
 * requires the same GL context to be current.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/ui/UiLayout.h"
#include "platform/Camera.h"
#include "platform/Minimap.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {

namespace {

// Uses the attribute slots of the lit shaders, so drawRuns() can feed both from one vertex array.
// A mat4 takes a slot per column: aModel fills 2 to 5.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLight;
void main() { gl_Position = uLight * aModel * vec4(aPosition, 1.0); }
)";

// Depth only: the shadow map has no colour to write.
const char* kDepthFragment = R"(
void main() {}
)";

// A flat colour over the scissored part of the screen, blended as premultiplied: what the UI's folded
// layers do to what the minimap draws after the view.
const char* kTintVertex = R"(
void main() { gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0); }
)";

const char* kTintFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Frustum planes (a, b, c, d with ax + by + cz + d >= 0 inside) of a view-projection matrix.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    // Inside the clip volume -w <= x <= w, so row 3 plus row 0 is the left plane and row 3 minus
    // row 0 the right; the same goes for y and z. The planes are not brought to unit length.
    return {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
}

bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 c, float radius) {
    for (const Vec4& p : planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The radius is scaled by the plane's length instead of dividing the plane by it. For
        // plane (0, 2, 0, 4), a sphere at y = -3 with radius 0.5 gives -2 < -1 and is out. A
        // sphere near a corner may pass though unseen, which costs a draw but loses nothing.
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * len) return false;
    }
    return true;
}

// No transpose: Mat4 stores its columns one after another, as GL expects.
void setMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// The instance attributes of the lit and depth shaders (see LitShader.h), 2 to 10.
constexpr GLuint kFirstInstanceAttribute = 2, kLastInstanceAttribute = 10;

}  // namespace

// Frees GL objects, so the context must still be current here unless release() has already run.
SceneRenderer::~SceneRenderer() { release(); }

bool SceneRenderer::init(std::string& error) {
    // The vertex-lit shader is built up front so that a device that can't compile it is reported
    // at set-up. The other lightings wait for ensureLitShader().
    if (!lit_[static_cast<int>(Lighting::Vertex)].build(Lighting::Vertex, error)) return false;
    // Set before the GL objects are made, so release() frees them even when the check at the end
    // fails.
    ready_ = true;

    glGenVertexArrays(1, &instanceVao_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(instanceVao_);
    for (GLuint a = 0; a <= kLastInstanceAttribute; ++a) glEnableVertexAttribArray(a);
    // A divisor of 1 steps these attributes once per instance instead of once per vertex. The
    // vertex array remembers this; drawRuns() sets just the pointers.
    for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    particleRenderer_.init();

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    std::string glError;
    if (gl::checkError("renderer set-up", glError)) {
        error = glError;
        return false;
    }
    return true;
}

// Builds a level's shaders ahead of time, so the first frame drawn at that level does not wait for
// the compiler. Failures are not returned: rendering asks for the same shaders again.
void SceneRenderer::prepare(int qualityLevel) {
    QualitySettings q = qualitySettings(qualityLevel);
    ensureLitShader(q.lighting);
    if (q.shadows) ensureDepthProgram();
}

// Null means the build failed; renderCamera() then leaves out the meshes but still draws the
// particles.
LitShader* SceneRenderer::ensureLitShader(Lighting lighting) {
    LitShader& s = lit_[static_cast<int>(lighting)];
    if (!s.program && !s.build(lighting, programError_)) return nullptr;
    return &s;
}

// A failed build leaves the program at 0, so the next call tries again.
bool SceneRenderer::ensureDepthProgram() {
    if (depthProgram_) return true;
    depthProgram_ = gl::buildProgram(kDepthVertex, kDepthFragment, programError_);
    if (depthProgram_) depthLight_ = glGetUniformLocation(depthProgram_, "uLight");
    return depthProgram_ != 0;
}

// GL ignores the name 0 when deleting, so targets that were not made need no test. The names must
// go back to 0 because render() picks its target by them.
void SceneRenderer::releaseTargets() {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    glDeleteFramebuffers(1, &viewFbo_);
    glDeleteRenderbuffers(1, &viewColor_);
    glDeleteRenderbuffers(1, &viewDepth_);
    msFbo_ = msColor_ = msDepth_ = viewFbo_ = viewColor_ = viewDepth_ = 0;
}

void SceneRenderer::release() {
    // Makes a second call do nothing, as when the destructor follows an explicit release.
    if (!ready_) return;
    ready_ = false;
    meshes_.release();
    releaseTargets();
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &instanceVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    particleRenderer_.release();
    for (LitShader& l : lit_) l.release();
    glDeleteProgram(depthProgram_);
    glDeleteProgram(tintProgram_);
    depthProgram_ = tintProgram_ = 0;
}

// Makes the framebuffers the view needs. With neither multisampling nor scaling there are none and
// the view goes straight to the window; multisampling adds `msFbo_` plus a colour-only `viewFbo_`
// to resolve into; scaling alone needs `viewFbo_` with its own depth.
void SceneRenderer::ensureTargets(int width, int height, int samples, bool scaled) {
    // Limited before the comparison: otherwise asking for 4 samples where 2 is the maximum would
    // rebuild the targets every frame.
    samples = std::min(samples, maxSamples_);
    if (width == targetWidth_ && height == targetHeight_ && samples == targetSamples_ && scaled == targetScaled_) return;
    releaseTargets();
    targetWidth_ = width;
    targetHeight_ = height;
    targetSamples_ = samples;
    targetScaled_ = scaled;
    auto storage = [&](GLuint& rb, int n, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (n > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    auto framebuffer = [](GLuint& fbo, GLuint color, GLuint depth) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    };
    if (samples > 1) {
        storage(msColor_, samples, GL_RGBA8);
        storage(msDepth_, samples, GL_DEPTH_COMPONENT24);
        framebuffer(msFbo_, msColor_, msDepth_);
    }
    // GL ES can't resolve samples and stretch in one blit, so multisampling goes through
    // `viewFbo_` on its way to the window.
    if (samples > 1 || scaled) {
        storage(viewColor_, 1, GL_RGBA8);
        if (samples <= 1) storage(viewDepth_, 1, GL_DEPTH_COMPONENT24);  // drawn into, not only resolved into
        framebuffer(viewFbo_, viewColor_, viewDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_) return;
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    shadowSize_ = size;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the result of comparing depths, not the depth itself. GL ES allows
    // linear filtering of a depth texture just in this mode, and it smooths the comparison between
    // texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so its colour output and reads are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Builds the sun's orthographic box around a point ahead of the view. It is `shadowRange` wide to
// each side, so a longer range covers more ground with coarser texels.
Mat4 SceneRenderer::shadowMatrix(const RenderScene& scene, const CameraView& view, const QualitySettings& q) const {
    Vec3 dir = scene.sun.direction;
    // With light falling almost straight down, the usual up is nearly parallel to it and would
    // give no sideways axis.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Quat rot = Quat::lookRotation(dir, up);
    float range = q.shadowRange;
    // The box is centred ahead of the camera, 24 m for a range of 40, so less of the map is spent
    // on what lies behind.
    Vec3 focus = view.position + (view.rotation * Vec3::forward()) * (range * 0.6f);
    // Snap the focus to whole shadow texels across the light so edges don't crawl as the view moves.
    float texel = 2.0f * range / static_cast<float>(std::max(q.shadowMapSize, 1));
    Vec3 local = rot.inverse() * focus;
    // Rounding is done in the light's own axes, where the texel grid lies. A range of 40 over 1024
    // texels gives steps of 0.078 m. The depth axis is left alone, since moving along the light
    // does not shift the edges.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    focus = rot * local;
    // The eye stands three ranges back and the box is six deep, so the focus is in the middle: at
    // a range of 40, casters up to about 120 m towards the sun still count.
    float reach = range * 3.0f;
    Vec3 eye = focus - dir * reach;
    return Mat4::orthographic(range, range, 0.1f, reach * 2.0f) * Mat4::view(eye, rot);
}

// Draws the runs with their instances; the program in use has its uniforms set. For the lit scene
// (not `depthOnly`, where every face counts and nothing blends) `twoSided` is the program's uniform
// for planes, if it has one.
void SceneRenderer::drawRuns(const DrawBatches& batches, bool depthOnly, GLint twoSided) {
    const std::vector<Instance>& instances = batches.instances();
    if (instances.empty()) return;
    glBindVertexArray(instanceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Giving the buffer a whole new store lets the driver keep the old one for draws still under
    // way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    bool blending = false;
    for (const DrawRun& r : batches.runs()) {
        const MeshCache::Mesh& m = meshes_.get(r.mesh);
        // glVertexAttribPointer records the array buffer bound at that moment, so the mesh's
        // buffer must be bound for slots 0 and 1 and the instance buffer again for the rest.
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL ES 3.0 has no first-instance argument, so the pointers themselves start at the run's
        // first instance.
        const std::size_t base = r.first * sizeof(Instance);
        const GLsizei stride = sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, color)));
        glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, emission)));
        // Planes are seen from both sides; mirrored objects wind the other way. Into the shadow map
        // too, only the faces towards the light: of a closed shape they are the nearest to it anyway.
        if (r.twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        // A mirrored matrix turns the triangles' winding round; without the switch, culling would
        // remove the faces towards the viewer.
        glFrontFace(r.mirrored ? GL_CW : GL_CCW);
        if (!depthOnly) {
            // Blending stays on until the end once started, so the translucent runs must come
            // after the opaque ones. They still test depth but don't write it, so one pane does
            // not hide another drawn later behind it.
            if (r.translucent && !blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                blending = true;
            }
            if (twoSided >= 0) glUniform1f(twoSided, r.twoSided ? 1.0f : 0.0f);
        }
        // Indices are 16-bit, which limits a mesh to 65,536 vertices. The null pointer means the
        // start of the bound index buffer.
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(r.count));
        ++stats_.drawCalls;
    }
    if (blending) {
        // glClear obeys the depth mask, so leaving it off would keep a later depth clear from
        // working.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// `eye` is the main view's: what stands far off in it casts its shadow with its coarse mesh too.
void SceneRenderer::renderShadows(const RenderScene& scene, const Mat4& lightMatrix, int size, Vec3 eye) {
    if (!ensureDepthProgram()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // A scissor left on would cut the clear as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);  // depth is only written with the test on
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    setMat4(depthLight_, lightMatrix);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep slopes, so that lit
    // surfaces don't shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glCullFace(GL_BACK);
    auto planes = frustumPlanes(lightMatrix);
    visible_.clear();
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const DrawItem& item = scene.items[i];
        // Items under half opacity cast no shadow, as the map can't hold a partial one. The sphere
        // is tested against the light's box, not the camera's, so casters out of view still count.
        if (item.castShadows && item.color.a >= 0.5f && sphereVisible(planes, item.centre, item.radius))
            visible_.push_back(static_cast<std::uint32_t>(i));
    }
    batches_.build(scene.items, visible_, eye, false);
    drawRuns(batches_, true, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

// Draws one camera into its part of the bound target: clear, cull, meshes, then particles. The
// lists in `visible_` hold indices into the scene's items, so the scene must not change between
// culling and drawing.
void SceneRenderer::renderCamera(const RenderScene& scene, const CameraView& view, int width, int height,
                                 const QualitySettings& q, const Mat4& lightMatrix, bool shadows,
                                 const ScreenTint& tint) {
    const Camera& cam = *view.camera;
    PixelRect vp = viewportPixels(cam, width, height);
    // Also keeps the aspect ratio below from dividing by zero.
    if (vp.width <= 0 || vp.height <= 0) return;
    ++stats_.cameras;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor, which keeps one camera's clear off the
    // others' parts.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clearColor) {
        // The sky: the camera's background, which the clear gives for free.
        Color sky = tint.apply(cam.background);
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colours of earlier cameras stay, but their depth goes, so this camera draws over
        // them.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    float aspect = static_cast<float>(vp.width) / static_cast<float>(vp.height);
    Mat4 vpm = viewProjection(view, aspect, q.drawDistance);
    auto planes = frustumPlanes(vpm);
    visible_.clear();
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const DrawItem& item = scene.items[i];
        if (sphereVisible(planes, item.centre, item.radius)) visible_.push_back(static_cast<std::uint32_t>(i));
        else ++stats_.culled;
    }

    if (LitShader* shader = ensureLitShader(q.lighting)) {
        const LitShader& lit = *shader;
        glUseProgram(lit.program);
        setMat4(lit.viewProj, vpm);
        if (shadows) {
            setMat4(lit.lightMatrix, lightMatrix);
        } else {
            // Every point falls beyond the shadow map's far plane: in full sun.
            Mat4 none;
            std::fill(std::begin(none.m), std::end(none.m), 0.0f);
            // The matrix sends every point to (0, 0, 2, 1): a depth of 2, where the map ends at 1.
            none.m[14] = 2.0f;
            none.m[15] = 1.0f;
            setMat4(lit.lightMatrix, none);
        }
        Vec3 toSun = -scene.sun.direction;
        glUniform3f(lit.toSun, toSun.x, toSun.y, toSun.z);
        float si = scene.sun.intensity;
        glUniform3f(lit.sunColor, scene.sun.color.r * si, scene.sun.color.g * si, scene.sun.color.b * si);
        glUniform3f(lit.ambient, scene.sun.ambient.r, scene.sun.ambient.g, scene.sun.ambient.b);
        // Lit per vertex, the colours come tinted out of the vertex shader and the fog mixes in after.
        Color fog = q.lighting == Lighting::Vertex ? tint.apply(scene.sun.fogColor) : scene.sun.fogColor;
        glUniform3f(lit.fogColor, fog.r, fog.g, fog.b);
        // The fog must be full by the draw distance, or things would pop out at the far plane. At
        // 150 m, a fog from 60 to 300 becomes 60 to 150, and a start of 200 is pulled in to 120.
        float fogEnd = std::min(scene.sun.fogEnd, q.drawDistance);
        float fogStart = std::min(scene.sun.fogStart, fogEnd * 0.8f);
        // The top-down minimap and other orthographic views see no fog.
        glUniform3f(lit.fogRange, fogStart, 1.0f / std::max(fogEnd - fogStart, 0.001f),
                    scene.sun.fog && !cam.orthographic ? 1.0f : 0.0f);
        glUniform3f(lit.eye, view.position.x, view.position.y, view.position.z);
        glUniform1i(lit.shadowMap, 0);
        // Taken from the map's real size; the floor of 1 covers the time before any map exists.
        glUniform1f(lit.shadowTexel, 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
        glUniform3f(lit.tintScale, tint.scale.r, tint.scale.g, tint.scale.b);
        glUniform3f(lit.tintOffset, tint.offset.r, tint.offset.g, tint.offset.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        batches_.build(scene.items, visible_, view.position, perVertex(q.lighting));
        drawRuns(batches_, false, lit.twoSided);
    }
    // Particles come after the meshes so that they blend over them. The camera's right and up axes
    // span the billboards, which turns them towards the view.
    stats_.drawCalls += particleRenderer_.draw(particles_, view.rotation * Vec3::right(), view.rotation * Vec3::up(),
                                               vpm, tint, programError_);
    // Blits obey the scissor too, so it must be off before the view is copied to the window.
    glDisable(GL_SCISSOR_TEST);
}

float SceneRenderer::renderScale(World& world) const {
    int percent = world.graphics().renderScale();
    if (percent == Graphics::kAutoRenderScale) return autoScale_.scale();
    return static_cast<float>(percent) / 100.0f;
}

void SceneRenderer::render(World& world, int width, int height, float dt, const ScreenTint& tint) {
    // Reset before the early return, so a frame that is not drawn reports zeros.
    stats_ = {};
    if (width <= 0 || height <= 0 || !ready_) return;
    QualitySettings q = qualitySettings(world.graphics().qualityLevel());
    RenderScene scene = gatherScene(world);
    particles_.update(scene.particles, dt);
    stats_.particles = particles_.particleCount();

    const float scale = renderScale(world);
    // A 1920 x 1080 window at 0.75 gives a view of 1440 x 810. At least one pixel is kept, since
    // small windows could round to zero.
    const int vw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int vh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool scaled = vw != width || vh != height;
    stats_.viewWidth = vw;
    stats_.viewHeight = vh;
    ensureTargets(vw, vh, q.msaaSamples, scaled);
    // Falls back to 0, the window itself, when no separate target was needed.
    const GLuint target = msFbo_ ? msFbo_ : viewFbo_;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, vw, vh);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Shows wherever no camera's viewport clears the colour.
    Color base = tint.apply({0.08f, 0.08f, 0.1f, 1.0f});
    glClearColor(base.r, base.g, base.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A view that the UI hides entirely is not drawn (its particles still go on).
    if (!tint.hidesBelow()) {
        // The shadows follow the main view: the camera with the largest viewport (the lowest depth
        // among equals).
        const CameraView* main = nullptr;
        float mainArea = 0.0f;
        for (const CameraView& v : scene.cameras) {
            float area = v.camera->viewportWidth * v.camera->viewportHeight;
            // The cameras are sorted by depth, so needing a clearly larger area keeps the first
            // among equals. Areas are shares of the target; a camera with none can't become main,
            // and without a main view there are no shadows.
            if (area > mainArea + 1e-6f) {
                main = &v;
                mainArea = area;
            }
        }
        bool shadows = q.shadows && main;
        Mat4 lightMatrix;
        if (shadows) {
            ensureShadowMap(q.shadowMapSize);
            lightMatrix = shadowMatrix(scene, *main, q);
            renderShadows(scene, lightMatrix, q.shadowMapSize, main->position);
            // The shadow pass left its own framebuffer bound.
            glBindFramebuffer(GL_FRAMEBUFFER, target);
        }
        for (const CameraView& v : scene.cameras) renderCamera(scene, v, vw, vh, q, lightMatrix, shadows, tint);
    }

    if (msFbo_) {  // resolved at the view's size
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewFbo_);
        // A multisampled source needs equal rectangles on both sides, so any stretching waits for
        // the next blit.
        glBlitFramebuffer(0, 0, vw, vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (viewFbo_) {  // and stretched over the window, smoothly
        glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, vw, vh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The minimap is placed in window pixels, not in those of the scaled view.
    glViewport(0, 0, width, height);
    if (tint.hidesBelow()) return;  // the minimap too lies below the UI's layers
    stats_.drawCalls += minimap_.draw(world, width, height);
    if (!tint.identity()) tintMinimap(world, width, height, tint);
}

// The minimap is drawn over the view, and the UI's full-screen layers that the view took as its tint
// lie over the minimap too: its rectangle gets the same tint, as though they were blended over it.
void SceneRenderer::tintMinimap(World& world, int width, int height, const ScreenTint& tint) {
    const Minimap* map = world.service<Minimaps>().shown();
    UiRect* frame = map ? map->frame.get() : nullptr;
    std::optional<PlacedElement> placed =
        frame ? placeElement(frame->gameObject(), static_cast<float>(width), static_cast<float>(height)) : std::nullopt;
    if (!placed || placed->rect.width < 1.0f || placed->rect.height < 1.0f) return;
    // Built the first time a tint has to cover a minimap; after a failure the name stays 0 and the
    // next such frame tries again.
    if (!tintProgram_) {
        tintProgram_ = gl::buildProgram(kTintVertex, kTintFragment, programError_);
        if (!tintProgram_) return;
        tintColor_ = glGetUniformLocation(tintProgram_, "uColor");
    }
    const ScreenRect& r = placed->rect;  // cut as the minimap cuts it
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
              static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // colour x scale + offset
    glUseProgram(tintProgram_);
    // Blending gives offset + map * (1 - alpha), and alpha is 1 - scale, so the map is multiplied
    // by the scale. With scale 0.4 and offset 0.1, a map value of 0.5 becomes 0.3. Alpha is a
    // single number, so the red scale serves all three channels.
    glUniform4f(tintColor_, tint.offset.r, tint.offset.g, tint.offset.b, 1.0f - tint.scale.r);
    glBindVertexArray(0);
    // No buffers are read: vertex ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3),
    // one triangle that covers the screen and is cut by the scissor.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace mb
