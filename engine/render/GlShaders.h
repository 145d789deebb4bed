/*
 * Holds the GLSL source as strings that are joined into stages. COMMON carries the #version line
 * and the colour conversions that the lit strings call, so it has to come first in a stage's
 * source, ahead of one of the bodies. Each vertex body hands its outputs to the fragment body of
 * the same prefix by matching names. Only the lit pair converts, to linear in the vertex stage and
 * back to gamma as its last step; the others multiply gamma values directly. The lit loop indexes
 * arrays of eight, so uPointCount must not exceed 8.
 */
#pragma once

// The GLSL of the GL backend. Lighting happens in linear space; every shader
// writes gamma-space colour, so blending and screenshots see what was authored.
namespace engine::glsl {

inline constexpr const char* COMMON = R"(#version 330 core
vec3 ToLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 ToGamma(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
)";

// The mat4 attribute takes locations 4 to 7, one per column. A scale of (2, 1, 1) gives the
// cofactors (1, 2, 2), which is the inverse transpose times the determinant 2. Under a mirroring
// scale the determinant is negative, and sign() turns the normal back outward. The length is left
// arbitrary, as the fragment stage normalizes.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix is the inverse transpose up to the determinant: exact
    // under any scale, and far cheaper than inverse() per vertex.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cross(m[1], m[2])));
    vColor = ToLinear(aColor.rgb);
    gl_Position = uViewProjection * world;
}
)";

// The game's stylised look: the sunlit side takes the sun's colour, the side
// turned away takes the shadow tint instead of going grey; a thin rim of the
// environment colour (its alpha the strength) outlines shapes; height fog melts
// low ground into the fog colour, from its start distance on, fully at its depth,
// so that the ground in front keeps its own colours.
inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uCameraPosition;
uniform vec4 uMainColor;
uniform vec4 uShadowColor;
uniform vec4 uRimColor;
uniform vec4 uFogColor;
uniform vec4 uFog;  // height, gradation, start, depth
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz, range
uniform vec4 uPointColor[8];
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = uMainColor.rgb * vColor;
    float lit = clamp(dot(n, -uSunDirection), 0.0, 1.0);
    vec3 light = mix(uShadowColor.rgb, uSunColor, lit);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
    }
    vec3 view = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - clamp(dot(n, view), 0.0, 1.0), 4.0);
    vec3 color = base * light + uRimColor.rgb * uRimColor.a * rim;
    float height = clamp((uFog.x - vWorld.y) / max(uFog.y, 1e-3), 0.0, 1.0);
    float depth = clamp((distance(uCameraPosition, vWorld) - uFog.z) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor.rgb, height * depth * uFogColor.a);
    outColor = vec4(ToGamma(color), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space.
inline constexpr const char* UNLIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The texture is always sampled, so an untextured draw needs a white one bound to keep its
// colours. uAlpha scales alpha alone, leaving colour unpremultiplied.
inline constexpr const char* UNLIT_FRAGMENT = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uMainColor;  // gamma space
uniform float uAlpha;
out vec4 outColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor * uMainColor;
    outColor = vec4(c.rgb, c.a * uAlpha);
}
)";

// Spans a quad along two axes shared by the whole draw. With corners at ±0.5, w is the full edge
// length: size 2 moves corner (0.5, 0.5) one unit along each axis.
inline constexpr const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec3 p = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPositionSize.w;
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Corners from -0.5 to 0.5 map to texture coordinates 0 to 1 with v flipped, so the upper edge (y
// = 0.5) reads v = 0.
inline constexpr const char* PARTICLE_FRAGMENT = R"(
in vec4 vColor;
in vec2 vCorner;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uMainColor;
uniform float uAlpha;
out vec4 outColor;
void main() {
    vec4 c = vColor * uMainColor;
    if (uHasTexture != 0)
        c *= texture(uTexture, vCorner * vec2(1.0, -1.0) + 0.5);
    else
        c.a *= smoothstep(0.5, 0.3, length(vCorner));  // a soft round puff
    outColor = vec4(c.rgb, c.a * uAlpha);
}
)";

// Needs no vertex attributes: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// covering the whole screen. Its depth is the far plane, so a GL_LESS test would reject it against
// a buffer cleared to 1.
inline constexpr const char* SKY_VERTEX = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// gl_FragCoord.y counts pixels from the bottom, so uHeight must be the target's height in pixels.
// The gradient is fixed to the screen and ignores the camera.
inline constexpr const char* SKY_FRAGMENT = R"(
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform float uHeight;
out vec4 outColor;
void main() {
    float t = clamp(gl_FragCoord.y / uHeight, 0.0, 1.0);
    outColor = vec4(mix(uHorizon.rgb, uTop.rgb, t), 1.0);
}
)";

// Positions share uScreen's units, with the origin at the top left and y down. On a 1920 by 1080
// screen, (960, 270) becomes (0, 0.5).
inline constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With uCoverage set, the red channel is only a mask on alpha and the colour comes from the
// vertex.
inline constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = uCoverage != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace engine::glsl
