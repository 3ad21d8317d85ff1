#pragma once
#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/desktop/GlMeshCache.h"
#include "engine/desktop/GlProgram.h"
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
    int uiDrawCalls = 0;     // canvases and world-space text
    int uiGraphics = 0;
    int textRasterized = 0;  // lines of text rasterised this frame (0 in a steady frame)
    int textLinesCached = 0;
    int blits = 0;
};

// The OpenGL ES 3.0 forward renderer. Every frame it draws each camera in the world's order into its
// target (a render texture or the screen picture): the light's shadow map first when the sun casts
// shadows, the clear (sky gradient, colour or depth), opaque objects, transparent ones, with the camera's
// command buffers at their events; then the UI canvases over the screen picture, which is copied to the
// window and presented. Objects that share a mesh and a material are drawn together, instanced.
class GlRenderer : public RenderBackend {
public:
    // Needs the window's GL context current.
    explicit GlRenderer(TextRasterizer& text);
    ~GlRenderer() override;

    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::string_view name() const override { return "gles3"; }
    void Render(RenderWorld& world) override;
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // The window's drawable size in pixels.
    void SetSurfaceSize(int width, int height);
    // Called after each frame is copied to the window (the swap).
    void SetPresenter(std::function<void()> present) { present_ = std::move(present); }

    const DesktopFrameStats& lastFrame() const { return stats_; }
    TextAtlas& atlas() { return atlas_; }
    int64_t frame() const { return frame_; }

private:
    struct Target {
        GLuint fbo = 0;
        int width = 0;
        int height = 0;
    };
    struct Pass;

    GlProgram* ProgramFor(const Shader* shader);
    void DrawCamera(RenderWorld& world, Camera& camera, Light* sun);
    void DrawItems(const std::vector<DrawItem>& items, size_t first, size_t last, Pass& pass, bool opaque);
    void DrawShadowCasters(const std::vector<DrawItem>& casters);
    void DrawSky(const RenderWorld& world, const Camera& camera, const Mat4& viewProj);
    void RunCommands(Camera& camera, CameraEvent event, const Target& target, const Rect& viewport);
    void Blit(GLuint source, const Target& destination, Color tint);
    void ApplyPassUniforms(GlProgram& p, const Pass& pass);
    void ApplyMaterial(GlProgram& p, const Material& m, const Pass& pass);
    void EnsureScreen();
    void CollectWorldGraphics();
    size_t UploadInstances();
    template <class Same>
    void GroupInstances(const std::vector<DrawItem>& items, Same same);

    TextRasterizer& text_;
    std::string error_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    TextAtlas atlas_;
    SpriteLibrary sprites_;
    std::unique_ptr<UiDrawer> ui_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    std::unordered_map<const Shader*, std::unique_ptr<GlProgram>> programs_;
    std::unordered_map<const GlProgram*, int64_t> programPass_;  // the pass whose uniforms a program holds
    GlProgram shadowProgram_;
    GlProgram skyProgram_;
    GlProgram blitProgram_;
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

    Target screen_;
    GLuint screenColor_ = 0;
    GLuint screenDepth_ = 0;
    int surfaceW_ = 1, surfaceH_ = 1;
    std::function<void()> present_;

    int64_t frame_ = 0;
    int64_t passStamp_ = 0;
    DesktopFrameStats stats_;
    RenderStats* sceneStats_ = nullptr;
    const Material* lastMaterial_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> casters_;
    std::vector<size_t> order_;
    std::vector<ui::Graphic*> worldGraphics_;  // this frame's widgets that stand in the world
    std::vector<ui::Graphic*> seen_;
};

}  // namespace engine::desktop
