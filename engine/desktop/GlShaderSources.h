#pragma once

namespace engine::desktop::glsl {

// GLSL ES 3.00 sources of the renderer's programs. The scene program is one source built in variants by
// defines: LIT, TEXTURED, VERTEX_COLOR, HUE_CYCLE, UV_FLOW, SILHOUETTE, ERROR_COLOR, and SHADOWED for the
// variant that reads the shadow map (surfaces outside a shadow pass use the one without).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;

// Vertex attribute slots shared by the mesh buffers and the programs.
inline constexpr unsigned kAttrPosition = 0;
inline constexpr unsigned kAttrNormal = 1;
inline constexpr unsigned kAttrColor = 2;
inline constexpr unsigned kAttrUv = 3;
inline constexpr unsigned kAttrModel = 4;  // 4..7: the instance's world matrix, one column each

}  // namespace engine::desktop::glsl
