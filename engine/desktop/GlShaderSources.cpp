/*
 * Holds the GLSL ES 3.00 text of five programs, each a vertex and a fragment shader meant to be
 * linked together. A pair is joined by name: what the vertex stage writes as v_... the fragment
 * stage reads under the same name, type and define, so both halves of a scene variant need the
 * same defines. #version has to be the first thing in a shader, so it follows the opening quote
 * directly and a variant's defines have to go in after that line. Sky and blit build their corners
 * from gl_VertexID and read no attributes; the other three take the slots of the kAttr constants.
 */
#include "engine/desktop/GlShaderSources.h"

namespace engine::desktop::glsl {

// Lighting, the flowing and cycling effects and the shadow map's coordinates are worked out per vertex: the
// scene is flat-coloured boxes and panels, where the per-vertex terms read the same as per-pixel ones, and
// phones are short of pixel throughput, not of vertex throughput. Both faces' lighting is passed on, since
// which face a pixel shows is known only in the fragment shader. Fog and the shadow's fade stay per pixel,
// from the interpolated way to the eye: they follow the distance, which a big ground panel's corners do
// not tell.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in mat4 a_model;

uniform mat4 u_viewProj;
uniform vec4 u_mainTexST;      // scale in xy, offset in zw
uniform vec3 u_cameraPos;
uniform float u_time;
uniform vec4 u_effect;         // hue cycle: speed, saturation, brightness; flow: speed x, y
uniform vec3 u_lightDir;       // the way the light travels
uniform float u_glossiness;
uniform mat4 u_shadowViewProj;
uniform vec4 u_shadowParams;   // strength, distance, texel (world units), soft (0/1)

out vec4 v_color;
out vec2 v_uv;
out vec3 v_toEye;
#ifdef LIT
out vec2 v_diffuse;            // front face, back face
out vec2 v_specular;
#endif
#ifdef HUE_CYCLE
out float v_hue;
#endif
#ifdef SHADOWED
out vec3 v_shadowPos;          // the point in the shadow map
out vec3 v_shadowPush;         // the map's move for a push off the front face; back faces push the other way
#endif

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    vec3 toEye = u_cameraPos - world.xyz;
    v_toEye = toEye;
    v_color = a_color;
    vec2 uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
#ifdef UV_FLOW
    uv += u_effect.xy * u_time;
#endif
    v_uv = uv;
#ifdef HUE_CYCLE
    // A rainbow that runs over the body and round the colour wheel as time passes.
    v_hue = u_time * u_effect.x + world.y * 0.35 + world.x * 0.15;
#endif
#if defined(LIT) || defined(SHADOWED)
    // The inverse transpose keeps normals upright on stretched boxes. The model matrix's cofactors are that
    // matrix times the determinant, whose size the normalize takes away and whose sign a mirrored object
    // turns back: three cross products a vertex instead of an inverse.
    mat3 m = mat3(a_model);
    vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * a_normal) *
             sign(dot(m[0], cross(m[1], m[2])));
#endif
#ifdef LIT
    float d = dot(n, -u_lightDir);
    v_diffuse = vec2(max(d, 0.0), max(-d, 0.0));
    vec3 halfDir = normalize(normalize(toEye) - u_lightDir);
    float h = dot(n, halfDir);
    float power = exp2(u_glossiness * 8.0 + 2.0);
    // Only one face catches the highlight: one power for both.
    float s = pow(abs(h), power) * (u_glossiness * 0.25);
    v_specular = h > 0.0 ? vec2(s, 0.0) : vec2(0.0, s);
#endif
#ifdef SHADOWED
    // The light's view is orthographic, so map coordinates vary linearly over a triangle. Pushed off the
    // surface by a texel or so, against acne on surfaces that face the light at a slant.
    vec4 lp = u_shadowViewProj * world;
    v_shadowPos = lp.xyz / lp.w * 0.5 + 0.5;
    v_shadowPush = (mat3(u_shadowViewProj) * (n * u_shadowParams.z * 1.5)) * 0.5;
#endif
    gl_Position = u_viewProj * world;
}
)";

// Colour is built in order: u_color, vertex colour, texture, the hue cycle (which replaces rgb but
// keeps alpha), light, then fog over the result. Shadow dims diffuse and highlight, not ambient or
// emission. LIT wins over SILHOUETTE. With strength 1 and distance 50 the shadow is full up to 45
// and half faded at 47.5. The 0.0015 taken off p.z keeps a surface from shading itself.
// HueToRgb(0) gives red, 1/3 green. u_effect and u_shadowParams are highp because the vertex stage
// declares them at its highp default, and a uniform shared by two stages must match in precision
// to link.
const char* const kSceneFragment = R"(#version 300 es
precision mediump float;

in vec4 v_color;
in highp vec2 v_uv;
in highp vec3 v_toEye;
#ifdef LIT
in vec2 v_diffuse;
in vec2 v_specular;
#endif
#ifdef HUE_CYCLE
in highp float v_hue;
#endif

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform highp vec4 u_effect;
uniform vec3 u_emission;
uniform vec3 u_lightColor;     // colour times intensity; black without a sun
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform int u_fogMode;             // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform highp vec3 u_fogParams;    // density, start, end
uniform float u_silhouetteShadow;

out vec4 o_color;

// How much of the surface shows through the fog at `d`.
// Chosen, not branched: a software renderer runs every branch for every pixel, and so would pay for two
// exponentials where one does.
float FogFactor(highp float d) {
    highp float k = u_fogParams.x * d;
    highp float e = exp(-(u_fogMode == 3 ? k * k : k));
    float linear = clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 0.0001), 0.0, 1.0);
    return u_fogMode == 1 ? linear : (u_fogMode == 0 ? 1.0 : e);
}

#ifdef SHADOWED
in highp vec3 v_shadowPos;
in highp vec3 v_shadowPush;
uniform highp sampler2DShadow u_shadowMap;
uniform highp vec4 u_shadowParams;   // strength, distance, texel (world units), soft (0/1)

// 1 lit, 0 fully in shadow.
float Shadow(highp float dist) {
    // Fades out over the last tenth of the shadow distance instead of ending on a hard line.
    float fade = u_shadowParams.x * clamp((u_shadowParams.y - dist) / (u_shadowParams.y * 0.1), 0.0, 1.0);
    if (fade <= 0.0) return 1.0;
    highp vec3 p = gl_FrontFacing ? v_shadowPos + v_shadowPush : v_shadowPos - v_shadowPush;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0015;
    float lit;
    if (u_shadowParams.w > 0.5) {
        highp vec2 t = vec2(1.0) / vec2(textureSize(u_shadowMap, 0));
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * t, p.z));
        lit /= 9.0;
    } else {
        lit = texture(u_shadowMap, p);
    }
    return mix(1.0, lit, fade);
}
#else
float Shadow(highp float dist) { return 1.0; }
#endif

vec3 HueToRgb(float h) {
    return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}

void main() {
#ifdef ERROR_COLOR
    o_color = vec4(1.0, 0.0, 1.0, 1.0);
#else
    vec4 albedo = u_color;
#ifdef VERTEX_COLOR
    albedo *= v_color;
#endif
#ifdef TEXTURED
    albedo *= texture(u_mainTex, v_uv);
#endif
#ifdef HUE_CYCLE
    vec3 rainbow = mix(vec3(1.0), HueToRgb(fract(v_hue)), u_effect.y) * u_effect.z;
    albedo.rgb = rainbow * mix(1.0, dot(albedo.rgb, vec3(0.299, 0.587, 0.114)), 0.25);
#endif
    highp float dist = length(v_toEye);
    float shadow = Shadow(dist);
    vec3 rgb;
#ifdef LIT
    float diffuse = gl_FrontFacing ? v_diffuse.x : v_diffuse.y;
    float spec = gl_FrontFacing ? v_specular.x : v_specular.y;
    rgb = albedo.rgb * (u_ambient + u_lightColor * (diffuse * shadow)) + u_lightColor * (spec * shadow) + u_emission;
#elif defined(SILHOUETTE)
    // A locked character: one dark shape, a trace of its colours, still darkened by shadows.
    rgb = mix(vec3(0.05, 0.05, 0.07), albedo.rgb, 0.12) * mix(1.0, shadow, u_silhouetteShadow);
#else
    rgb = albedo.rgb * shadow;
#endif
    o_color = vec4(mix(u_fogColor, rgb, FogFactor(dist)), albedo.a);
#endif
}
)";

// Reads the same slots 0 and 4 as the scene program, so the same mesh buffers and instance
// matrices serve both. For the lookup in kSceneFragment to hit the right texel, u_viewProj here
// has to be the matrix that kSceneVertex gets as u_shadowViewProj. The brackets make this two
// matrix-by-vector products; without them the two matrices would be multiplied first for each
// vertex.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0)); }
)";

// Has no output because the depth is written by the rasterizer, and the shadow map's framebuffer
// has no colour buffer. The shader still has to exist, as ES does not draw with a program that
// lacks a fragment stage. Nothing is discarded, so a caster's triangles enter the map whole,
// whatever their texture or alpha.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole view on the far plane, drawn after the opaque objects: the depth test leaves
// only the pixels nothing else covered. The colour comes from the direction each pixel looks in.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_invViewProj;
out vec4 v_near;   // the points the pixel sees on the near and far planes, before the divide (they vary
out vec4 v_far;    // linearly over the screen)
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_near = u_invViewProj * vec4(p, -1.0, 1.0);
    v_far = u_invViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The divide by w is done here, per pixel, because v_near and v_far vary linearly only before it.
// Far minus near gives the view direction without the camera's position. Powers below 1 make the
// colour leave the horizon quickly: at y = 0.25 the mix is already about 0.44 towards u_top, and
// at y = -0.25 about 0.57 towards u_bottom. With u_fogAmount 0.5, fog covers 0.5 of the horizon
// but 0.5 * 0.25 = 0.125 straight up; at 1 it covers everything.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 v_near;
in vec4 v_far;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_fogColor;
uniform float u_fogAmount;   // how much of the horizon the fog hides
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(u_horizon, u_bottom, pow(clamp(-y, 0.0, 1.0), 0.4));
    // Fog hides the horizon first and, when thick, the whole sky.
    float band = 1.0 - smoothstep(0.0, 0.5, abs(y));
    c = mix(c, u_fogColor, u_fogAmount * mix(band, 1.0, u_fogAmount * u_fogAmount));
    o_color = vec4(c, 1.0);
}
)";

// There is no model matrix, so the vertices must already be in the space u_viewProj starts from.
// v_pos hands them on unchanged, and kUiFragment measures the fog distance from v_pos to
// u_cameraPos, so whenever u_fogMode is not 0 they have to be world positions.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_pos;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_pos = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// u_mode 0: an RGBA picture; 1: text coverage in the red channel. Widgets standing in the world sit in
// the scene's fog (u_fogMode as the scene program's; 0 on the screen).
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_pos;
uniform sampler2D u_tex;
uniform int u_mode;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec4 t = texture(u_tex, v_uv);
    vec4 c = u_mode == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
    if (u_fogMode != 0) {
        float d = length(v_pos - u_cameraPos);
        float f = 1.0;
        if (u_fogMode == 1) f = clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 0.0001), 0.0, 1.0);
        else if (u_fogMode == 2) f = exp(-u_fogParams.x * d);
        else { float k = u_fogParams.x * d; f = exp(-k * k); }
        c.rgb = mix(u_fogColor, c.rgb, f);
    }
    o_color = c;
}
)";

// Needs a draw of three vertices. Ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which become the
// clip corners (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole view, with no
// diagonal seam as two would have. What sticks out is clipped, and in the visible part v_uv runs
// from 0 to 1, with (0,0) at the bottom left. The z of 0 lies in the middle of the clip range, so
// a depth test left on would compare against that.
const char* const kBlitVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// u_color scales all four channels: white leaves the picture as it is, and (1, 1, 1, 0.5) halves
// its alpha, which shows as see-through only if blending is on.
const char* const kBlitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * u_color; }
)";

}  // namespace engine::desktop::glsl
