#include "engine/desktop/GlShaderSources.h"

namespace engine::desktop::glsl {

const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in mat4 a_model;

uniform mat4 u_viewProj;
uniform vec4 u_mainTexST;  // scale in xy, offset in zw

out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    // Inverse transpose keeps normals upright on stretched boxes.
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    gl_Position = u_viewProj * world;
}
)";

const char* const kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_time;
uniform vec4 u_effect;         // hue cycle: speed, saturation, brightness; flow: speed x, y
uniform vec3 u_emission;
uniform float u_glossiness;

uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;       // the way the light travels
uniform vec3 u_lightColor;     // colour times intensity; black without a sun
uniform vec3 u_ambient;

uniform int u_fogMode;         // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;      // density, start, end

uniform int u_receiveShadows;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowViewProj;
uniform vec4 u_shadowParams;   // strength, distance, texel (world units), soft (0/1)
uniform float u_silhouetteShadow;

out vec4 o_color;

vec3 HueToRgb(float h) {
    vec3 k = clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return k;
}

float ShadowTap(vec3 p) {
    return texture(u_shadowMap, p);
}

// 1 lit, 0 fully in shadow.
float Shadow(vec3 n) {
    if (u_receiveShadows == 0 || u_shadowParams.x <= 0.0) return 1.0;
    float dist = length(v_worldPos - u_cameraPos);
    if (dist > u_shadowParams.y) return 1.0;
    // Pushed off the surface by a texel or so, against acne on surfaces that face the light at a slant.
    vec3 offset = n * u_shadowParams.z * 1.5;
    vec4 lp = u_shadowViewProj * vec4(v_worldPos + offset, 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0015;
    float lit;
    if (u_shadowParams.w > 0.5) {
        vec2 t = vec2(1.0) / vec2(textureSize(u_shadowMap, 0));
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += ShadowTap(vec3(p.xy + vec2(x, y) * t, p.z));
        lit /= 9.0;
    } else {
        lit = ShadowTap(p);
    }
    // Fade out over the last tenth of the shadow distance instead of ending on a hard line.
    float fade = clamp((u_shadowParams.y - dist) / (u_shadowParams.y * 0.1), 0.0, 1.0);
    return mix(1.0, lit, u_shadowParams.x * fade);
}

float FogFactor(float d) {
    if (u_fogMode == 1) return clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 0.0001), 0.0, 1.0);
    if (u_fogMode == 2) return exp(-u_fogParams.x * d);
    if (u_fogMode == 3) { float k = u_fogParams.x * d; return exp(-k * k); }
    return 1.0;
}

void main() {
#ifdef ERROR_COLOR
    o_color = vec4(1.0, 0.0, 1.0, 1.0);
    return;
#else
    vec4 albedo = u_color;
#ifdef VERTEX_COLOR
    albedo *= v_color;
#endif
#ifdef TEXTURED
    vec2 uv = v_uv;
#ifdef UV_FLOW
    uv += u_effect.xy * u_time;
#endif
    albedo *= texture(u_mainTex, uv);
#endif
#ifdef HUE_CYCLE
    // A rainbow that runs over the body and round the colour wheel as time passes.
    float hue = fract(u_time * u_effect.x + v_worldPos.y * 0.35 + v_worldPos.x * 0.15);
    vec3 rainbow = mix(vec3(1.0), HueToRgb(hue), u_effect.y) * u_effect.z;
    albedo.rgb = rainbow * mix(1.0, dot(albedo.rgb, vec3(0.299, 0.587, 0.114)), 0.25);
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 rgb;
#ifdef LIT
    float shadow = Shadow(n);
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 viewDir = normalize(u_cameraPos - v_worldPos);
    vec3 halfDir = normalize(viewDir - u_lightDir);
    float spec = pow(max(dot(n, halfDir), 0.0), exp2(u_glossiness * 8.0 + 2.0)) * u_glossiness * 0.25;
    rgb = albedo.rgb * (u_ambient + u_lightColor * diffuse * shadow) + u_lightColor * spec * shadow + u_emission;
#elif defined(SILHOUETTE)
    // A locked character: one dark shape, a trace of its colours, still darkened by shadows.
    float shadow = Shadow(n);
    rgb = mix(vec3(0.05, 0.05, 0.07), albedo.rgb, 0.12) * mix(1.0, shadow, u_silhouetteShadow);
#else
    float shadow = Shadow(n);
    rgb = albedo.rgb * shadow;
#endif
    if (u_fogMode != 0) rgb = mix(u_fogColor, rgb, FogFactor(length(v_worldPos - u_cameraPos)));
    o_color = vec4(rgb, albedo.a);
#endif
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0)); }
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole view; the colour comes from the direction each pixel looks in.
const char* const kSkyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_fogColor;
uniform float u_fogAmount;   // how much of the horizon the fog hides
out vec4 o_color;
void main() {
    vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(u_horizon, u_bottom, pow(clamp(-y, 0.0, 1.0), 0.4));
    // Fog hides the horizon first and, when thick, the whole sky.
    float band = 1.0 - smoothstep(0.0, 0.5, abs(y));
    c = mix(c, u_fogColor, u_fogAmount * mix(band, 1.0, u_fogAmount * u_fogAmount));
    o_color = vec4(c, 1.0);
}
)";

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

const char* const kBlitVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * u_color; }
)";

}  // namespace engine::desktop::glsl
