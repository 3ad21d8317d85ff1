/*
 * Turns UI images and texts into textured triangles and draws them with OpenGL ES, over the screen
 * or standing in the world. DrawScreen and DrawWorld set the blend and depth state, describe each
 * widget's pixel scale in a Space and pass it to AddGraphic; images and texts then append to one
 * shared vertex list, cut into batches by texture, mode and clip. Flush sends that list to the
 * GPU, draws the batches in order and empties both lists, so whatever shares a projection must be
 * gathered between two flushes. Texts keep their placed pieces in a TextDraw on the widget and
 * place them again only when something they depend on has changed. A GL context must be current
 * from construction to destruction.
 */
#include "engine/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/desktop/GlShaderSources.h"
#include "engine/desktop/GlTextureCache.h"
#include "engine/desktop/SpriteLibrary.h"
#include "engine/desktop/TextAtlas.h"
#include "engine/desktop/TextRasterizer.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace engine::desktop {

namespace {

// Clamps before converting, so colours outside 0 to 1 cannot wrap round in the byte. Adding a half
// rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool Bold(ui::FontStyle s) { return s == ui::FontStyle::Bold || s == ui::FontStyle::BoldItalic; }
bool Italic(ui::FontStyle s) { return s == ui::FontStyle::Italic || s == ui::FontStyle::BoldItalic; }
ui::FontStyle StyleOf(bool bold, bool italic) {
    if (bold && italic) return ui::FontStyle::BoldItalic;
    if (bold) return ui::FontStyle::Bold;
    if (italic) return ui::FontStyle::Italic;
    return ui::FontStyle::Normal;
}

// A piece of one line drawn in one style; without a colour of its own it takes the text's.
struct Segment {
    std::string text;
    std::optional<Color> color;
    float size = 0;
    ui::FontStyle style = ui::FontStyle::Normal;
};

// U+3000 is the full-width space of CJK text. The newline is left out on purpose: RichSegments
// steps over it separately, one for each line.
bool IsLineSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == 0x3000; }

// Cuts the laid-out lines of a rich text into runs of one style. The lines come from the widget's own
// wrapping of its display text, so wrapping matches the layout; walking the display text alongside them
// finds which run each character belongs to.
std::vector<std::vector<Segment>> RichSegments(ui::RichText& t, const std::vector<std::string>& lines, float size) {
    std::vector<std::vector<Segment>> out;
    const std::vector<ui::TextRun> runs = t.Runs();
    // The runs joined into one text, with runOf giving the run of each character at the same
    // index. Both hold code points, not bytes, so that one index serves both.
    std::u32string text;
    std::vector<int> runOf;
    for (size_t r = 0; r < runs.size(); ++r)
        for (char32_t c : ui::Utf8::Decode(runs[r].text)) {
            text.push_back(c);
            runOf.push_back(static_cast<int>(r));
        }
    // The place in the joined text, carried from line to line. It moves on only over characters
    // matched or skipped, which keeps later lines in step with their runs.
    size_t pos = 0;
    bool first = true;
    for (const std::string& lineUtf8 : lines) {
        const std::u32string line = ui::Utf8::Decode(lineUtf8);
        // Between two lines the wrapping may have dropped spaces, which are still in the joined
        // text. They are skipped here, unless the line itself begins with that space and the text
        // from here on matches the whole line: then the space was kept.
        if (!first) {
            const bool lineStartsWithSpace = !line.empty() && IsLineSpace(line[0]);
            while (pos < text.size() && IsLineSpace(text[pos]) &&
                   !(lineStartsWithSpace && text[pos] == line[0] && text.compare(pos, line.size(), line) == 0))
                ++pos;
            // At most one newline goes with each line break. With "a\n\nb" the empty middle line
            // takes the second newline's turn, so "b" still finds its own run.
            if (pos < text.size() && text[pos] == U'\n') ++pos;
        }
        first = false;
        std::vector<Segment> segs;
        int current = -1;
        for (size_t i = 0; i < line.size(); ++i) {
            // A character that is not the next one of the joined text, such as one the layout
            // added, belongs to no run. It takes the text's own style and size, and pos stays
            // where it is.
            int run = -1;
            if (pos < text.size() && text[pos] == line[i]) {
                run = runOf[pos];
                ++pos;
            }
            // The test for an empty list matters when a line begins with an unmatched character:
            // run and current are then both -1, yet a segment is needed before back() is used.
            if (run != current || segs.empty()) {
                Segment s;
                const ui::TextRun* tr = run >= 0 ? &runs[static_cast<size_t>(run)] : nullptr;
                if (tr && tr->color) s.color = *tr->color;
                s.size = tr && tr->size ? *tr->size : size;
                // Tags add to the widget's own style and never take away from it: a bold widget
                // with an italic run gives bold italic.
                s.style = StyleOf(Bold(t.fontStyle) || (tr && tr->bold), Italic(t.fontStyle) || (tr && tr->italic));
                segs.push_back(std::move(s));
                current = run;
            }
            ui::Utf8::Append(segs.back().text, line[i]);
        }
        // One entry goes out for each line, even an empty one, because PlaceText uses the index as
        // the line's row.
        out.push_back(std::move(segs));
    }
    return out;
}

// The pixel size to rasterise at. Text in the world changes size on screen as it comes closer, so its
// sizes go in steps: a plate rolling towards the camera is rasterised a few times, not every frame.
int RasterSize(float pixels, bool bucket) {
    pixels = std::clamp(pixels, 1.0f, 512.0f);
    if (!bucket) return static_cast<int>(std::lround(pixels));
    static constexpr int kSteps[] = {8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384, 512};
    for (int s : kSteps)
        if (static_cast<float>(s) >= pixels * 0.9f) return s;
    return 512;
}

// Text whose size changes from frame to frame (a growing "GO!", a text scaled by an animation) is
// rasterised at the next of these sizes up and drawn scaled down to its size: a few lines over the whole
// animation, not one per size. Steps of a quarter octave keep the scaling within a fifth.
int AnimatedRasterSize(float pixels) {
    static constexpr int kSteps[] = {8,  10, 11,  13,  16,  19,  23,  27,  32,  38,  45,  54, 64,
                                     76, 91, 108, 128, 152, 181, 215, 256, 304, 362, 431, 512};
    // Rounded first, then matched with no tolerance, so the raster is not smaller than the rounded
    // size: 33 pixels uses 38 and 32 uses 32 exactly.
    const int want = static_cast<int>(std::lround(std::clamp(pixels, 1.0f, 512.0f)));
    for (int s : kSteps)
        if (s >= want) return s;
    return 512;
}

// Frames a size must hold before an animated text is rasterised at its own size again.
constexpr int kSettleFrames = 8;

// Where a ray from `c` along `d` leaves the unit square.
Vec2 ExitUnitSquare(Vec2 c, Vec2 d) {
    // For each axis the ray moves along, the distance to the side it heads for; the nearest of
    // them is the exit. From (0.5, 0.5) along (1, 0) that is 0.5, giving (1, 0.5). The small
    // thresholds keep a nearly zero component from being divided by.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    // No direction at all gives back the starting point instead of a point at a huge distance.
    if (t == std::numeric_limits<float>::max()) t = 0;
    return {c.x + d.x * t, c.y + d.y * t};
}

}  // namespace

// What the drawer keeps of a text between frames: its lines placed in its rectangle (in its own units),
// each piece with its rasterised line in the atlas. Placed again when the text's layout, its rectangle,
// its raster sizes or the atlas change; a steady frame only transforms the pieces.
struct UiDrawer::TextDraw final : ui::GraphicDrawCache {
    struct Piece {
        // Points into the atlas, which owns the line. It may be read only after Holds has
        // confirmed the generation and the last shown frame below.
        const TextAtlas::Line* line = nullptr;  // null: nothing to draw (no font)
        float x = 0, y = 0, w = 0, h = 0;       // bottom-left corner and size
        float size = 0;                         // the font size it shows at
        int pixels = 0;                         // the raster size it was drawn from
        std::optional<Color> color;             // its colour tag's; else the text's
    };
    // These fields down to snapPixels record what the pieces were placed for. AddText compares
    // them with the current values each frame, so anything new that placement depends on needs a
    // field here and a test there.
    const TextAtlas* atlas = nullptr;
    uint64_t atlasGeneration = 0;
    int64_t shown = 0;  // the atlas frame the pieces' lines were last shown in
    uint64_t layout = 0;
    uint64_t content = 0;
    Rect rect{};
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    bool snap = false;
    float snapPixels = 0;
    std::vector<Piece> pieces;
    // Bounds of all pieces together, in the text's own units; the colour gradient is stretched
    // over them.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Size animation.
    float lastPixels = 0;
    // Changed frames are counted in a row to start an animation, and steady frames in a row to end
    // one.
    int changedFrames = 0;
    int steadyFrames = 0;
    bool animated = false;
};

UiDrawer::UiDrawer(GlTextureCache& textures, TextAtlas& atlas, TextRasterizer& text, SpriteLibrary& sprites,
                   GlProgramCache* programCache)
    : textures_(textures), atlas_(atlas), text_(text), sprites_(sprites) {
    program_.Build(glsl::kUiVertex, glsl::kUiFragment, {}, {}, programCache);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute layout below must match Vertex: three floats of position, four colour bytes
    // that the shader reads as 0 to 1, and two floats of texture coordinates. The vertex array
    // remembers it, so Flush only binds the array. The buffer has no storage until the first
    // Flush.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(glsl::kAttrPosition);
    glVertexAttribPointer(glsl::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(glsl::kAttrColor);
    glVertexAttribPointer(glsl::kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(glsl::kAttrUv);
    glVertexAttribPointer(glsl::kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    // Room for a busy HUD's quads and their batches, with popups and messages on top: one that shows in
    // play adds its quads without growing the lists.
    vertices_.reserve(6 * 1024);
    batches_.reserve(128);
}

UiDrawer::~UiDrawer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Looks only at the last batch, because joining an earlier one would change what is painted over
// what: textures A, B, A make three batches. The reference returned holds until the next batch is
// added.
UiDrawer::Batch& UiDrawer::BatchFor(GLuint texture, int mode, const Space& space) {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        // Clip rectangles are compared only when clipping is on; without it their contents do not
        // matter.
        if (b.texture == texture && b.mode == mode && b.clipped == space.clipped &&
            (!space.clipped || b.clip == space.clipPixels))
            return b;
    }
    Batch b;
    b.texture = texture;
    b.mode = mode;
    b.clipped = space.clipped;
    b.clip = space.clipPixels;
    // The batch begins at the present end of the vertex list, so it must be asked for before its
    // vertices are pushed.
    b.first = static_cast<int>(vertices_.size());
    batches_.push_back(b);
    return batches_.back();
}

// Corners run round the rectangle: bottom left, top left, top right, bottom right. The two
// triangles share the diagonal from corner 0 to corner 2.
void UiDrawer::Quad(const Vec3 p[4], const Vec2 uv[4], const Color c[4], GLuint texture, int mode, const Space& space) {
    Batch& b = BatchFor(texture, mode, space);
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        Vertex v{p[i].x, p[i].y, p[i].z, {Byte(c[i].r), Byte(c[i].g), Byte(c[i].b), Byte(c[i].a)}, uv[i].x, uv[i].y};
        vertices_.push_back(v);
    }
    b.count += 6;
}

void UiDrawer::Polygon(const std::vector<Vec3>& fan, const std::vector<Vec2>& uv, Color c, GLuint texture,
                       const Space& space) {
    // Point 0 is the centre that each triangle shares, so n points give n - 2 triangles and 3(n -
    // 2) vertices. They are written out as separate triangles to share batches with quads. uv
    // needs an entry for each point of the fan.
    if (fan.size() < 3) return;
    Batch& b = BatchFor(texture, 0, space);
    const uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        for (size_t k : {size_t{0}, i, i + 1}) {
            Vertex v{fan[k].x, fan[k].y, fan[k].z, {rgba[0], rgba[1], rgba[2], rgba[3]}, uv[k].x, uv[k].y};
            vertices_.push_back(v);
            ++b.count;
        }
}

void UiDrawer::AddGraphic(ui::Graphic& g, const Space& space) {
    const Color c = g.effectiveColor();
    // Skipping an invisible text also leaves its atlas lines untouched, so they may be forgotten
    // while it is hidden; AddText notices that through Holds when it shows again.
    if (c.a <= 0.001f) return;
    if (ui::Image* img = g.AsImage())
        AddImage(*img, c, space);
    else if (ui::TextBase* t = g.AsText())
        AddText(*t, c, space);
}

void UiDrawer::AddImage(ui::Image& img, Color color, const Space& space) {
    ui::RectTransform& rt = img.rectTransform();
    Rect r = rt.rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Mat4 m = img.transform().localToWorldMatrix();
    std::shared_ptr<Texture2D> tex = img.sprite.texture;
    // A texture set on the sprite wins; the path is looked up only when there is none.
    if (!tex && !img.sprite.path.empty()) tex = sprites_.Get(img.sprite.path);
    const GLuint glTex = textures_.Sample(tex.get(), frame_);
    Vec2 picture = img.sprite.size;
    // The loaded texture's real size replaces the one noted in the sprite, and is what aspect,
    // borders and tiling are reckoned from.
    if (tex && tex->width() > 0) picture = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};

    if (img.preserveAspect && picture.x > 0 && picture.y > 0 &&
        (img.type == ui::ImageType::Simple || img.type == ui::ImageType::Filled)) {
        // Shrinks the rectangle along its longer side and shares the space left over by the pivot.
        // A square picture in 200 by 100 becomes 100 wide, and a pivot of 0.5 moves it 50 to the
        // right.
        const float want = picture.x / picture.y, have = r.width / r.height;
        const Vec2 pivot = rt.pivot;
        if (have > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }

    // Corners go to world space here, on the CPU, so widgets with different transforms can share a
    // batch.
    auto at = [&](float x, float y) { return m.MultiplyPoint({x, y, 0}); };
    const Color cs[4] = {color, color, color, color};
    auto rectQuad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const Vec3 p[4] = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
        const Vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        Quad(p, uv, cs, glTex, 0, space);
    };
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;

    switch (img.type) {
        case ui::ImageType::Sliced: {
            const Vec4 b = img.sprite.border;  // left, bottom, right, top
            // Without a texture or a border there is nothing to slice; leaving the switch draws
            // the picture as one plain quad.
            if (!tex || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) break;
            float l = b.x, bo = b.y, ri = b.z, to = b.w;
            // Borders wider than the rectangle shrink together.
            if (l + ri > r.width) {
                // For a width of 40 with borders of 30 and 30, k is 40 / 60 and each becomes 20,
                // so the middle column closes up instead of the sides crossing.
                const float k = r.width / (l + ri);
                l *= k;
                ri *= k;
            }
            if (bo + to > r.height) {
                const float k = r.height / (bo + to);
                bo *= k;
                to *= k;
            }
            const float xs[4] = {x0, x0 + l, x1 - ri, x1}, ys[4] = {y0, y0 + bo, y1 - to, y1};
            // Taken from the borders before shrinking, so a squeezed corner still shows its whole
            // part of the picture.
            const float us[4] = {0, b.x / picture.x, 1 - b.z / picture.x, 1};
            const float vs[4] = {0, b.y / picture.y, 1 - b.w / picture.y, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                        rectQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
            return;
        }
        case ui::ImageType::Tiled:
            if (picture.x > 0 && picture.y > 0) {
                // Coordinates pass 1 to repeat the picture: a width of 256 with a picture of 64
                // ends at u = 4. The repeating itself depends on the texture's wrap mode.
                rectQuad(x0, y0, x1, y1, 0, 0, r.width / picture.x, r.height / picture.y);
                return;
            }
            break;
        case ui::ImageType::Filled: {
            const float a = Clamp01(img.fillAmount);
            if (a <= 0) return;
            if (img.fillMethod == ui::FillMethod::Horizontal) {
                // The picture is cropped, not squeezed: the texture coordinates are cut by the
                // same share as the rectangle. A quarter from the left covers u from 0 to 0.25,
                // and origin 1 fills from the right instead.
                if (img.fillOrigin == 1)
                    rectQuad(x1 - r.width * a, y0, x1, y1, 1 - a, 0, 1, 1);
                else
                    rectQuad(x0, y0, x0 + r.width * a, y1, 0, 0, a, 1);
                return;
            }
            if (img.fillMethod == ui::FillMethod::Vertical) {
                if (img.fillOrigin == 1)
                    rectQuad(x0, y1 - r.height * a, x1, y1, 0, 1 - a, 1, 1);
                else
                    rectQuad(x0, y0, x1, y0 + r.height * a, 0, 0, 1, a);
                return;
            }
            // Radial fills sweep round a centre in the picture's unit square, from an edge.
            Vec2 centre{0.5f, 0.5f};
            float start = -90, total = 360;
            // Brings any origin into 0 to 3 for the tables, negative ones too: -1 % 4 is -1 in
            // C++, and adding 4 makes it 3.
            const int o = ((img.fillOrigin % 4) + 4) % 4;
            if (img.fillMethod == ui::FillMethod::Radial360) {
                static constexpr float kStart[4] = {-90, 180, 90, 0};  // bottom, left, top, right
                // Angles are in degrees, anticlockwise from the right. Origin 0 starts at the
                // bottom: a clockwise quarter runs from -90 to -180 and fills the lower left.
                start = kStart[o];
            } else if (img.fillMethod == ui::FillMethod::Radial180) {
                static constexpr Vec2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                static constexpr float kStart[4] = {180, 90, 0, 270};
                // The centre sits in the middle of one edge, and the half turn spans the square
                // from there.
                centre = kCentre[o];
                start = kStart[o];
                total = 180;
            } else {
                static constexpr Vec2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                static constexpr float kStart[4] = {90, 0, 270, 180};
                // The centre sits in a corner, and the quarter turn runs between the two edges
                // that meet there.
                centre = kCentre[o];
                start = kStart[o];
                total = 90;
            }
            // Clockwise runs to smaller angles; the other way starts from the far end.
            const float sweep = total * a;
            float from = start, to = start - sweep;
            if (!img.fillClockwise) {
                // With a corner origin of 0 and half filled, clockwise covers 90 down to 45, while
                // this way covers 0 up to 45.
                from = start - total;
                to = from + sweep;
            }
            std::vector<float>& angles = angles_;
            angles.clear();
            // From here on only the range counts, not the direction: the fan is always built by
            // rising angle.
            const float lo = std::min(from, to), hi = std::max(from, to);
            for (float ang = lo; ang < hi; ang += 15) angles.push_back(ang);
            // The end is added by itself because the steps of 15 rarely land on it; without it the
            // fill would move in jumps.
            angles.push_back(hi);
            // The square's corners, so the fill follows its edges.
            for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
                const Vec2 d = corner - centre;
                // A corner that is the centre itself, as in a quarter fill, has no angle.
                if (d.Length() < 1e-6f) continue;
                // atan2 answers within -180 to 180, but the sweep may lie beyond. The angle is
                // turned into the full circle that begins at lo: for a range of 90 to 270, -153
                // becomes 207 and is kept.
                float ang = std::atan2(d.y, d.x) * kRad2Deg;
                while (ang < lo) ang += 360;
                while (ang - 360 >= lo) ang -= 360;
                if (ang > lo && ang < hi) angles.push_back(ang);
            }
            // The corners were added after the steps; out of order, the fan's triangles would
            // overlap and leave gaps.
            std::sort(angles.begin(), angles.end());
            std::vector<Vec3>& fan = fan_;
            std::vector<Vec2>& uvs = fanUv_;
            // The centre comes first, as Polygon expects. The lists are members, so their room is
            // used again by the next radial fill.
            fan.assign(1, at(x0 + centre.x * r.width, y0 + centre.y * r.height));
            uvs.assign(1, centre);
            for (float ang : angles) {
                // The exit point serves as both texture coordinate and share of the rectangle, so
                // the picture stays in place while the fill moves over it.
                const Vec2 e = ExitUnitSquare(centre, {std::cos(ang * kDeg2Rad), std::sin(ang * kDeg2Rad)});
                fan.push_back(at(x0 + e.x * r.width, y0 + e.y * r.height));
                uvs.push_back(e);
            }
            Polygon(fan, uvs, color, glTex, space);
            return;
        }
        case ui::ImageType::Simple:
            break;
    }
    // Simple images end here, and so do sliced or tiled ones that lacked what they need.
    rectQuad(x0, y0, x1, y1, 0, 0, 1, 1);
}

// Makes a text's cache ahead, so that its first drawing need not allocate it. Images, and texts
// that already have a cache, are left alone.
void UiDrawer::Prepare(ui::Graphic& graphic) {
    ui::TextBase* t = graphic.AsText();
    if (!t || t->drawCache) return;
    auto draw = std::make_unique<TextDraw>();
    draw->pieces.reserve(4);  // a line or a few, or a few styled runs
    t->drawCache = std::move(draw);
}

void UiDrawer::AddText(ui::TextBase& t, Color color, const Space& space) {
    const ui::TextLayout& layout = t.layout();
    if (layout.shown.empty()) return;
    const float size = layout.size;
    if (size <= 0) return;
    const Rect r = t.rectTransform().rect();
    const Mat4 m = t.transform().localToWorldMatrix();
    // Text is rasterised at the pixel size it shows at: the canvas's pixels per unit times the widget's
    // own scale.
    const Vec3 scale = t.transform().lossyScale();
    // Only the vertical scale sets the raster size; the floor keeps it above zero, since snapping
    // later divides by it.
    const float unitPixels = space.pixelsPerUnit * std::max(1e-4f, std::fabs(scale.y));
    // Snapping puts raster pixels on screen pixels, which makes sense only for a text without a
    // scale of its own.
    const bool snap = space.snap && std::fabs(scale.x - 1) < 1e-3f && std::fabs(scale.y - 1) < 1e-3f;

    // The widget holds its cache by the base type. One that is missing or of another kind is
    // replaced by a new TextDraw, which is placed in full below because its atlas is null.
    auto* draw = dynamic_cast<TextDraw*>(t.drawCache.get());
    if (!draw) {
        t.drawCache = std::make_unique<TextDraw>();
        draw = static_cast<TextDraw*>(t.drawCache.get());
    }
    TextDraw& c = *draw;
    const uint64_t content = layout.content;
    // A size that keeps changing is an animation (a single change is not); world text steps its sizes
    // anyway.
    if (!space.bucket) {
        const float pixels = size * unitPixels;
        // Another text at another size is no animation, so the counting starts again with new
        // content.
        if (c.content != content) {
            c.animated = false;
            c.changedFrames = 0;
        } else if (c.lastPixels > 0 && std::fabs(pixels - c.lastPixels) > 1e-3f) {
            // Sizes 20, 21, 22 on successive frames make the text animated on the third; 20, 30,
            // 30 does not, as the steady frame clears the count.
            if (++c.changedFrames >= 2) c.animated = true;
            c.steadyFrames = 0;
        } else {
            c.changedFrames = 0;
            if (c.animated && ++c.steadyFrames >= kSettleFrames) c.animated = false;
        }
        c.lastPixels = pixels;
    }
    const bool animated = c.animated;
    auto rasterSize = [&](float segmentSize) {
        const float pixels = segmentSize * unitPixels;
        return animated ? AnimatedRasterSize(pixels) : RasterSize(pixels, space.bucket);
    };
    // Holds is asked before any piece's line is read, as the pointers may be stale. The scale in
    // pixels counts only when snapping: otherwise the pieces are in the text's units, and only a
    // new raster size, checked next, matters.
    bool place = c.atlas != &atlas_ || !atlas_.Holds(c.atlasGeneration, c.shown) || c.layout != layout.version ||
                 c.content != content || !(c.rect == r) || c.alignment != t.alignment || c.snap != snap ||
                 (snap && c.snapPixels != unitPixels);
    // Each piece is checked by its own size, since tags may mix sizes. This also catches the start
    // and end of an animation, which change the raster size chosen.
    for (size_t i = 0; i < c.pieces.size() && !place; ++i)
        if (rasterSize(c.pieces[i].size) != c.pieces[i].pixels) place = true;
    if (place) {
        PlaceText(t, c, r, size, unitPixels, snap, rasterSize);
        c.atlas = &atlas_;
        c.atlasGeneration = atlas_.generation();
        c.layout = layout.version;
        c.content = content;
        c.rect = r;
        c.alignment = t.alignment;
        c.snap = snap;
        c.snapPixels = unitPixels;
    }

    ui::RichText* rich = t.AsRich();
    const ui::ColorGradient* gradient = nullptr;
    if (rich && rich->enableVertexGradient && rich->colorGradientPreset) gradient = &*rich->colorGradientPreset;
    auto tint = [&](Color base, float x, float y) {
        if (!gradient) return base;
        // A text without extent in a direction takes the first end of the gradient instead of
        // dividing by zero.
        const float u = c.maxX > c.minX ? Clamp01((x - c.minX) / (c.maxX - c.minX)) : 0;
        const float v = c.maxY > c.minY ? Clamp01((y - c.minY) / (c.maxY - c.minY)) : 0;
        const Color bottom = Lerp(gradient->bottomLeft, gradient->bottomRight, u);
        const Color topC = Lerp(gradient->topLeft, gradient->topRight, u);
        // Mixed along the bottom and top edges, then between them, at each corner of a piece; the
        // GPU blends across the quad. The gradient multiplies the colour, so white shows it
        // unchanged.
        return Mul(base, Lerp(bottom, topC, v));
    };
    // This and Touch belong together: the frame noted here is what the next Holds is asked about,
    // and Touch keeps the atlas from forgetting the lines.
    c.shown = atlas_.frame();
    for (const TextDraw::Piece& p : c.pieces) {
        if (!p.line) continue;
        atlas_.Touch(*p.line);
        // A tag's colour replaces the text's but still fades with it: alphas of 0.5 and 0.5 give
        // 0.25.
        const Color pc = p.color ? Mul(*p.color, Color{1, 1, 1, color.a}) : color;
        const float x0 = p.x, y0 = p.y, x1 = p.x + p.w, y1 = p.y + p.h;
        const Vec3 pts[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0, y1, 0}), m.MultiplyPoint({x1, y1, 0}),
                             m.MultiplyPoint({x1, y0, 0})};
        // The line's v0 is its top row, so the bottom corners take v1; the other way round the
        // text would stand on its head.
        const Vec2 uv[4] = {
            {p.line->u0, p.line->v1}, {p.line->u0, p.line->v0}, {p.line->u1, p.line->v0}, {p.line->u1, p.line->v1}};
        const Color cs[4] = {tint(pc, x0, y0), tint(pc, x0, y1), tint(pc, x1, y1), tint(pc, x1, y0)};
        Quad(pts, uv, cs, p.line->texture, 1, space);
    }
}

template <class RasterSizeFn>
void UiDrawer::PlaceText(ui::TextBase& t, TextDraw& c, Rect r, float size, float unitPixels, bool snap,
                         const RasterSizeFn& rasterSize) {
    // Emptied before the early return, so a text left without lines drops its old pieces, and
    // their pointers with them.
    c.pieces.clear();
    const std::vector<std::string>& lines = t.Lines();
    if (lines.empty()) return;
    // Plain text is one piece a line, drawn from the layout's own lines: nothing to copy when it changes.
    std::vector<std::vector<Segment>> segments;
    ui::RichText* rich = t.AsRich();
    // A rich text without a tag is one run in the text's own style: drawn as plain text.
    const bool markup = rich && rich->richText;
    const bool styled = markup && rich->text.find('<') != std::string::npos;
    if (styled) segments = RichSegments(*rich, lines, size);
    const size_t lineCount = styled ? segments.size() : lines.size();

    const float lh = ui::TextMetrics::LineHeight(size, t.font);
    const float step = lh * t.lineSpacing;
    // The last line counts with its full height and the others with their step: three lines of
    // height 20 at spacing 1.5 make 20 + 2 * 30 = 80.
    const float blockH = lh + static_cast<float>(lines.size() - 1) * step;

    const int a = static_cast<int>(t.alignment);
    // The anchor's value is read as row times 3 plus column: 5 gives row 1, column 2, the middle
    // right.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = r.y + r.height;
    if (row == 1)
        top = r.y + r.height * 0.5f + blockH * 0.5f;
    else if (row == 2)
        top = r.y + blockH;

    // Begins inside out, so the first piece sets all four bounds.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (size_t i = 0; i < lineCount; ++i) {
        const size_t first = c.pieces.size();
        float lineW = 0;
        // Adds a piece at the line's running width. Its x is measured from the line's start until
        // the alignment, which needs the full width, is known.
        auto piece = [&](std::string_view text, float pieceSize, ui::FontStyle style, std::optional<Color> color) {
            const int px = rasterSize(pieceSize);
            const TextAtlas::Line* line = atlas_.Get(text, px, t.font, style);
            // Undoes the difference between raster size and font size: size 20 rasterised at 40
            // gives 0.5 units a pixel, so the text keeps its size whichever step was chosen.
            const float perPixel = pieceSize / static_cast<float>(px);  // local units per raster pixel
            // Without a line the measured width stands in, so the pieces after it and the
            // alignment still come out right.
            const float w = line ? static_cast<float>(line->width) * perPixel
                                 : ui::TextMetrics::Width(text, pieceSize, t.font, style);
            const float h = line ? static_cast<float>(line->height) * perPixel : lh;
            c.pieces.push_back({line, lineW, 0, w, h, pieceSize, px, color});
            lineW += w;
        };
        if (styled) {
            for (const Segment& s : segments[i]) piece(s.text, s.size, s.style, s.color);
        } else if (!(markup && lines[i].empty())) {  // a rich text's empty line has no piece
            piece(lines[i], size, t.fontStyle, std::nullopt);
        }
        float x = r.x;
        if (column == 1)
            x = r.x + (r.width - lineW) * 0.5f;
        else if (column == 2)
            x = r.x + r.width - lineW;
        const float lineTop = top - static_cast<float>(i) * step;
        for (size_t k = first; k < c.pieces.size(); ++k) {
            TextDraw::Piece& p = c.pieces[k];
            p.x += x;
            // The raster is the font's full height; centre it in the line's box.
            p.y = lineTop - (lh + p.h) * 0.5f;
            if (snap) {
                // Rounds in pixels and goes back to units: at 2 pixels a unit, 10.3 becomes 20.6,
                // then 21, then 10.5.
                p.x = std::round(p.x * unitPixels) / unitPixels;
                p.y = std::round(p.y * unitPixels) / unitPixels;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x + p.w);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y + p.h);
        }
    }
    c.minX = minX;
    c.maxX = maxX;
    c.minY = minY;
    c.maxY = maxY;
}

void UiDrawer::Flush(const Mat4& viewProj, UiStats& stats, const WorldFog* fog, Vec3 cameraPos) {
    // Comes before the draws, since the quads gathered so far may show lines whose pixels have not
    // reached their textures yet. It runs even when there is nothing to draw.
    atlas_.Upload();
    if (vertices_.empty()) {
        batches_.clear();
        return;
    }
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("u_viewProj"), 1, GL_FALSE, viewProj.m);
    glUniform1i(program_.Uniform("u_tex"), 0);
    // Uniforms stay with the program between calls, so the mode is set to 0 without fog; otherwise
    // the last world pass would fog the screen's UI.
    glUniform1i(program_.Uniform("u_fogMode"), fog ? fog->mode : 0);
    if (fog) {
        glUniform3f(program_.Uniform("u_fogColor"), fog->color.x, fog->color.y, fog->color.z);
        glUniform3f(program_.Uniform("u_fogParams"), fog->params.x, fog->params.y, fog->params.z);
        glUniform3f(program_.Uniform("u_cameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // Grows to at least double, so a slowly growing UI seldom needs new storage: from 100 KB,
        // a need of 120 KB makes 200 KB.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    // Matches no mode in use, so the first batch always sets the uniform.
    int mode = -1;
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.mode != mode) {
            mode = b.mode;
            glUniform1i(program_.Uniform("u_mode"), mode);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        if (b.clipped) {
            // The scissor works in window pixels whatever the projection, which is why DrawScreen
            // scales the clip rectangles itself.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        // Counts pairs of triangles, so a radial fill adds about half its triangles.
        stats.quads += b.count / 6;
    }
    // Switched off after the last batch, as a clip left on would cut whatever is drawn next,
    // clears included.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    vertices_.clear();
    batches_.clear();
}

void UiDrawer::DrawScreen(const std::vector<ui::GraphicEntry>& graphics, int width, int height, int64_t frame,
                          UiStats& stats) {
    if (!program_.valid() || graphics.empty()) return;
    // Set before any graphic is added: AddImage passes it on with each texture it asks for.
    frame_ = frame;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so the target's stays right: half-clear ink over an opaque
    // target gives 0.5 + 1 * 0.5 = 1, where the colour's factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    ui::Canvas* current = nullptr;
    float scale = 1;
    auto projection = [&](float s) {
        // The visible area is the screen in canvas units: 1920 pixels at a scale of 1.5 are 1280
        // units. The wide depth range keeps widgets with a z of their own from being cut off.
        return Mat4::Orthographic(0, static_cast<float>(width) / s, 0, static_cast<float>(height) / s, -100000, 100000);
    };
    for (const ui::GraphicEntry& e : graphics) {
        if (!e.graphic || !e.canvas) continue;
        if (e.canvas != current) {
            // Canvases of another scale draw with their own projection.
            const float s = std::max(1e-4f, e.canvas->scaleFactor());
            // Flushes with the old scale before it is replaced, because the vertices gathered so
            // far are in the old canvas's units. Canvases of equal scale go on sharing batches.
            if (current && s != scale) Flush(projection(scale), stats);
            current = e.canvas;
            scale = s;
        }
        Space space;
        space.pixelsPerUnit = scale;
        space.snap = true;
        space.clipped = e.clipped;
        space.clipPixels = {e.clip.x * scale, e.clip.y * scale, e.clip.width * scale, e.clip.height * scale};
        ++stats.graphics;
        AddGraphic(*e.graphic, space);
    }
    // Draws what the last canvases left; the loop itself flushes only at a change of scale.
    Flush(projection(scale), stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Puts the caller's list in drawing order, far to near. Its pointers must not be null, as they are
// used without a check.
void UiDrawer::DrawWorld(std::vector<ui::Graphic*>& graphics, const Camera& camera, float viewportHeight,
                         const WorldFog& fog, int64_t frame, UiStats& stats) {
    if (!program_.valid() || graphics.empty()) return;
    frame_ = frame;
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    // Far to near, so nearer plates blend over farther ones; plates at one depth keep their order. A
    // handful of plates: sorted in place, with no buffer to allocate.
    depths_.clear();
    // Depth is measured along the view direction, not as distance from the eye, so plates side by
    // side in one plane count as equal.
    for (ui::Graphic* g : graphics) depths_.emplace_back(Dot(g->transform().position() - eye, forward), g);
    for (size_t i = 1; i < depths_.size(); ++i)
        for (size_t j = i; j > 0 && depths_[j - 1].first < depths_[j].first; --j) std::swap(depths_[j - 1], depths_[j]);
    for (size_t i = 0; i < depths_.size(); ++i) graphics[i] = depths_[i].second;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Plates are hidden by the scene in front of them but write no depth, so the clear parts of
    // one do not cut holes in another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    for (ui::Graphic* g : graphics) {
        // Screen pixels per world unit where the widget stands.
        float ppu;
        if (camera.orthographic) {
            ppu = viewportHeight / std::max(1e-4f, 2 * camera.orthographicSize);
        } else {
            // A plate at or behind the eye would give a zero or negative depth; the near plane
            // bounds it, and with it the raster size.
            const float depth = std::max(camera.nearClipPlane, Dot(g->transform().position() - eye, forward));
            // Viewport height over the height seen at that depth: 1080 pixels, 60 degrees and a
            // depth of 10 give 1080 / 11.55, about 93.5 pixels a unit.
            ppu = viewportHeight / std::max(1e-4f, 2 * depth * tanHalf);
        }
        Space space;
        space.pixelsPerUnit = ppu;
        // Sizes go in steps here, which also makes AddText pass over its count of size changes.
        space.bucket = true;
        ++stats.graphics;
        AddGraphic(*g, space);
    }
    // One flush serves all plates, since their vertices are already in world space.
    Flush(camera.viewProjectionMatrix(), stats, &fog, eye);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::desktop
