#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Camera.h"
#include "platform/World.h"

namespace mb {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLight = uLightMatrix * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
uniform vec3 uEye;
uniform int uShadowMode;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float sunVisible(float bias) {
    if (uShadowMode == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    p.z -= bias;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, p + vec3(float(x), float(y), 0.0) * uShadowTexel);
    return s / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, uToSun);
    float diffuse = max(facing, 0.0);
    float bias = 0.0008 + 0.002 * (1.0 - clamp(facing, 0.0, 1.0));
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = uAmbient * (0.6 + 0.4 * sky);
    vec3 lit = uColor.rgb * (ambient + uSunColor * diffuse * (diffuse > 0.0 ? sunVisible(bias) : 1.0)) + uEmission;
    float d = distance(vWorld, uEye);
    float fog = uFogOn * clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Frustum planes (a, b, c, d with ax + by + cz + d >= 0 inside) of a view-projection matrix.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    return {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
}

bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 c, float radius) {
    for (const Vec4& p : planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * len) return false;
    }
    return true;
}

void setMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

}  // namespace

SceneRenderer::~SceneRenderer() { release(); }

bool SceneRenderer::init(std::string& error) {
    litProgram_ = gl::buildProgram(kLitVertex, kLitFragment, error);
    if (!litProgram_) return false;

    auto u = [&](const char* n) { return glGetUniformLocation(litProgram_, n); };
    lit_ = {u("uModel"), u("uViewProj"), u("uNormalMatrix"), u("uLightMatrix"), u("uColor"),
            u("uEmission"), u("uToSun"), u("uSunColor"), u("uAmbient"), u("uFogColor"),
            u("uFogRange"), u("uFogOn"), u("uEye"), u("uShadowMode"), u("uShadowMap"),
            u("uShadowTexel")};

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // Indices for the most quads one draw takes.
    std::vector<std::uint16_t> quads;
    for (std::uint16_t q = 0; q < 16000; ++q) {
        std::uint16_t b = static_cast<std::uint16_t>(q * 4);
        quads.insert(quads.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                                   static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(std::uint16_t)),
                 quads.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    std::string glError;
    if (gl::checkError("renderer set-up", glError)) {
        error = glError;
        return false;
    }
    return true;
}

void SceneRenderer::prepare(int qualityLevel) {
    if (qualitySettings(qualityLevel).shadows) ensureDepthProgram();
}

bool SceneRenderer::ensureDepthProgram() {
    if (depthProgram_) return true;
    depthProgram_ = gl::buildProgram(kDepthVertex, kDepthFragment, programError_);
    if (depthProgram_) depthMvp_ = glGetUniformLocation(depthProgram_, "uMvp");
    return depthProgram_ != 0;
}

bool SceneRenderer::ensureParticleProgram() {
    if (particleProgram_) return true;
    particleProgram_ = gl::buildProgram(kParticleVertex, kParticleFragment, programError_);
    if (particleProgram_) particleViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");
    return particleProgram_ != 0;
}

void SceneRenderer::release() {
    auto dropMesh = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    if (!litProgram_ && !depthProgram_) return;
    for (auto& [k, m] : unitMeshes_) dropMesh(m);
    for (auto& [k, m] : sizedMeshes_) dropMesh(m);
    unitMeshes_.clear();
    sizedMeshes_.clear();
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &resolveColor_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &particleIbo_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(particleProgram_);
    litProgram_ = depthProgram_ = particleProgram_ = 0;
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

SceneRenderer::GpuMesh& SceneRenderer::mesh(const DrawItem& item) {
    if (!primitiveNeedsSize(item.shape)) {
        auto it = unitMeshes_.find(item.shape);
        if (it == unitMeshes_.end()) it = unitMeshes_.emplace(item.shape, upload(buildPrimitive(item.shape))).first;
        return it->second;
    }
    // Sized meshes are kept per size in centimetres.
    auto cm = [](float f) { return static_cast<int>(std::lround(f * 100.0f)); };
    auto key = std::make_tuple(cm(item.size.x), cm(item.size.y), cm(item.size.z));
    auto it = sizedMeshes_.find(key);
    if (it == sizedMeshes_.end())
        it = sizedMeshes_.emplace(key, upload(buildPrimitive(item.shape, item.size))).first;
    return it->second;
}

void SceneRenderer::ensureTargets(int width, int height, int samples) {
    samples = std::min(samples, maxSamples_);
    if (width == targetWidth_ && height == targetHeight_ && samples == targetSamples_) return;
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &resolveColor_);
    msFbo_ = msColor_ = msDepth_ = resolveFbo_ = resolveColor_ = 0;
    targetWidth_ = width;
    targetHeight_ = height;
    targetSamples_ = samples;
    if (samples <= 1) return;  // drawn straight into the default framebuffer

    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);

    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Mat4 SceneRenderer::shadowMatrix(const RenderScene& scene, const CameraView& view, const QualitySettings& q) const {
    Vec3 dir = scene.sun.direction;
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Quat rot = Quat::lookRotation(dir, up);
    float range = q.shadowRange;
    Vec3 focus = view.position + (view.rotation * Vec3::forward()) * (range * 0.6f);
    // Snap the focus to whole shadow texels across the light so edges don't crawl as the view moves.
    float texel = 2.0f * range / static_cast<float>(std::max(q.shadowMapSize, 1));
    Vec3 local = rot.inverse() * focus;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    focus = rot * local;
    float reach = range * 3.0f;
    Vec3 eye = focus - dir * reach;
    return Mat4::orthographic(range, range, 0.1f, reach * 2.0f) * Mat4::view(eye, rot);
}

void SceneRenderer::renderShadows(const RenderScene& scene, const Mat4& lightMatrix, int size) {
    if (!ensureDepthProgram()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);  // depth is only written with the test on
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);  // thin shapes (planes) cast too
    auto planes = frustumPlanes(lightMatrix);
    for (const DrawItem& item : scene.items) {
        if (!item.castShadows || item.color.a < 0.5f) continue;
        if (!sphereVisible(planes, item.centre, item.radius)) continue;
        GpuMesh& m = mesh(item);
        setMat4(depthMvp_, lightMatrix * item.model);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void SceneRenderer::renderCamera(const RenderScene& scene, const CameraView& view, int width, int height,
                                 const QualitySettings& q, const Mat4& lightMatrix, bool shadows) {
    const Camera& cam = *view.camera;
    PixelRect vp = viewportPixels(cam, width, height);
    if (vp.width <= 0 || vp.height <= 0) return;
    ++stats_.cameras;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clearColor) {
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    float aspect = static_cast<float>(vp.width) / static_cast<float>(vp.height);
    Mat4 vpm = viewProjection(view, aspect, q.drawDistance);
    auto planes = frustumPlanes(vpm);

    glUseProgram(litProgram_);
    setMat4(lit_.viewProj, vpm);
    setMat4(lit_.lightMatrix, lightMatrix);
    Vec3 toSun = -scene.sun.direction;
    glUniform3f(lit_.toSun, toSun.x, toSun.y, toSun.z);
    float si = scene.sun.intensity;
    glUniform3f(lit_.sunColor, scene.sun.color.r * si, scene.sun.color.g * si, scene.sun.color.b * si);
    glUniform3f(lit_.ambient, scene.sun.ambient.r, scene.sun.ambient.g, scene.sun.ambient.b);
    glUniform3f(lit_.fogColor, scene.sun.fogColor.r, scene.sun.fogColor.g, scene.sun.fogColor.b);
    float fogEnd = std::min(scene.sun.fogEnd, q.drawDistance);
    float fogStart = std::min(scene.sun.fogStart, fogEnd * 0.8f);
    glUniform2f(lit_.fogRange, fogStart, fogEnd);
    // The top-down minimap and other orthographic views see no fog.
    glUniform1f(lit_.fogOn, scene.sun.fog && !cam.orthographic ? 1.0f : 0.0f);
    glUniform3f(lit_.eye, view.position.x, view.position.y, view.position.z);
    glUniform1i(lit_.shadowMode, shadows ? (q.softShadows ? 2 : 1) : 0);
    glUniform1i(lit_.shadowMap, 0);
    glUniform1f(lit_.shadowTexel, 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    std::vector<const DrawItem*> transparent;
    auto draw = [&](const DrawItem& item) {
        GpuMesh& m = mesh(item);
        setMat4(lit_.model, item.model);
        Mat3 n = normalMatrix(item.model);
        glUniformMatrix3fv(lit_.normalMatrix, 1, GL_FALSE, n.m);
        glUniform4f(lit_.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(lit_.emission, item.emission.r, item.emission.g, item.emission.b);
        // Planes are seen from both sides; mirrored objects wind the other way.
        if (item.shape == Primitive::Plane) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    };
    for (const DrawItem& item : scene.items) {
        if (!sphereVisible(planes, item.centre, item.radius)) {
            ++stats_.culled;
            continue;
        }
        if (item.color.a < 0.999f) {
            transparent.push_back(&item);
            continue;
        }
        draw(item);
    }
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
            return (a->centre - view.position).lengthSquared() > (b->centre - view.position).lengthSquared();
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem* item : transparent) draw(*item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    drawParticles(view, vpm);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawParticles(const CameraView& view, const Mat4& viewProj) {
    if (particles_.particleCount() == 0 || !ensureParticleProgram()) return;
    Vec3 right = view.rotation * Vec3::right();
    Vec3 up = view.rotation * Vec3::up();
    glUseProgram(particleProgram_);
    setMat4(particleViewProj_, viewProj);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (int pass = 0; pass < 2; ++pass) {
        bool additive = pass == 1;
        particleVertices_.clear();
        for (const ParticleEmitter& e : particles_.emitters()) {
            if (additiveLook(e.look) != additive) continue;
            for (const Particle& p : e.particles) {
                if (particleVertices_.size() / 36 >= 16000) break;
                ParticleLook look = particleLook(e, p);
                float h = 0.5f * look.size;
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    Vec3 pos = p.position + right * (c[0] * h) + up * (c[1] * h);
                    particleVertices_.insert(particleVertices_.end(),
                                             {pos.x, pos.y, pos.z, c[0], c[1], look.color.r, look.color.g,
                                              look.color.b, look.color.a});
                }
            }
        }
        if (particleVertices_.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                     particleVertices_.data(), GL_STREAM_DRAW);
        GLsizei quads = static_cast<GLsizei>(particleVertices_.size() / 36);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::render(World& world, int width, int height, float dt) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;
    QualitySettings q = qualitySettings(world.graphics().qualityLevel());
    RenderScene scene = gatherScene(world);
    particles_.update(scene.particles, dt);
    stats_.particles = particles_.particleCount();

    ensureTargets(width, height, q.msaaSamples);
    bool multisampled = msFbo_ != 0;

    // The shadows follow the main view: the camera with the largest viewport (the lowest depth
    // among equals).
    const CameraView* main = nullptr;
    float mainArea = 0.0f;
    for (const CameraView& v : scene.cameras) {
        float area = v.camera->viewportWidth * v.camera->viewportHeight;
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
        renderShadows(scene, lightMatrix, q.shadowMapSize);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? msFbo_ : 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& v : scene.cameras) renderCamera(scene, v, width, height, q, lightMatrix, shadows);

    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, width, height);
    stats_.drawCalls += minimap_.draw(world, width, height);
}

}  // namespace mb
