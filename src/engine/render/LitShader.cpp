#include "engine/render/LitShader.h"

namespace mb {

namespace {

// What every vertex shader takes: the mesh's vertex and the instance (see LitShader.h).
const char* kInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aEmission;
)";

// Lit per vertex. The fog factor is linear in the distance and left unclamped per vertex:
// interpolated across a triangle it stays right wherever the distance itself changes about
// linearly, and it is clamped per pixel; large faces are cut into smaller ones (MeshData) for the
// same reason. With SHADOWS (defined 0 or 1 in front of both stages) the sun's share goes to the
// pixels apart, to be multiplied by what of the sun the shadow map lets through there. Without, the
// colour comes out tinted and so does the fog colour (the uniform); with, both are tinted per pixel.
const char* kVertexLitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightMatrix;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogRange;  // start, 1 / (end - start), on
uniform vec3 uEye;
uniform float uTwoSided;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec3 vColor;
flat out float vAlpha;
out float vFog;
#if SHADOWS
out vec3 vSun;
out vec3 vShadow;  // where the point falls on the shadow map, its depth less the bias
#endif
void main() {
    vec4 w = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    if (uTwoSided > 0.5 && dot(n, uEye - w.xyz) < 0.0) n = -n;  // a plane seen from below
    float facing = dot(n, uToSun);
    float diffuse = max(facing, 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
#if SHADOWS
    vColor = aColor.rgb * ambient + aEmission;
    vSun = aColor.rgb * uSunColor * diffuse;
    // The sun's projection is orthographic: the shadow map position is linear across a triangle.
    vShadow = (uLightMatrix * w).xyz * 0.5 + 0.5;
    vShadow.z -= 0.0008 + 0.002 * (1.0 - clamp(facing, 0.0, 1.0));
#else
    // Clamped as the framebuffer would before the tint of the layers above it.
    vColor = clamp(aColor.rgb * (ambient + uSunColor * diffuse) + aEmission, 0.0, 1.0) * uTintScale + uTintOffset;
#endif
    vAlpha = aColor.a;
    vFog = uFogRange.z * (distance(w.xyz, uEye) - uFogRange.x) * uFogRange.y;
    gl_Position = uViewProj * w;
}
)";

const char* kVertexLitFragment = R"(
in vec3 vColor;
flat in float vAlpha;
in float vFog;
uniform vec3 uFogColor;
#if SHADOWS
in vec3 vSun;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
#endif
out vec4 fragColor;
void main() {
#if SHADOWS
    vec3 p = vShadow;
    float sun = 1.0;
    if (p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) sun = texture(uShadowMap, p);
    vec3 lit = clamp(mix(vColor + vSun * sun, uFogColor, clamp(vFog, 0.0, 1.0)), 0.0, 1.0);
    fragColor = vec4(lit * uTintScale + uTintOffset, vAlpha);
#else
    fragColor = vec4(mix(vColor, uFogColor, clamp(vFog, 0.0, 1.0)), vAlpha);
#endif
}
)";

// Lit per pixel, with a filtered shadow map (nine taps).
const char* kPixelLitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLight;
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
    vec4 w = aModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vEmission = aEmission;
    vLight = uLightMatrix * w;
    gl_Position = uViewProj * w;
}
)";

const char* kPixelLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLight;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogRange;  // start, 1 / (end - start), on
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;

float sunVisible(float bias) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    p.z -= bias;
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
    vec3 lit = vColor.rgb * (ambient + uSunColor * diffuse * (diffuse > 0.0 ? sunVisible(bias) : 1.0)) + vEmission;
    float fog = uFogRange.z * clamp((distance(vWorld, uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(clamp(mix(lit, uFogColor, fog), 0.0, 1.0) * uTintScale + uTintOffset, vColor.a);
}
)";

}  // namespace

bool LitShader::build(Lighting lighting, std::string& error) {
    release();
    if (lighting == Lighting::PixelSoftShadowed) {
        program = gl::buildProgram((std::string(kInputs) + kPixelLitVertex).c_str(), kPixelLitFragment, error);
    } else {
        const std::string define = std::string("#define SHADOWS ") + (lighting == Lighting::VertexShadowed ? "1" : "0") + "\n";
        program = gl::buildProgram((define + kInputs + kVertexLitVertex).c_str(), (define + kVertexLitFragment).c_str(),
                                   error);
    }
    if (!program) return false;
    auto u = [&](const char* n) { return glGetUniformLocation(program, n); };
    viewProj = u("uViewProj");
    lightMatrix = u("uLightMatrix");
    toSun = u("uToSun");
    sunColor = u("uSunColor");
    ambient = u("uAmbient");
    fogColor = u("uFogColor");
    fogRange = u("uFogRange");
    eye = u("uEye");
    twoSided = u("uTwoSided");
    shadowMap = u("uShadowMap");
    shadowTexel = u("uShadowTexel");
    tintScale = u("uTintScale");
    tintOffset = u("uTintOffset");
    return true;
}

void LitShader::release() {
    if (program) glDeleteProgram(program);
    program = 0;
}

}  // namespace mb
