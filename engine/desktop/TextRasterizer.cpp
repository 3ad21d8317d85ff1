#include "engine/desktop/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/ui/TextMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine::desktop {

namespace {
// Measuring happens at one size and scales: glyph advances grow in proportion, near enough for layout.
constexpr int kMeasureSize = 64;
// Widths kept before the cache starts again: the texts of many screens. Their entries are made ahead.
constexpr size_t kMaxCachedWidths = 1024;
constexpr size_t kKeyRoom = 112;  // a font file's path, its face and style, and a text of a line or so

bool Bold(ui::FontStyle s) { return s == ui::FontStyle::Bold || s == ui::FontStyle::BoldItalic; }
bool Italic(ui::FontStyle s) { return s == ui::FontStyle::Italic || s == ui::FontStyle::BoldItalic; }
}  // namespace

TextRasterizer::~TextRasterizer() { Close(); }

bool TextRasterizer::Open() {
    if (open_) return true;
    error_.clear();
    auto regular = FontLocator::DefaultFace(false);
    if (!regular) {
        error_ = "no font found through fontconfig (install fonts-noto-cjk)";
        return false;
    }
    // SDL_ttf counts its users: every open rasterizer holds one.
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfHeld_ = true;
    regular_ = *regular;
    // A real bold face reads better than a smeared regular one; only take it from the same family.
    if (auto bold = FontLocator::DefaultFace(true); bold && bold->family == regular_.family && !(*bold == regular_))
        bold_ = bold;
    open_ = true;
    widths_.reserve(kMaxCachedWidths + 1);
    spareWidths_.reserve(kMaxCachedWidths);
    std::string key;
    key.reserve(kKeyRoom);
    for (size_t i = 0; i < kMaxCachedWidths; ++i) {
        key.assign(1, '\x1f').append(std::to_string(i));  // a key no text's can be: it has no face
        auto node = widths_.extract(widths_.emplace(key, 0.0f).first);
        node.key().reserve(kKeyRoom);
        spareWidths_.push_back(std::move(node));
    }
    text_.reserve(kKeyRoom);
    if (!FontAt(regular_, kMeasureSize)) {
        error_ = "cannot open " + regular_.file + ": " + TTF_GetError();
        Close();
        return false;
    }
    return true;
}

void TextRasterizer::Close() {
    if (measurerInstalled_) ui::TextMetrics::ResetMeasurer();
    measurerInstalled_ = false;
    for (auto& f : faces_) TTF_CloseFont(f->font);
    faces_.clear();
    widths_.clear();
    spareWidths_.clear();
    named_.clear();
    if (ttfHeld_) TTF_Quit();
    ttfHeld_ = false;
    open_ = false;
}

void TextRasterizer::InstallMeasurer() {
    if (!open_) return;
    ui::TextMetrics::SetMeasurer([this](std::string_view utf8, float size, const std::string& font,
                                        ui::FontStyle style) { return Width(utf8, size, font, style); },
                                 [this](float size, const std::string& font) { return LineHeight(size, font); });
    measurerInstalled_ = true;
}

// Uses the default face when no name is given or the name isn't found. The returned pointer leads
// into named_ or a member, so it is good until Close. Synthetic bold is asked for only when the
// default regular face has to stand in for a bold one.
TextRasterizer::FaceChoice TextRasterizer::Choose(const std::string& font, ui::FontStyle style) {
    FaceChoice c;
    c.face = &regular_;
    if (!font.empty()) {
        auto it = named_.find(font);
        if (it == named_.end()) {
            // A miss is stored as an empty optional, so the search isn't repeated for the same
            // name.
            auto found = FontLocator::Find(font, Bold(style));
            it = named_.emplace(font, found).first;
        }
        if (it->second) c.face = &*it->second;
    }
    if (Bold(style) && c.face == &regular_) {
        if (bold_)
            c.face = &*bold_;
        else
            c.syntheticBold = true;
    }
    return c;
}

TextRasterizer::OpenFace* TextRasterizer::FaceAt(const FontFace& face, int pixelSize) {
    if (!open_) return nullptr;
    OpenFace* f = nullptr;
    for (auto& o : faces_)
        if (o->index == face.index && o->file == face.file) f = o.get();
    if (!f) {
        // Opened at the measuring size, whatever size is wanted, so that the height and ascent
        // stored below can be scaled by size / 64.
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), kMeasureSize, face.index);
        if (!font) return nullptr;
        ++fontOpens_;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        auto o = std::make_unique<OpenFace>();
        o->file = face.file;
        o->index = face.index;
        o->font = font;
        o->size = kMeasureSize;
        o->height = TTF_FontHeight(font);
        o->ascent = TTF_FontAscent(font);
        f = o.get();
        faces_.push_back(std::move(o));
    }
    // Setting a size drops the face's glyph cache: only when it is another size (0: any size will do).
    if (pixelSize <= 0) return f;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (f->size != pixelSize) {
        if (TTF_SetFontSize(f->font, pixelSize) != 0) return nullptr;
        f->size = pixelSize;
    }
    return f;
}

bool TextRasterizer::Rasterize(std::string_view utf8, int pixelSize, const std::string& font, ui::FontStyle style,
                               TextBitmap& out) {
    // Emptied, keeping its room: the atlas hands the same bitmaps back line after line.
    out.width = out.height = 0;
    out.coverage.clear();
    const FaceChoice choice = Choose(font, style);
    TTF_Font* f = FontAt(*choice.face, pixelSize);
    if (!f) return false;
    out.height = TTF_FontHeight(f);
    if (utf8.empty()) return true;
    int styleBits = TTF_STYLE_NORMAL;
    if (choice.syntheticBold) styleBits |= TTF_STYLE_BOLD;
    if (Italic(style)) styleBits |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(f, styleBits);
    text_.assign(utf8);
    // Shaded white on black: one byte a pixel whose value is the coverage, a quarter of the blended
    // picture's memory (a line at the largest sizes is megabytes).
    SDL_Surface* s = TTF_RenderUTF8_Shaded(f, text_.c_str(), SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 0});
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    if (!s) return false;
    ++rasterizations_;
    if (s->format->BytesPerPixel != 1 || !s->format->palette) {
        SDL_FreeSurface(s);
        return false;
    }
    SDL_LockSurface(s);
    // The palette runs from the background to the foreground: an entry's green is its coverage.
    uint8_t level[256];
    const SDL_Palette* pal = s->format->palette;
    for (int i = 0; i < 256; ++i) level[i] = i < pal->ncolors ? pal->colors[i].g : 255;
    out.width = s->w;
    out.height = s->h;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint8_t* dst = &out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
        for (int x = 0; x < out.width; ++x) dst[x] = level[row[x]];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

float TextRasterizer::Width(std::string_view utf8, float size, const std::string& font, ui::FontStyle style) {
    if (utf8.empty() || size <= 0) return 0;
    const FaceChoice choice = Choose(font, style);
    std::string& key = widthKey_;
    key.clear();
    key.append(choice.face->file).push_back('#');
    char index[16];
    const int n = std::snprintf(index, sizeof index, "%d", choice.face->index);
    key.append(index, static_cast<size_t>(std::max(0, n))).push_back(Italic(style) ? 'i' : 'n');
    key.push_back(choice.syntheticBold ? 'b' : 'r');
    key.push_back('|');
    key.append(utf8);
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        TTF_Font* f = FontAt(*choice.face, kMeasureSize);
        if (!f) return ui::TextMetrics::ApproximateWidth(utf8, size);
        int styleBits = TTF_STYLE_NORMAL;
        if (choice.syntheticBold) styleBits |= TTF_STYLE_BOLD;
        if (Italic(style)) styleBits |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, styleBits);
        int w = 0, h = 0;
        text_.assign(utf8);
        if (TTF_SizeUTF8(f, text_.c_str(), &w, &h) != 0) w = 0;
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        if (widths_.size() >= kMaxCachedWidths) ForgetWidths();
        if (!spareWidths_.empty()) {
            auto node = std::move(spareWidths_.back());
            spareWidths_.pop_back();
            node.key().assign(key);
            node.mapped() = static_cast<float>(w);
            it = widths_.insert(std::move(node)).position;
        } else {
            it = widths_.emplace(key, static_cast<float>(w)).first;
        }
    }
    return it->second * size / static_cast<float>(kMeasureSize);
}

void TextRasterizer::ForgetWidths() {
    while (!widths_.empty()) spareWidths_.push_back(widths_.extract(widths_.begin()));
}

// Metrics come from the face as first opened, at the measuring size: asking costs no change of size.
float TextRasterizer::LineHeight(float size, const std::string& font) {
    OpenFace* f = FaceAt(*Choose(font, ui::FontStyle::Normal).face, 0);
    // Without a face the line height is estimated: 24 for size 20.
    if (!f) return size * 1.2f;
    return static_cast<float>(f->height) * size / static_cast<float>(kMeasureSize);
}

float TextRasterizer::Ascent(float size, const std::string& font) {
    OpenFace* f = FaceAt(*Choose(font, ui::FontStyle::Normal).face, 0);
    if (!f) return size;
    return static_cast<float>(f->ascent) * size / static_cast<float>(kMeasureSize);
}

// Looks only at the one face Choose picks. Line breaks and tabs are passed over, and an empty text
// passes as long as the face opens.
bool TextRasterizer::HasGlyphs(std::string_view utf8, const std::string& font, ui::FontStyle style) {
    OpenFace* o = FaceAt(*Choose(font, style).face, 0);
    if (!o) return false;
    TTF_Font* f = o->font;
    for (char32_t cp : ui::Utf8::Decode(utf8)) {
        if (cp == U'\n' || cp == U'\r' || cp == U'\t') continue;
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return false;
    }
    return true;
}

}  // namespace engine::desktop
