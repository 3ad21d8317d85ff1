#include "engine/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"
#include "engine/core/Time.h"
#include "engine/desktop/GlShaderSources.h"
#include "engine/desktop/GlShadowMap.h"
#include "engine/desktop/TextRasterizer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UISystem.h"

namespace engine::desktop {

namespace {

constexpr int kLastOpaqueQueue = 2500;
// GPU copies nobody drew for this many frames are freed (about ten seconds at 30 frames a second).
constexpr int64_t kEvictAge = 300;
constexpr int64_t kWorldFramesBeforeWarming = 2;
// The eviction sweep runs only on frames divisible by this, so an unused copy can outlive
// kEvictAge by nearly 60 frames.
constexpr int64_t kEvictEvery = 60;

// Matched by exact name, so renaming that shader loses both its SILHOUETTE define and the upload
// of its shadow strength in ApplyMaterial.
bool IsSilhouette(const Shader& s) { return s.name() == "Unlit/UnlitShadow"; }

// Turns a shader's traits into the defines that select branches of the one scene source. A lit,
// textured shader with UV flow gives LIT, TEXTURED and UV_FLOW, one per line; ProgramFor may
// append SHADOWED. Each define needs its newline, since the pieces are simply joined.
std::string DefinesFor(const Shader& s) {
    std::string d;
    // The error effect returns alone, so no other trait of the shader can add a branch to it.
    if (s.effect() == ShaderEffect::Error) return "#define ERROR_COLOR\n";
    if (s.lighting() == ShaderLighting::Lit)
        d += "#define LIT\n";
    else if (IsSilhouette(s))
        d += "#define SILHOUETTE\n";
    if (s.usesTexture()) d += "#define TEXTURED\n";
    if (s.usesVertexColor()) d += "#define VERTEX_COLOR\n";
    if (s.effect() == ShaderEffect::HueCycle) d += "#define HUE_CYCLE\n";
    if (s.effect() == ShaderEffect::UVFlow) d += "#define UV_FLOW\n";
    return d;
}

// Gives the number sent as u_fogMode and handed to the world widgets as WorldFog::mode. 0 means no
// fog, whatever fogMode says while fog is off.
int FogModeIndex(const RenderSettingsValues& s) {
    if (!s.fog) return 0;
    switch (s.fogMode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    // Reached only by a value outside the three modes, which then draws without fog.
    return 0;
}

// Rounds to the nearest pixel, halves away from zero: 10.4 gives 10 and 10.5 gives 11. Viewport
// and scissor both go through it, so they cover the same pixels.
GLint Px(float v) { return static_cast<GLint>(std::lround(v)); }

// The uniforms of each program, resolved once when it links and set by position.
enum class SceneU : size_t {
    ViewProj,
    MainTexST,
    CameraPos,
    Time,
    Effect,
    FogMode,
    FogParams,
    FogColor,
    LightDir,
    LightColor,
    Ambient,
    Glossiness,
    Emission,
    Color,
    MainTex,
    ShadowMap,
    ShadowViewProj,
    ShadowParams,
    SilhouetteShadow,
};
// Entry n names the uniform for SceneU value n, so both lists must change together. Two swapped
// names would still compile, because the assert below compares only the counts.
constexpr const char* kSceneUniforms[] = {
    "u_viewProj",  "u_mainTexST", "u_cameraPos",  "u_time",      "u_effect",         "u_fogMode",
    "u_fogParams", "u_fogColor",  "u_lightDir",   "u_lightColor", "u_ambient",       "u_glossiness",
    "u_emission",  "u_color",     "u_mainTex",    "u_shadowMap", "u_shadowViewProj", "u_shadowParams",
    "u_silhouetteShadow",
};
// SilhouetteShadow has to stay the last enumerator: its value 18 plus 1 must equal the 19 names.
static_assert(std::size(kSceneUniforms) == static_cast<size_t>(SceneU::SilhouetteShadow) + 1);

// This pair and the two after it follow the same positional rule, but have no assert to catch a
// name added to one side only.
enum class SkyU : size_t { InvViewProj, Top, Horizon, Bottom, FogColor, FogAmount };
constexpr const char* kSkyUniforms[] = {"u_invViewProj", "u_top", "u_horizon", "u_bottom", "u_fogColor", "u_fogAmount"};
enum class BlitU : size_t { Tex, Color };
constexpr const char* kBlitUniforms[] = {"u_tex", "u_color"};
enum class ShadowU : size_t { ViewProj };
constexpr const char* kShadowUniforms[] = {"u_viewProj"};

}  // namespace

// The values every draw of one camera shares.
struct GlRenderer::Pass {
    // Differs for each camera drawn. A Variant remembers the stamp it last uploaded, which is how
    // ApplyPassUniforms knows whether its uniforms are still current.
    int64_t stamp = 0;
    Mat4 viewProj;
    Vec3 cameraPos;
    Vec3 lightDir{0, -1, 0};
    // Black unless a sun is found, which leaves ambient light alone.
    Vec3 lightColor{0, 0, 0};
    Vec3 ambient;
    int fogMode = 0;
    Vec3 fogColor;
    // Density, start distance and end distance, in that order.
    Vec3 fogParams;
    // Set only after the shadow map has been drawn for this camera; DrawItems picks shadowed
    // variants by it.
    bool shadows = false;
    Mat4 shadowViewProj;
    // Strength from 0 to 1, shadow distance, world size of a shadow texel, and 1 for soft or 0 for
    // hard edges.
    Vec4 shadowParams{};
    float time = 0;
};

GlRenderer::GlRenderer(TextRasterizer& text, int multisamples, const std::filesystem::path& programCache)
    : text_(text), atlas_(text) {
    if (multisamples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // More than the driver has: drawn without, as a window asked for too many would be.
        if (multisamples <= most) wantedSamples_ = multisamples;
    }
    programCache_.Open(programCache);
    // Only what the first frame draws is built here (the sky and the UI): the shadow and copy programs,
    // and the shadow map, wait for their first use.
    if (!skyProgram_.Build(glsl::kSkyVertex, glsl::kSkyFragment, {}, kSkyUniforms, &programCache_))
        error_ = "sky program: " + skyProgram_.error();
    ui_ = std::make_unique<UiDrawer>(textures_, atlas_, text_, sprites_, &programCache_);
    if (!ui_->valid() && error_.empty()) error_ = "UI program: " + ui_->error();
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    // Meshes wind their front faces clockwise as the cameras see them.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

bool GlRenderer::Ready(GlProgram& program, bool& tried, const char* vs, const char* fs,
                       std::span<const char* const> uniforms, const char* what) {
    if (tried) return program.valid();
    tried = true;
    if (!program.Build(vs, fs, {}, uniforms, &programCache_))
        Debug::LogError(std::string("The ") + what + " does not build: " + program.error());
    return program.valid();
}

bool GlRenderer::BlitReady() {
    const bool first = !blitTried_;
    if (!Ready(blitProgram_, blitTried_, glsl::kBlitVertex, glsl::kBlitFragment, kBlitUniforms, "copy program"))
        return false;
    if (first) {
        blitProgram_.Use();
        glUniform1i(blitProgram_.At(BlitU::Tex), 0);
    }
    return true;
}

GlRenderer::~GlRenderer() {
    ReleaseScreen();
    atlas_.Clear();
    ui_.reset();
    shadowMap_.reset();
    programs_.clear();
    sceneByDefines_.clear();
    meshes_.Clear();
    textures_.Clear();
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (uiLayer_.fbo) glDeleteFramebuffers(1, &uiLayer_.fbo);
    if (uiLayerColor_) glDeleteTextures(1, &uiLayerColor_);
    if (resolve_.fbo) glDeleteFramebuffers(1, &resolve_.fbo);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
}

// Makes the whole surface the game area, so letterboxed() is false afterwards.
void GlRenderer::SetSurfaceSize(int w, int h) {
    SetSurfaceSize(w, h, GameArea{0, 0, std::max(1, w), std::max(1, h)});
}

// Sizes are raised to at least 1, so a window reported as 0 by 0 still gives textures and
// renderbuffers a valid size. The area's x and y are taken as given.
void GlRenderer::SetSurfaceSize(int w, int h, const GameArea& game) {
    surfaceW_ = std::max(1, w);
    surfaceH_ = std::max(1, h);
    game_ = game;
    game_.width = std::max(1, game_.width);
    game_.height = std::max(1, game_.height);
}

// True as soon as the game area differs from the surface: a 1280x720 area at y 40 in a 1280x800
// window has bars. Render then clears the bars and DrawCanvases goes through the separate UI
// layer.
bool GlRenderer::letterboxed() const {
    return game_.x != 0 || game_.y != 0 || game_.width != surfaceW_ || game_.height != surfaceH_;
}

GlRenderer::Variant* GlRenderer::ProgramFor(const Shader* shader, bool shadowed) {
    if (!shader) shader = Shader::ErrorShader();
    ShaderPrograms& programs = programs_[shader];
    Variant& v = shadowed ? programs.shadowed : programs.plain;
    if (v.tried) {
        if (v.program) return &v;
        // The error shader stands in, as for any surface without a working shader.
        return shader != Shader::ErrorShader() ? ProgramFor(Shader::ErrorShader(), false) : nullptr;
    }
    v.tried = true;
    std::string defines = DefinesFor(*shader);
    if (shadowed) defines += "#define SHADOWED\n";
    // Shaders that differ only in what their materials set share one program: each is a compile fewer.
    std::shared_ptr<GlProgram>& shared = sceneByDefines_[defines];
    if (!shared) {
        auto p = std::make_shared<GlProgram>();
        if (!p->Build(glsl::kSceneVertex, glsl::kSceneFragment, defines, kSceneUniforms, &programCache_)) {
            Debug::LogError("Shader '" + shader->name() + "' does not build: " + p->error());
            sceneByDefines_.erase(defines);
            return shader != Shader::ErrorShader() ? ProgramFor(Shader::ErrorShader(), false) : nullptr;
        }
        p->Use();
        glUniform1i(p->At(SceneU::MainTex), 0);
        glUniform1i(p->At(SceneU::ShadowMap), 1);
        shared = std::move(p);
    }
    v.program = shared;
    return &v;
}

// Sends the camera's shared values, with v's program already in use. Uniforms keep their values
// while other programs run, so the stamp lets a variant that draws three materials for one camera
// upload them only for the first.
void GlRenderer::ApplyPassUniforms(Variant& v, const Pass& pass) {
    if (v.passStamp == pass.stamp) return;
    v.passStamp = pass.stamp;
    const GlProgram& p = *v.program;
    glUniformMatrix4fv(p.At(SceneU::ViewProj), 1, GL_FALSE, pass.viewProj.m);
    glUniform3f(p.At(SceneU::CameraPos), pass.cameraPos.x, pass.cameraPos.y, pass.cameraPos.z);
    glUniform3f(p.At(SceneU::LightDir), pass.lightDir.x, pass.lightDir.y, pass.lightDir.z);
    glUniform3f(p.At(SceneU::LightColor), pass.lightColor.x, pass.lightColor.y, pass.lightColor.z);
    glUniform3f(p.At(SceneU::Ambient), pass.ambient.x, pass.ambient.y, pass.ambient.z);
    glUniform3f(p.At(SceneU::FogColor), pass.fogColor.x, pass.fogColor.y, pass.fogColor.z);
    glUniform3f(p.At(SceneU::FogParams), pass.fogParams.x, pass.fogParams.y, pass.fogParams.z);
    glUniform1f(p.At(SceneU::Time), pass.time);
    glUniformMatrix4fv(p.At(SceneU::ShadowViewProj), 1, GL_FALSE, pass.shadowViewProj.m);
    // Without a shadow map all four values are zero, so nothing from an earlier camera stays in
    // the program.
    const Vec4 sp = pass.shadows ? pass.shadowParams : Vec4{};
    glUniform4f(p.At(SceneU::ShadowParams), sp.x, sp.y, sp.z, sp.w);
}

// Sets the uniforms, texture and fixed state that depend on the material; p must be in use and the
// material must have a shader. When p is the error program standing in, the state still follows
// the material's own shader, and uniforms p lacks resolve to -1, which GL ignores.
void GlRenderer::ApplyMaterial(GlProgram& p, const Material& m, const Pass& pass) {
    const Shader& s = *m.shader();
    glUniform4f(p.At(SceneU::Color), m.color.r, m.color.g, m.color.b, m.color.a);
    // Texture scale in xy, offset in zw.
    glUniform4f(p.At(SceneU::MainTexST), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    // Sent per material and not with the pass, because a shader that opts out of fog needs 0 even
    // while the scene has fog.
    glUniform1i(p.At(SceneU::FogMode), s.fogged() ? pass.fogMode : 0);
    // Sent even when zero, since the same program may still hold values from the material before.
    Vec4 effect{};
    if (s.effect() == ShaderEffect::HueCycle)
        effect = {m.GetFloat("_Speed"), m.GetFloat("_Saturation"), m.GetFloat("_Brightness"), 0};
    else if (s.effect() == ShaderEffect::UVFlow)
        effect = {m.GetFloat("_FlowSpeedX"), m.GetFloat("_FlowSpeedY"), 0, 0};
    glUniform4f(p.At(SceneU::Effect), effect.x, effect.y, effect.z, effect.w);
    if (s.lighting() == ShaderLighting::Lit) {
        // A material without these properties gets black emission and zero glossiness, which also
        // clears what another material left.
        const Color e = m.HasProperty("_EmissionColor") ? m.GetColor("_EmissionColor") : Color::Black();
        glUniform3f(p.At(SceneU::Emission), e.r, e.g, e.b);
        glUniform1f(p.At(SceneU::Glossiness), m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.0f);
    }
    if (IsSilhouette(s)) glUniform1f(p.At(SceneU::SilhouetteShadow), m.GetFloat("_ShadowStrength"));
    glActiveTexture(GL_TEXTURE0);
    // Untextured shaders bind the plain white texture, so the previous material's picture does not
    // linger on unit 0.
    glBindTexture(GL_TEXTURE_2D, s.usesTexture() ? textures_.Sample(m.mainTexture.get(), frame_) : textures_.white());

    // Blending, depth writes and culling by the shader.
    if (s.blend() == ShaderBlend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors because the target may be a texture whose alpha is kept.
        // Additive leaves the destination alpha alone; normal blending accumulates coverage, so
        // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        if (s.blend() == ShaderBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The depth mask also governs glClear, so code that clears depth after a draw has to switch it
    // back on first.
    glDepthMask(s.writesDepth() ? GL_TRUE : GL_FALSE);
    if (s.cull() == ShaderCull::Back)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Copies instances_ to the start of the instance buffer and returns the byte count. When the
// buffer is too small it at least doubles: with room for 640 bytes, 704 bytes (11 matrices)
// allocate 1280. The shadow pass and the scene passes reuse the buffer in turn; GL runs commands
// in order, so draws already issued keep their data.
size_t GlRenderer::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    return bytes;
}

namespace {

// Rejects items without a mesh, with less than one triangle, or whose range runs past the mesh's
// indices. With 36 indices, start 30 and count 6 pass, while start 33 and count 6 reach 39 and
// fail. The item then gets no draw at all.
bool Drawable(const DrawItem& d) {
    return d.mesh && static_cast<size_t>(d.range.indexStart) + d.range.indexCount <= d.mesh->triangles.size() &&
           d.range.indexCount >= 3;
}

// receiveShadows is compared too, because it selects the program variant and one instanced draw
// can use only one.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.range == b.range && a.material == b.material &&
           a.renderer->receiveShadows == b.renderer->receiveShadows;
}

// Points the bound vertex array's model matrix at one group's first instance, so the mesh's array
// must be bound before the call. A matrix takes four attribute slots of 16 bytes with a stride of
// 64. ES 3.0 has no base instance, so the group's start goes into the offset: from byte 192 the
// columns are at 192, 208, 224 and 240.
void PointInstances(GLuint vbo, size_t offsetBytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(glsl::kAttrModel + c, 4, GL_FLOAT, GL_FALSE, 64,
                              reinterpret_cast<void*>(offsetBytes + c * 16));
}

}  // namespace

// Runs of items in draw order that `same` puts together become one instanced draw; their world matrices
// go to the instance buffer. The lists are members, so a steady frame allocates nothing here.
template <class Same>
void GlRenderer::GroupInstances(const std::vector<DrawItem>& items, Same same) {
    groups_.clear();
    instances_.clear();
    // Room for every item the order can hold, each its own group at worst: made once, with the order's.
    if (groups_.capacity() < order_.capacity()) groups_.reserve(order_.capacity());
    if (instances_.capacity() < order_.capacity() * 16) instances_.reserve(order_.capacity() * 16);
    for (size_t i : order_) {
        const DrawItem& d = items[i];
        if (groups_.empty() || !same(items[groups_.back().item], d)) groups_.push_back({i, 0, instances_.size() * 4});
        instances_.insert(instances_.end(), d.world.m, d.world.m + 16);
        ++groups_.back().count;
    }
    UploadInstances();
}

// Draws items first to last - 1. Opaque ones are re-sorted for fewer, larger draws; transparent
// ones keep the list's order, because blending depends on it. The target, viewport and the shadow
// map on unit 1 must already be set.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items, size_t first, size_t last, Pass& pass, bool opaque) {
    order_.clear();
    for (size_t i = first; i < last; ++i)
        if (Drawable(items[i])) order_.push_back(i);
    if (order_.empty()) return;
    if (opaque) {
        // The list comes grouped by queue, shader and material; inside a material, the same mesh is
        // brought together so it goes out as one instanced draw.
        // Ties keep the list's order (the indices are its positions), as a stable sort would, without the
        // buffer std::stable_sort takes from the heap on every call.
        std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
            const DrawItem& x = items[a];
            const DrawItem& y = items[b];
            if (x.queue != y.queue) return x.queue < y.queue;
            // Comparing addresses gives no meaningful order, but it puts equal shaders, and on the
            // next line equal materials, side by side.
            if (x.material->shader() != y.material->shader()) return x.material->shader() < y.material->shader();
            if (x.material != y.material) return x.material < y.material;
            if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
            if (x.range.indexStart != y.range.indexStart) return x.range.indexStart < y.range.indexStart;
            return a < b;
        });
    }
    GroupInstances(items, SameDraw);

    // Makes the first group bind its program and apply its material, whatever the shadow pass, sky
    // or a blit left bound.
    lastProgram_ = nullptr;
    for (const DrawGroup& g : groups_) {
        const DrawItem& d = items[g.item];
        // The map, the renderer and the shader must all agree. The group's first item answers for
        // the rest, since SameDraw compared the material and receiveShadows.
        const bool shadowed = pass.shadows && d.renderer->receiveShadows && d.material->shader()->receivesShadows();
        Variant* v = ProgramFor(d.material->shader(), shadowed);
        if (!v) continue;
        GlProgram* p = v->program.get();
        // Two groups with the same material and program share one setup. A new material on the
        // same program skips Use, and ApplyPassUniforms returns at once.
        if (p != lastProgram_ || d.material != lastMaterial_) {
            if (p != lastProgram_) p->Use();
            ApplyPassUniforms(*v, pass);
            ApplyMaterial(*p, *d.material, pass);
            // Counts changes of material only: one material split over its plain and shadowed
            // programs in succession counts once.
            if (d.material != lastMaterial_) ++sceneStats_->materialChanges;
            lastMaterial_ = d.material;
            lastProgram_ = p;
        }
        if (shadowed) ++stats_.shadowedDraws;
        const GlMeshCache::Entry& mesh = meshes_.Get(*d.mesh, frame_);
        glBindVertexArray(mesh.vao);
        PointInstances(instanceVbo_, g.offset);
        // The offset is in bytes, with 4-byte indices: indexStart 36 becomes 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(d.range.indexStart) * 4), g.count);
        ++sceneStats_->drawCalls;
        if (g.count > 1) ++sceneStats_->instancedDraws;
        sceneStats_->instances += g.count;
        // A range of 36 indices drawn 5 times counts 12 * 5 = 60 triangles. The vertex count next
        // to it takes the whole mesh, even when the range covers part of it.
        sceneStats_->triangles += static_cast<int64_t>(d.range.indexCount / 3) * g.count;
        sceneStats_->vertices += static_cast<int64_t>(d.mesh->vertexCount()) * g.count;
    }
    // Unbound so that a later index buffer bind does not get recorded in the last mesh's vertex
    // array.
    glBindVertexArray(0);
}

// Draws the casters with the shadow program, target and state that DrawCamera has set up.
// Materials play no part in the sort or the grouping, so copies of a mesh in different materials
// still share one instanced draw.
void GlRenderer::DrawShadowCasters(const std::vector<DrawItem>& casters) {
    order_.clear();
    for (size_t i = 0; i < casters.size(); ++i)
        if (Drawable(casters[i])) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const DrawItem& x = casters[a];
        const DrawItem& y = casters[b];
        if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
        if (x.range.indexStart != y.range.indexStart) return x.range.indexStart < y.range.indexStart;
        return a < b;  // the list's order for ties, as a stable sort
    });
    GroupInstances(casters, [](const DrawItem& a, const DrawItem& b) { return a.mesh == b.mesh && a.range == b.range; });
    for (const DrawGroup& g : groups_) {
        const DrawItem& d = casters[g.item];
        const GlMeshCache::Entry& mesh = meshes_.Get(*d.mesh, frame_);
        glBindVertexArray(mesh.vao);
        PointInstances(instanceVbo_, g.offset);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(d.range.indexStart) * 4), g.count);
        // A shadow draw counts both in the total and in the shadow count.
        ++sceneStats_->drawCalls;
        ++sceneStats_->shadowDrawCalls;
        if (g.count > 1) ++sceneStats_->instancedDraws;
        sceneStats_->instances += g.count;
        sceneStats_->triangles += static_cast<int64_t>(d.range.indexCount / 3) * g.count;
        sceneStats_->vertices += static_cast<int64_t>(d.mesh->vertexCount()) * g.count;
    }
    glBindVertexArray(0);
}

// Fills the bound viewport with the sky from three vertices. It changes depth, blend and cull
// state, so what follows has to set its own.
void GlRenderer::DrawSky(const RenderWorld& world, const Camera& camera, const Mat4& viewProj) {
    const RenderSettingsValues& s = world.settings;
    float fogAmount = 0;
    // Fog is measured at the far plane but no further than 300: a far plane of 1000 uses 300, one
    // of 100 uses 100. A fog factor of 0.25 there makes the sky 0.75 fog.
    if (s.fog) fogAmount = 1 - RenderSettings::FogFactor(s, std::min(camera.farClipPlane, 300.0f));
    skyProgram_.Use();
    const Mat4 inv = viewProj.Inverse();
    glUniformMatrix4fv(skyProgram_.At(SkyU::InvViewProj), 1, GL_FALSE, inv.m);
    glUniform3f(skyProgram_.At(SkyU::Top), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
    glUniform3f(skyProgram_.At(SkyU::Horizon), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b);
    glUniform3f(skyProgram_.At(SkyU::Bottom), s.skyBottomColor.r, s.skyBottomColor.g, s.skyBottomColor.b);
    glUniform3f(skyProgram_.At(SkyU::FogColor), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform1f(skyProgram_.At(SkyU::FogAmount), Clamp01(fogAmount));
    // On the far plane, behind everything drawn so far: only the pixels left at the cleared depth are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth, so a strict GL_LESS would reject every pixel of
    // it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.skyDraws;
    lastMaterial_ = nullptr;
    lastProgram_ = nullptr;
}

void GlRenderer::Blit(GLuint source, const Target& dst, Color tint, Blend blend) {
    if (!BlitReady()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(dst.x, dst.y, dst.width, dst.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (blend == Blend::Premultiplied) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else if (blend == Blend::Alpha && tint.a < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    blitProgram_.Use();
    glUniform4f(blitProgram_.At(BlitU::Color), tint.r, tint.g, tint.b, tint.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    ++stats_.blits;
    lastMaterial_ = nullptr;
    lastProgram_ = nullptr;
}

// Runs the buffers a camera holds for one event, then restores the camera's framebuffer, viewport
// and scissor. With no buffers it returns before touching any state.
void GlRenderer::RunCommands(Camera& camera, CameraEvent event, const Target& target, const Rect& viewport) {
    const auto& buffers = camera.GetCommandBuffers(event);
    if (buffers.empty()) return;
    for (const auto& buffer : buffers) {
        ++sceneStats_->commandBuffers;
        for (const RenderCommand& c : buffer->commands()) {
            // A command without a destination works on the camera's whole target, not just its
            // viewport.
            Target dst = target;
            if (c.destination) {
                const auto& t = textures_.TargetOf(*c.destination, frame_);
                dst = {t.fbo, 0, 0, t.width, t.height};
            }
            if (c.kind == RenderCommand::Kind::ClearRenderTarget) {
                glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
                // The game's screen is the game area, not the bars beside it.
                glEnable(GL_SCISSOR_TEST);
                glScissor(dst.x, dst.y, dst.width, dst.height);
                // The draws before may have switched depth writes off, and the depth clear would
                // then do nothing.
                glDepthMask(GL_TRUE);
                glClearColor(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, c.backgroundColor.a);
                glClear((c.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (c.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
            } else {
                const GLuint src = textures_.Sample(c.source.get(), frame_);
                // Only the material's colour is taken; its shader is not run. White has alpha 1,
                // so without a material the blit does not blend.
                const Color tint = c.material ? c.material->color : Color::White();
                Blit(src, dst, tint, Blend::Alpha);
            }
        }
    }
    // Back to the camera's own target and view.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(Px(viewport.x), Px(viewport.y), Px(viewport.width), Px(viewport.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(Px(viewport.x), Px(viewport.y), Px(viewport.width), Px(viewport.height));
}

void GlRenderer::DrawCamera(RenderWorld& world, Camera& cam, Light* sun, bool backgroundOnly) {
    // Cameras on the screen draw into the window's game area; their rectangles are relative to it.
    Target target{screen_.fbo, game_.x, game_.y, game_.width, game_.height};
    if (cam.targetTexture) {
        const auto& t = textures_.TargetOf(*cam.targetTexture, frame_);
        target = {t.fbo, 0, 0, t.width, t.height};
    }
    Rect vp = cam.pixelRect();
    if (vp.width < 1 || vp.height < 1) return;
    vp.x += static_cast<float>(target.x);
    vp.y += static_cast<float>(target.y);
    ++sceneStats_->cameras;

    Pass pass;
    pass.stamp = ++passStamp_;
    pass.viewProj = cam.viewProjectionMatrix();
    pass.cameraPos = cam.transform().position();
    const RenderSettingsValues& rs = world.settings;
    pass.ambient = Vec3{rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b} * rs.ambientIntensity;
    pass.fogMode = FogModeIndex(rs);
    pass.fogColor = {rs.fogColor.r, rs.fogColor.g, rs.fogColor.b};
    pass.fogParams = {rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance};
    pass.time = static_cast<float>(Time::time);
    // One directional light and the ambient light make the lighting; the sun's culling mask only decides
    // what casts shadows.
    if (sun) {
        pass.lightDir = sun->direction().Normalized();
        pass.lightColor = Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
    }

    // Shadows first: they have their own target.
    if (sun && !backgroundOnly) {
        world.BuildShadowCasters(cam, *sun, casters_);
        if (!casters_.empty() && Ready(shadowProgram_, shadowTried_, glsl::kShadowVertex, glsl::kShadowFragment,
                                       kShadowUniforms, "shadow program")) {
            const int size = GlShadowMap::SizeFor(surfaceW_, surfaceH_);
            if (!shadowMap_ || shadowMap_->size() != size) shadowMap_ = std::make_unique<GlShadowMap>(size);
            const float distance = world.quality.shadowDistance;
            pass.shadowViewProj = shadowMap_->Fit(cam, *sun, distance, casters_);
            shadowMap_->BeginPass();
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            // Both faces: thin pieces (plates, leaves) still throw a shadow.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            shadowProgram_.Use();
            glUniformMatrix4fv(shadowProgram_.At(ShadowU::ViewProj), 1, GL_FALSE, pass.shadowViewProj.m);
            DrawShadowCasters(casters_);
            glDisable(GL_POLYGON_OFFSET_FILL);
            const bool soft = sun->shadows == LightShadows::Soft && world.quality.shadows == ShadowQuality::All;
            pass.shadows = true;
            shadowsDrawn_ = true;
            pass.shadowParams = {Clamp01(sun->shadowStrength), distance, shadowMap_->texelWorldSize(),
                                 soft ? 1.0f : 0.0f};
            glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
            const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(Px(vp.x), Px(vp.y), Px(vp.width), Px(vp.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(Px(vp.x), Px(vp.y), Px(vp.width), Px(vp.height));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky goes behind the opaque objects, where they left the cleared depth, so it shades only what
    // shows of it; commands that draw into the picture before then keep it first, under them.
    const bool sky = cam.clearFlags == CameraClearFlags::Skybox;
    const bool skyFirst = sky && (!cam.GetCommandBuffers(CameraEvent::BeforeForwardOpaque).empty() ||
                                  !cam.GetCommandBuffers(CameraEvent::AfterForwardOpaque).empty());
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            if (skyFirst) DrawSky(world, cam, pass.viewProj);
            break;
        case CameraClearFlags::SolidColor: {
            const Color c = cam.backgroundColor;
            // A camera on the screen leaves an opaque picture; one into a texture keeps its alpha.
            glClearColor(c.r, c.g, c.b, cam.targetTexture ? c.a : 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    if (backgroundOnly) {
        if (sky && !skyFirst) DrawSky(world, cam, pass.viewProj);
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    world.BuildDrawList(cam, items_);
    // The draw order takes as many as the list has room for: a frame that draws more than the last one
    // (a pattern of many parts coming into view) costs no heap.
    if (order_.capacity() < items_.capacity()) order_.reserve(items_.capacity());
    size_t split = 0;
    while (split < items_.size() && items_[split].queue <= kLastOpaqueQueue) ++split;

    RunCommands(cam, CameraEvent::BeforeForwardOpaque, target, vp);
    lastMaterial_ = nullptr;
    DrawItems(items_, 0, split, pass, true);
    RunCommands(cam, CameraEvent::AfterForwardOpaque, target, vp);
    if (sky && !skyFirst) DrawSky(world, cam, pass.viewProj);
    RunCommands(cam, CameraEvent::BeforeForwardAlpha, target, vp);
    lastMaterial_ = nullptr;
    DrawItems(items_, split, items_.size(), pass, false);
    // Widgets standing in the world, over the transparent objects.
    seen_.clear();
    for (ui::Graphic* g : worldGraphics_)
        if (cam.Sees(g->gameObject().layer)) seen_.push_back(g);
    if (!seen_.empty()) {
        WorldFog fog;
        fog.mode = pass.fogMode;
        fog.color = pass.fogColor;
        fog.params = pass.fogParams;
        UiStats ui;
        ui_->DrawWorld(seen_, cam, vp.height, fog, frame_, ui);
        stats_.uiDrawCalls += ui.drawCalls;
        stats_.uiGraphics += ui.graphics;
        lastMaterial_ = nullptr;
        lastProgram_ = nullptr;
        glEnable(GL_SCISSOR_TEST);
    }
    RunCommands(cam, CameraEvent::AfterForwardAlpha, target, vp);
    RunCommands(cam, CameraEvent::BeforeImageEffects, target, vp);
    RunCommands(cam, CameraEvent::AfterImageEffects, target, vp);
    RunCommands(cam, CameraEvent::AfterEverything, target, vp);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The programs of every material a renderer of the world holds, shown yet or not (a burst's, a
// pickup's, a pattern's still in the pool), made one a frame once the world has been drawn: the first
// coin or near miss of a run builds none in its frame. Renderers made later are gone through in turn.
void GlRenderer::WarmPrograms(const RenderWorld& world) {
    const std::vector<Renderer*>& renderers = world.renderers();
    if (renderers.size() != warmedCount_ && warmNext_ >= renderers.size()) warmNext_ = 0;
    auto untried = [&](const Shader* s, bool shadowed) {
        auto it = programs_.find(s);
        return it == programs_.end() || !(shadowed ? it->second.shadowed : it->second.plain).tried;
    };
    while (warmNext_ < renderers.size()) {
        const Renderer* r = renderers[warmNext_];
        for (const auto& m : r->sharedMaterials()) {
            const Shader* s = m ? m->shader() : nullptr;
            if (!s) continue;
            const bool shadowed = shadowsDrawn_ && r->receiveShadows && s->receivesShadows();
            if (untried(s, false) || (shadowed && untried(s, true))) {
                ProgramFor(s, false);
                if (shadowed) ProgramFor(s, true);
                return;  // one shader a frame: the frame stays short
            }
        }
        ++warmNext_;
    }
    warmedCount_ = renderers.size();
}

// What every graphic keeps for drawing, made as the graphics are made (shown or not yet): gone through
// again only when the UI's components change.
void GlRenderer::PrepareGraphics() {
    ui::UIRegistry* registry = ui::UIRegistry::Current();
    if (!registry || registry->version() == graphicsPrepared_) return;
    for (ui::Graphic* g : registry->graphics()) ui_->Prepare(*g);
    graphicsPrepared_ = registry->version();
}

void GlRenderer::CollectWorldGraphics() {
    worldGraphics_.clear();
    // The UI's registry keeps the graphics that stand in the world as they are switched on and off: a copy
    // of its list (the drawing puts it in depth order), not a look at every graphic, each frame.
    ui::UIRegistry* registry = ui::UIRegistry::Current();
    if (!registry) return;
    const std::vector<ui::Graphic*>& world = registry->worldGraphics();
    worldGraphics_.assign(world.begin(), world.end());
}

// Gives the UI layer the game area's size, reallocating only when that changes. The framebuffer
// and texture names are kept, and the storage is replaced.
void GlRenderer::EnsureUiLayer() {
    if (uiLayer_.fbo && uiLayer_.width == game_.width && uiLayer_.height == game_.height) return;
    if (!uiLayer_.fbo) {
        glGenFramebuffers(1, &uiLayer_.fbo);
        glGenTextures(1, &uiLayerColor_);
    }
    uiLayer_.width = game_.width;
    uiLayer_.height = game_.height;
    glBindTexture(GL_TEXTURE_2D, uiLayerColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, uiLayer_.width, uiLayer_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The layer is copied to an area of its own size, one texel per pixel, so nearest keeps it
    // sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, uiLayer_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiLayerColor_, 0);
}

void GlRenderer::DrawCanvases() {
    if (!Engine::HasCurrent()) return;
    auto* uiSystem = Engine::Current().FindService<ui::UISystem>();
    if (!uiSystem) return;
    // Layout first, so the graphics are drawn where this frame's layout puts them.
    uiSystem->UpdateLayout();
    const auto& graphics = uiSystem->Graphics();
    if (graphics.empty()) return;
    UiStats ui;
    if (!letterboxed()) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        ui_->DrawScreen(graphics, surfaceW_, surfaceH_, frame_, ui);
    } else {
        // The drawer draws from the target's corner: into a clear layer of the game area's size, whose
        // colours its blending leaves premultiplied, then over the area.
        EnsureUiLayer();
        glBindFramebuffer(GL_FRAMEBUFFER, uiLayer_.fbo);
        glViewport(0, 0, uiLayer_.width, uiLayer_.height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_->DrawScreen(graphics, uiLayer_.width, uiLayer_.height, frame_, ui);
        Blit(uiLayerColor_, Target{screen_.fbo, game_.x, game_.y, game_.width, game_.height}, Color::White(),
             Blend::Premultiplied);
    }
    stats_.uiDrawCalls += ui.drawCalls;
    stats_.uiGraphics += ui.graphics;
    lastMaterial_ = nullptr;
    lastProgram_ = nullptr;
}

void GlRenderer::Render(RenderWorld& world) {
    ++frame_;
    if (frame_ == 1) StartTimeline::Mark("first frame: logic stepped");
    stats_ = DesktopFrameStats{};
    RenderStats& scene = world.stats();
    scene.Reset();
    sceneStats_ = &scene;
    atlas_.BeginFrame(frame_);

    // Into the window's picture: bars beside a letterboxed game, black where no camera draws.
    EnsureScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, surfaceW_, surfaceH_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (letterboxed()) {
        glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(game_.x, game_.y, game_.width, game_.height);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    CollectWorldGraphics();
    world.CamerasInRenderOrder(cameras_);
    Light* sun = world.MainLight();
    // A light frame draws what the cameras clear to and the UI: no shader of the world is compiled for it.
    const bool light = lightFrames_ > 0;
    if (light) --lightFrames_;
    for (Camera* cam : cameras_) DrawCamera(world, *cam, sun, light);
    if (frame_ == 1) StartTimeline::Mark("first frame: cameras drawn");
    // Readying what later frames may need waits until the world has been shown: the first frames stay
    // as short as they can.
    if (!light && ++worldFrames_ > kWorldFramesBeforeWarming) {
        WarmPrograms(world);
        PrepareGraphics();
    }

    DrawCanvases();
    if (frame_ == 1) StartTimeline::Mark("first frame: canvases drawn");
    ResolveScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    stats_.textRasterized = atlas_.rasterizedThisFrame();
    stats_.textLinesCached = static_cast<int>(atlas_.lineCount());
    stats_.scene = scene;
    sceneStats_ = nullptr;
    if (frame_ % kEvictEvery == 0) {
        meshes_.Evict(frame_, kEvictAge);
        textures_.Evict(frame_, kEvictAge);
        atlas_.Evict(kEvictAge);
    }
}

// The window itself has no samples: a window with them costs llvmpipe a third of a second more to
// open than one without, and its own picture with them costs the same to draw.
void GlRenderer::EnsureScreen() {
    // With no samples wanted no picture is made, and the frame is drawn straight into the window.
    if (wantedSamples_ <= 0) return;
    if (screen_.fbo && screen_.width == surfaceW_ && screen_.height == surfaceH_) return;
    ReleaseScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The resolve needs the window's own format: with alpha only where the window has it.
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    // Empties the error queue, so the checks below report only what creating the picture causes.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &screen_.fbo);
    glGenRenderbuffers(1, &screenColor_);
    glGenRenderbuffers(1, &screenDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
    // Colour and depth must have the same sample count, or the framebuffer is not complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples_, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, surfaceW_,
                                     surfaceH_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples_, GL_DEPTH_COMPONENT24, surfaceW_, surfaceH_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    screen_.width = surfaceW_;
    screen_.height = surfaceH_;
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
    if (ok) {
        // One resolve now, so a driver that refuses it is found before a frame is lost to it.
        ResolveScreen();
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (ok) return;
    Debug::Log("Window: no " + std::to_string(wantedSamples_) + "x multisampled picture; drawing without");
    ReleaseScreen();
    // Turns the attempt off for good, so a refusing driver costs one try and one log line, not one
    // each frame.
    wantedSamples_ = 0;
}

// Can be called with nothing allocated, or twice: the handles are cleared after deletion.
void GlRenderer::ReleaseScreen() {
    if (screen_.fbo) glDeleteFramebuffers(1, &screen_.fbo);
    if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    screen_ = Target{};
    screenColor_ = screenDepth_ = 0;
}

void GlRenderer::ResolveScreen() {
    if (!screen_.fbo) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, screen_.width, screen_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A multisampled window is read through a resolve into a picture of its own format: some drivers read
// only one sample of each pixel straight from the window, and the picture would lose the smoothed edges
// the window shows.
GLuint GlRenderer::ResolvedScreen() {
    // The result is the framebuffer to read from. 0 stands for the window itself, returned when it
    // has no samples or when the resolve failed.
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples <= 0) return 0;
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    if (!resolve_.fbo) {
        glGenFramebuffers(1, &resolve_.fbo);
        glGenRenderbuffers(1, &resolveColor_);
    }
    // Storage is replaced only when the surface size changes.
    if (resolve_.width != surfaceW_ || resolve_.height != surfaceH_) {
        resolve_.width = surfaceW_;
        resolve_.height = surfaceH_;
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, surfaceW_, surfaceH_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    // Old errors are dropped, so the check at the end speaks for the copy alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, surfaceW_, surfaceH_, 0, 0, surfaceW_, surfaceH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR ? resolve_.fbo : 0;
}

// Returns the window's picture as RGBA, top row first. Before the first Render it returns false
// and leaves the outputs untouched. The flip swaps rows in place from both ends: of 5 rows, 0 goes
// with 4 and 1 with 3, while 2 stays.
bool GlRenderer::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (frame_ == 0) return false;
    width = surfaceW_;
    height = surfaceH_;
    const size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(stride * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ResolvedScreen());
    // No padding between rows, so row y starts at stride * y as the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures go top row first. The window is opaque.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(&rgba[stride * static_cast<size_t>(y)], &rgba[stride * static_cast<size_t>(y + 1)],
                         &rgba[stride * static_cast<size_t>(height - 1 - y)]);
    // Every fourth byte from index 3 is alpha: 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine::desktop
