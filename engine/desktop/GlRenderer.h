#pragma once
#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/desktop/GameArea.h"
#include "engine/desktop/GlMeshCache.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlProgramCache.h"
#include "engine/desktop/GlTextureCache.h"
#include "engine/desktop/SpriteLibrary.h"
#include "engine/desktop/TextAtlas.h"
#include "engine/desktop/UiDrawer.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"

namespace engine {
class Camera;
class Light;
class Shader;
}  // namespace engine

namespace engine::ui {
class Graphic;
}

namespace engine::desktop {

class GlShadowMap;
class TextRasterizer;

// What the last frame cost, beyond the scene's draw calls in RenderWorld::stats().
struct DesktopFrameStats {
    RenderStats scene;  // the same numbers as RenderWorld::stats()
    int skyDraws = 0;
    int shadowedDraws = 0;   // scene draws with the program variant that reads the shadow map
    int uiDrawCalls = 0;     // canvases and world-space text
    int uiGraphics = 0;
    int textRasterized = 0;  // lines of text rasterised this frame (0 in a steady frame)
    int textLinesCached = 0;
    int blits = 0;           // full-target copies: command-buffer blits, and the UI layer in a letterboxed window
};

// The OpenGL ES 3.0 forward renderer. Every frame it draws each camera in the world's order into its
// target (a render texture or the window's back buffer, inside the game area): the light's shadow map first
// when the sun casts shadows, the clear, opaque objects, the sky gradient where they left the far plane,
// transparent ones, with the camera's command buffers at their events; then the UI canvases. It does not
// present: the platform swaps when the frame is due. Objects that share a mesh and a material are drawn
// together, instanced.
//
// The game area is the whole window unless the window is wider than the game's portrait frame; then it is a
// centred part with bars beside it, and the UI canvases are drawn into a layer of the area's size that is
// laid over it (the UI drawer draws from the target's corner).
class GlRenderer : public RenderBackend {
public:
    // Needs the window's GL context current. `multisamples` > 0: the frame is drawn into a picture with
    // that many samples a pixel, resolved into the window at its end (none when the driver has fewer).
    // `programCache`: the folder where linked programs are kept for the next start (none when empty).
    explicit GlRenderer(TextRasterizer& text, int multisamples = 0, const std::filesystem::path& programCache = {});
    ~GlRenderer() override;

    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::string_view name() const override { return "gles3"; }
    void Render(RenderWorld& world) override;
    // The window's back buffer, bars included: call it after Render and before the swap.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // The window's drawable size in pixels, and the part of it the game draws in (the whole of it by default).
    void SetSurfaceSize(int width, int height);
    void SetSurfaceSize(int width, int height, const GameArea& game);
    const GameArea& gameArea() const { return game_; }
    // The colour of the bars beside a letterboxed game.
    static constexpr Color kBarColor{0.055f, 0.06f, 0.075f, 1};

    const DesktopFrameStats& lastFrame() const { return stats_; }
    // The next frame draws only the cameras' backgrounds (clear colour or sky) and the UI; the world
    // comes with the frame after. The program's first frame: on a software driver the world's shaders
    // take longer to compile than everything else the start does.
    void DrawNextFrameLight() { lightFrames_ = 1; }
    // Samples per pixel of the picture the frame is drawn into (0: straight into the window). Its first
    // frame may still find that the driver cannot resolve it, and then draws without.
    int samples() const { return wantedSamples_; }
    TextAtlas& atlas() { return atlas_; }
    int64_t frame() const { return frame_; }
    const GlProgramCache& programCache() const { return programCache_; }

private:
    // A framebuffer and the part of it a picture fills.
    struct Target {
        GLuint fbo = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Pass;
    // One shader's scene program, without and with shadows, each built when first needed (shared with the
    // other shaders of the same defines).
    struct Variant {
        std::shared_ptr<GlProgram> program;
        bool tried = false;
        int64_t passStamp = 0;  // the pass whose uniforms the program holds
    };
    struct ShaderPrograms {
        Variant plain;
        Variant shadowed;
    };
    enum class Blend { Opaque, Alpha, Premultiplied };

    Variant* ProgramFor(const Shader* shader, bool shadowed);
    // Builds one of the renderer's own programs on its first use; false when it does not build.
    bool Ready(GlProgram& program, bool& tried, const char* vs, const char* fs, std::span<const char* const> uniforms,
               const char* what);
    bool BlitReady();
    void DrawCamera(RenderWorld& world, Camera& camera, Light* sun, bool backgroundOnly);
    void DrawItems(const std::vector<DrawItem>& items, size_t first, size_t last, Pass& pass, bool opaque);
    void DrawShadowCasters(const std::vector<DrawItem>& casters);
    void DrawSky(const RenderWorld& world, const Camera& camera, const Mat4& viewProj);
    void RunCommands(Camera& camera, CameraEvent event, const Target& target, const Rect& viewport);
    void Blit(GLuint source, const Target& destination, Color tint, Blend blend);
    void ApplyPassUniforms(Variant& v, const Pass& pass);
    void ApplyMaterial(GlProgram& p, const Material& m, const Pass& pass);
    void DrawCanvases();
    GLuint ResolvedScreen();
    void EnsureScreen();
    void ReleaseScreen();
    void ResolveScreen();
    void EnsureUiLayer();
    bool letterboxed() const;
    void CollectWorldGraphics();
    void WarmPrograms(const RenderWorld& world);
    void PrepareGraphics();
    size_t UploadInstances();
    template <class Same>
    void GroupInstances(const std::vector<DrawItem>& items, Same same);

    TextRasterizer& text_;
    std::string error_;
    GlProgramCache programCache_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    TextAtlas atlas_;
    SpriteLibrary sprites_;
    std::unique_ptr<UiDrawer> ui_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    std::unordered_map<const Shader*, ShaderPrograms> programs_;
    std::unordered_map<std::string, std::shared_ptr<GlProgram>> sceneByDefines_;
    GlProgram shadowProgram_;
    GlProgram skyProgram_;
    GlProgram blitProgram_;
    bool shadowTried_ = false;
    bool blitTried_ = false;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<float> instances_;
    struct DrawGroup {
        size_t item;
        int count;
        size_t offset;  // bytes into the instance buffer
    };
    std::vector<DrawGroup> groups_;

    int surfaceW_ = 1, surfaceH_ = 1;
    GameArea game_;
    Target uiLayer_;  // letterboxed windows only
    GLuint uiLayerColor_ = 0;
    // The multisampled picture the frame is drawn into; fbo 0 (the window) without one.
    Target screen_;
    GLuint screenColor_ = 0;
    GLuint screenDepth_ = 0;
    int wantedSamples_ = 0;
    Target resolve_;  // screenshots of a multisampled window
    GLuint resolveColor_ = 0;

    int64_t frame_ = 0;
    int lightFrames_ = 0;
    int64_t passStamp_ = 0;
    DesktopFrameStats stats_;
    RenderStats* sceneStats_ = nullptr;
    const Material* lastMaterial_ = nullptr;
    const GlProgram* lastProgram_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> casters_;
    std::vector<size_t> order_;
    std::vector<ui::Graphic*> worldGraphics_;  // this frame's widgets that stand in the world
    std::vector<ui::Graphic*> seen_;
    // Where the programs' warm-up has got to among the world's renderers, and how many there were when
    // it last went through them all; whether a pass of this frame drew shadows.
    int64_t worldFrames_ = 0;  // frames that drew the world
    size_t warmNext_ = 0;
    size_t warmedCount_ = 0;
    bool shadowsDrawn_ = false;
    uint64_t graphicsPrepared_ = 0;  // the UI registry's version when its graphics were last prepared
};

}  // namespace engine::desktop
