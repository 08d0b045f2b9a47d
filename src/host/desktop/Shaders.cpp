/*
 * Holds the GLSL text for meshes, water, the sky and effects, with one lighting and fog block
 * spliced into the mesh and water fragment shaders. That block is a macro of string literals, so
 * the compiler joins it to the text around it; it must follow the version line, which GLSL wants
 * first. A vertex shader hands its outputs to a fragment shader by name, so a renamed variable has
 * to change on both sides. Uniform names are likewise matched by the strings the renderers set.
 */
#include "host/desktop/Shaders.h"

namespace host::shaders {

namespace {
// Lights and fog shared by the mesh and water shaders (spliced in below).
#define SKYTURN_LIGHTING                                                                                     \
    "uniform vec3 uSunDirection;\n" /* where the sun's light travels, world */                               \
    "uniform vec3 uSunColor;\n"     /* colour × intensity; black when the sun is off */                     \
    "uniform vec3 uAmbient;\n" /* ambient colour × intensity */ /* the frame's point lights: xyz position, w \
                                                                   range; rgb colour × intensity */         \
    "uniform vec4 uPointPositionRange[64];\n"                                                                \
    "uniform vec4 uPointColor[64];\n" /* the ones that light this draw, by index into the above */           \
    "uniform int uLightCount;\n"                                                                             \
    "uniform int uLightIndex[16];\n"                                                                         \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform float uFogStart;\n"                                                                             \
    "uniform float uFogEnd;\n"                                                                               \
    "uniform vec3 uCameraPosition;\n"                                                                        \
    "vec3 lightAt(vec3 n, vec3 p) {\n"                                                                       \
    "    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);\n"                            \
    "    for (int i = 0; i < uLightCount; ++i) {\n"                                                          \
    "        vec4 at = uPointPositionRange[uLightIndex[i]];\n"                                               \
    "        vec3 toLight = at.xyz - p;\n"                                                                   \
    "        float d = length(toLight);\n"                                                                   \
    "        float fall = clamp(1.0 - d / max(at.w, 0.001), 0.0, 1.0);\n"                                    \
    "        float facing = d > 0.0001 ? max(dot(n, toLight / d), 0.0) * 0.8 + 0.2 : 1.0;\n"                 \
    "        light += uPointColor[uLightIndex[i]].rgb * fall * fall * facing;\n"                             \
    "    }\n"                                                                                                \
    "    return light;\n"                                                                                    \
    "}\n"                                                                                                    \
    "vec3 fogged(vec3 c, vec3 p) {\n"                                                                        \
    "    float d = length(p - uCameraPosition);\n"                                                           \
    "    float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);\n"                    \
    "    return mix(c, uFogColor, f);\n"                                                                     \
    "}\n"
} // namespace

// The world position goes on to the fragment stage because lights, fog and the eye are all given
// in world space. Normals have their own matrix, since uModel would tilt them wrongly under uneven
// scaling. The attribute locations must agree with the vertex layout of the mesh being drawn.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmissive;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProjection * world;
}
)";

// The light multiplies the colour only, so alpha stays that of vertex and tint. An unlit material
// or an emissive flag of 0.5 or more skips the lights but still gets fog. In lightAt a point light
// falls off with the square of the remaining range: 5 units away with range 10 leaves 0.5, squared
// 0.25. A surface turned away still takes 0.2 of it. With fog from 50 to 150, a point 100 away is
// half fog. uLightCount must not exceed 16 and each index must be below 64, the sizes of the
// arrays.
const char* const kMeshFragment = "#version 330 core\n" SKYTURN_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
uniform vec4 uTint;  // material colour × renderer colour
uniform int uUnlit;  // 1: the material is unlit
out vec4 fragColor;
void main() {
    vec4 base = vColor * uTint;
    vec3 c = base.rgb;
    if (uUnlit == 0 && vEmissive < 0.5)
        c *= lightAt(normalize(vNormal), vWorld);
    fragColor = vec4(fogged(c, vWorld), base.a);
}
)";

// Takes the outputs of kMeshVertex, but lights the surface with a normal computed from world x and
// z, so neighbouring pieces of water join without a seam. The wave weights add up to 0.12, the
// steepest slope along either axis. Seen from straight above, fresnel is near 0; at a grazing
// angle it nears 1, which mixes in 35% of the lit fog colour and adds 0.2 to alpha. The power of
// 80 keeps the glint tight: a dot product of 0.98 is already down to about 0.2. With the sun off
// its colour is black and the glint vanishes.
const char* const kWaterFragment = "#version 330 core\n" SKYTURN_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
uniform vec4 uTint;
uniform float uTime; // seconds, for the waves
out vec4 fragColor;
void main() {
    // Slopes of a few crossing sine waves tilt the normal: gentle moving ripples.
    vec2 p = vWorld.xz;
    float t = uTime;
    vec2 slope = 0.06 * vec2(cos(p.x * 0.21 + t * 0.9), cos(p.y * 0.17 - t * 0.7))
               + 0.04 * vec2(cos((p.x + p.y) * 0.43 + t * 1.6), cos((p.x - p.y) * 0.37 + t * 1.3))
               + 0.02 * vec2(cos(p.x * 1.1 - t * 2.1), cos(p.y * 0.9 + t * 2.4));
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec3 c = uTint.rgb * lightAt(n, vWorld);
    c = mix(c, uFogColor * (uAmbient + uSunColor * 0.6), fresnel * 0.35);
    vec3 glint = uSunColor * pow(max(dot(reflect(uSunDirection, n), toEye), 0.0), 80.0) * 1.5;
    float alpha = clamp(uTint.a + fresnel * 0.2 + length(glint) * 0.3, 0.0, 1.0);
    fragColor = vec4(fogged(c + glint, vWorld), alpha);
}
)";

// Needs no vertex buffer: a draw of three vertices picks its corners by gl_VertexID. The triangle
// reaches out to 3 so that the screen's corner (1, 1) lies just on its long edge. With z and w
// both 1 the depth comes out as 1, the farthest value.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vNdc = corners[gl_VertexID];
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uStars;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * vec3(443.897, 441.423, 437.195));
    p += dot(p, p.yzx + 19.19);
    return fract((p.x + p.y) * p.z);
}
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 c;
    if (dir.y >= 0.0) {
        // Eases out: the horizon band is narrow, the upper sky is the top colour.
        float t = clamp(dir.y / 0.8, 0.0, 1.0);
        c = mix(uHorizon, uTop, 1.0 - (1.0 - t) * (1.0 - t));
    } else {
        c = mix(uHorizon, uBottom, clamp(-dir.y / 0.3, 0.0, 1.0));
    }
    if (uStars == 1 && dir.y > 0.02) {
        // Stars: a few cells of a fine direction grid hold a small bright dot.
        vec3 cell = floor(dir * 180.0);
        float h = hash(cell);
        if (h > 0.985) {
            float d = length(dir * 180.0 - (cell + 0.5));
            float twinkle = 0.6 + 0.4 * hash(cell + 7.0);
            c += vec3(smoothstep(0.45, 0.0, d) * twinkle * smoothstep(0.02, 0.2, dir.y));
        }
    }
    fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix; the quads must be turned to
// the camera before they get here.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colour and alpha are scaled by the same factor, which keeps the result premultiplied. Along a
// trail x is 0, so the length is just the distance from its middle line and the fade runs only
// across it.
const char* const kEffectFragment = R"(#version 330 core
in vec2 vCorner; // -1..1 across the quad (x is 0 along a trail)
in vec4 vColor;  // premultiplied; alpha 0 adds light
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float soft = smoothstep(1.0, 0.15, r);
    fragColor = vColor * soft;
}
)";

} // namespace host::shaders
