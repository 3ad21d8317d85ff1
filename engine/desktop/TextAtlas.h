#pragma once
#include <GLES3/gl3.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/desktop/TextRasterizer.h"
#include "engine/ui/TextTypes.h"

namespace engine::desktop {

class TextRasterizer;

// Rasterised lines of text kept in a few large single-channel textures, so a steady frame rasterises
// nothing and the UI draws many texts from one texture. A line is rasterised the first frame it is
// shown at a size; lines nobody showed for a while are forgotten, and when the pages are full every
// line is rasterised afresh (at the start of a frame, so no line of the frame in progress moves). Texts
// keep the lines they got and mark them shown each frame; Holds tells them when to ask again.
class TextAtlas {
public:
    // Pages are as wide as the widest line and grow in strips: a screen of text needs a strip or two, not
    // a whole square. A line taller than a quarter strip gets a page of about its own size: such lines are
    // texts seen close up or the steps of a text growing on the screen, each in a shelf of its own height
    // across a whole strip they would take a strip each.
    static constexpr int kPageSize = 2048;  // width, and the tallest page
    static constexpr int kStripHeight = 512;
    static constexpr int kOwnPageAbove = kStripHeight / 4;  // line height with its padding
    static constexpr int64_t kMaxPixels = int64_t{4} * kPageSize * kPageSize;

    struct Line {
        GLuint texture = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top row
        int width = 0;                         // pixels
        int height = 0;
        mutable int64_t lastUsed = 0;
    };

    explicit TextAtlas(TextRasterizer& rasterizer);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    void BeginFrame(int64_t frame);
    // The line at `pixelSize`, rasterised when new. Null when nothing can be drawn (no font, empty text).
    // A line found costs no allocation. The pointer holds while Holds says so.
    const Line* Get(std::string_view utf8, int pixelSize, const std::string& font, ui::FontStyle style);
    // Sends the lines rasterised since the last call to their pages: before the draws that show them. A
    // software driver finishes every draw already queued that reads a page before it lets the page change,
    // so lines go up together, once per batch of draws, not one by one between them.
    void Upload();
    // Marks a line kept from an earlier Get as shown this frame, so that it is not forgotten.
    void Touch(const Line& line) const { line.lastUsed = frame_; }
    // Whether lines got in `generation` and last shown in frame `shown` are still there.
    bool Holds(uint64_t generation, int64_t shown) const {
        return generation == generation_ && shown >= forgottenBefore_;
    }
    uint64_t generation() const { return generation_; }  // moves on when every line goes
    int64_t frame() const { return frame_; }
    // Forgets lines unused for `maxAge` frames (their space comes back at the next refill), and lines
    // with a page of their own unused for a tenth of that, freeing the pages they leave empty.
    void Evict(int64_t maxAge);
    void Clear();

    size_t lineCount() const { return lines_.size(); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int rasterizedThisFrame() const { return rasterizedThisFrame_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
        bool own = false;  // one tall line's
    };
    struct Pending {
        GLuint texture = 0;
        int x = 0, y = 0, width = 0, height = 0, stride = 0;
        std::vector<uint8_t> coverage;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    int AddPage(int width, int height);

    TextRasterizer& rasterizer_;
    std::vector<Page> pages_;
    // Rows of freed pages, kept with their room for the next pages, and zeros to clear a new page with: a
    // page added in play (a sign seen close up has one of its own) costs no heap.
    std::vector<std::vector<Shelf>> spareShelves_;
    std::vector<uint8_t> zeros_;
    std::vector<Pending> pending_;
    std::vector<GLuint> pagesInUse_;  // reused by Evict
    int64_t pixels_ = 0;  // of every page
    using Lines = std::unordered_map<std::string, Line>;
    Lines lines_;
    // Entries of forgotten lines, kept with their keys' capacity for the next new lines.
    std::vector<Lines::node_type> spare_;
    int64_t frame_ = 0;
    bool refill_ = false;
    int rasterizedThisFrame_ = 0;
    uint64_t generation_ = 1;
    int64_t forgottenBefore_ = INT64_MIN;  // lines last shown before this frame may be gone
    std::string key_;  // reused for look-ups
    // The bitmap a line is rasterised into, and the pixels of lines sent up, kept with their room for the
    // next lines: a line rasterised in play (a popup's text at a new size) costs no heap.
    TextBitmap bitmap_;
    std::vector<std::vector<uint8_t>> spareCoverage_;
};

}  // namespace engine::desktop
