#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/desktop/GlProgram.h"

namespace engine {
class Camera;
}

namespace engine::ui {
class Graphic;
class Image;
class TextBase;
struct GraphicEntry;
}  // namespace engine::ui

namespace engine::desktop {

class GlTextureCache;
class SpriteLibrary;
class TextAtlas;
class TextRasterizer;

struct WorldFog {
    int mode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    Vec3 color;
    Vec3 params;  // density, start, end
};

struct UiStats {
    int drawCalls = 0;
    int graphics = 0;
    int quads = 0;
};

// Draws the UI canvases: images (plain, sliced, tiled and filled) and texts (plain and rich, with colour
// gradients) from their rectangles, in the order the canvases list them. Quads are gathered into as few
// draws as the textures and clip rectangles allow. A text's placed lines are kept with the text until its
// layout, rectangle or raster sizes change, so a steady frame allocates nothing.
class UiDrawer {
public:
    UiDrawer(GlTextureCache& textures, TextAtlas& atlas, TextRasterizer& text, SpriteLibrary& sprites,
             GlProgramCache* programCache = nullptr);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Makes what drawing the graphic keeps between frames (a text's placed lines) before it is first
    // drawn: a popup or a message shown the first time in play costs no heap for it.
    void Prepare(ui::Graphic& graphic);

    bool valid() const { return program_.valid(); }
    const std::string& error() const { return program_.error(); }

    // The screen canvases over the bound target of `width` x `height` pixels.
    void DrawScreen(const std::vector<ui::GraphicEntry>& graphics, int width, int height, int64_t frame,
                    UiStats& stats);
    // Widgets with no canvas above them stand in the world (station name plates): drawn for `camera`,
    // far to near, tested against the scene's depth and fogged like it. Their text is rasterised at about
    // the size it shows at (`viewportHeight` is the camera's view in pixels).
    void DrawWorld(std::vector<ui::Graphic*>& graphics, const Camera& camera, float viewportHeight, const WorldFog& fog,
                   int64_t frame, UiStats& stats);

private:
    struct Vertex {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    struct Batch {
        GLuint texture = 0;
        int mode = 0;  // 0 picture, 1 text coverage
        bool clipped = false;
        Rect clip{};  // pixels
        int first = 0;
        int count = 0;
    };
    struct Space {
        float pixelsPerUnit = 1;  // raster size of text, and pixel snapping
        bool snap = false;        // screen canvases put text on whole pixels
        bool bucket = false;      // text sizes in steps (world space)
        bool clipped = false;
        Rect clipPixels{};
    };

    void AddGraphic(ui::Graphic& g, const Space& space);
    void AddImage(ui::Image& img, Color color, const Space& space);
    struct TextDraw;
    void AddText(ui::TextBase& text, Color color, const Space& space);
    template <class RasterSizeFn>
    void PlaceText(ui::TextBase& t, TextDraw& c, Rect r, float size, float unitPixels, bool snap,
                   const RasterSizeFn& rasterSize);
    // A quad from four corners in the order bottom-left, top-left, top-right, bottom-right.
    void Quad(const Vec3 p[4], const Vec2 uv[4], const Color c[4], GLuint texture, int mode, const Space& space);
    void Polygon(const std::vector<Vec3>& fan, const std::vector<Vec2>& uv, Color c, GLuint texture,
                 const Space& space);
    Batch& BatchFor(GLuint texture, int mode, const Space& space);
    void Flush(const Mat4& viewProj, UiStats& stats, const WorldFog* fog = nullptr, Vec3 cameraPos = {});

    GlTextureCache& textures_;
    TextAtlas& atlas_;
    TextRasterizer& text_;
    SpriteLibrary& sprites_;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    // Kept between frames so that drawing does not allocate.
    std::vector<float> angles_;
    std::vector<Vec3> fan_;
    std::vector<Vec2> fanUv_;
    std::vector<std::pair<float, ui::Graphic*>> depths_;
    int64_t frame_ = 0;
};

}  // namespace engine::desktop
