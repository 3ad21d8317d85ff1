/*
 * Stores pixels row by row, four bytes each, and converts them to and from Color. SetPixel() and
 * Fill() leave the version alone, so they need Apply() afterwards; Reinitialize() moves it through
 * SetSize().
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) : Texture(width, height) {
    // The parameters hide the accessors, hence this->. The accessors give the clamped size, so a
    // width of -1 makes an empty buffer.
    pixels_.resize(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()) * 4);
    Fill(fill);
}

std::shared_ptr<Texture2D> Texture2D::FromRGBA(int width, int height, std::span<const uint8_t> rgba) {
    auto t = std::make_shared<Texture2D>(width, height, Color::Clear());
    // The smaller count wins, so extra input bytes are ignored.
    std::copy_n(rgba.begin(), std::min(rgba.size(), t->pixels_.size()), t->pixels_.begin());
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color::White());
        t->name = "White";
        return t;
    }();
    return white;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width() == 0 || height() == 0) return Color::Clear();
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4];
    return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::Fill(Color c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy_n(px, 4, &pixels_[i]);
}

void Texture2D::Reinitialize(int width, int height, Color fill) {
    // Must come first: the next line reads the new size.
    SetSize(width, height);
    pixels_.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()) * 4, 0);
    Fill(fill);
}

}  // namespace engine
