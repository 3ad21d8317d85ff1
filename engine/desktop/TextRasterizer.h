#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/desktop/FontLocator.h"
#include "engine/ui/TextTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::desktop {

// One line of text as coverage (0 = empty, 255 = ink), top row first. Its height is the font's full
// height at that size (ascent + descent), so lines of one size stack evenly whatever glyphs they hold.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Text through SDL_ttf with fonts found by fontconfig: rasterising single lines, and measuring for the
// UI's layout (installed as the TextMetrics measure while the rasterizer is open). Each face is opened
// once and set to the size asked for: a face holds megabytes of tables, a text that grows must not open
// one per size.
class TextRasterizer {
public:
    TextRasterizer() = default;
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Finds the default faces and starts SDL_ttf. False (with error()) when there is no usable font; the
    // UI then keeps its approximate measure and texts draw nothing.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }
    const FontFace& defaultFace() const { return regular_; }

    // `pixelSize` is the font's size in pixels. An empty text gives an empty bitmap and true.
    bool Rasterize(std::string_view utf8, int pixelSize, const std::string& font, ui::FontStyle style, TextBitmap& out);
    // Width of one line in the units of `size` (the size's em is `size` units).
    float Width(std::string_view utf8, float size, const std::string& font, ui::FontStyle style);
    float LineHeight(float size, const std::string& font);
    // Distance from the top of a bitmap to the baseline, in the units of `size`.
    float Ascent(float size, const std::string& font);
    // Every character has a glyph in the face that would draw it (no missing-glyph boxes).
    bool HasGlyphs(std::string_view utf8, const std::string& font = {}, ui::FontStyle style = ui::FontStyle::Normal);

    // Lines rasterised since the program began: a steady frame adds none.
    int64_t rasterizations() const { return rasterizations_; }
    // Font files opened since the program began: one per face in use, whatever the sizes.
    int64_t fontOpens() const { return fontOpens_; }

    // Makes this rasterizer the UI's text measure (and ResetMeasurer undoes it on Close).
    void InstallMeasurer();

private:
    struct FaceChoice {
        const FontFace* face = nullptr;
        bool syntheticBold = false;
    };
    FaceChoice Choose(const std::string& font, ui::FontStyle style);
    struct OpenFace {
        std::string file;
        int index = 0;
        TTF_Font* font = nullptr;
        int size = 0;  // what it is set to now
        // At the measuring size.
        int height = 0;
        int ascent = 0;
    };
    // The face, open and set to `pixelSize` (0: at whatever size it is); null when it cannot be opened.
    OpenFace* FaceAt(const FontFace& face, int pixelSize);
    TTF_Font* FontAt(const FontFace& face, int pixelSize) {
        OpenFace* f = FaceAt(face, pixelSize);
        return f ? f->font : nullptr;
    }

    bool open_ = false;
    bool ttfHeld_ = false;
    bool measurerInstalled_ = false;
    std::string error_;
    FontFace regular_;
    std::optional<FontFace> bold_;
    std::map<std::string, std::optional<FontFace>, std::less<>> named_;  // font names the UI asked for

    std::vector<std::unique_ptr<OpenFace>> faces_;  // a handful: looked through in order
    std::string widthKey_;  // reused, so that a width found in the cache costs no allocation

    // Widths at the reference size, by face, style and text.
    std::unordered_map<std::string, float> widths_;
    // Entries made ahead, and those of a full cache emptied, with their keys' room: measuring a text not
    // seen before (a new score, a popup) costs no heap.
    std::vector<std::unordered_map<std::string, float>::node_type> spareWidths_;
    void ForgetWidths();
    std::string text_;  // a text on its way to SDL_ttf, which wants it ended by a NUL
    int64_t rasterizations_ = 0;
    int64_t fontOpens_ = 0;
};

}  // namespace engine::desktop
