#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture kept on the CPU as 8-bit RGBA, row 0 at the bottom (as uvs count). Edits become visible to
// the backend at Apply().
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, Color fill = Color::White());
    // `rgba` holds width * height * 4 bytes, bottom row first; a shorter buffer leaves the rest transparent.
    static std::shared_ptr<Texture2D> FromRGBA(int width, int height, std::span<const uint8_t> rgba);
    // One white pixel: what a material without a texture samples.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    Color GetPixel(int x, int y) const;  // clamped to the edges; clear when the texture is empty
    void SetPixel(int x, int y, Color c);  // ignored outside the texture
    void Fill(Color c);
    // New size, every pixel `fill`.
    void Reinitialize(int width, int height, Color fill = Color::Clear());
    void Apply() { Touch(); }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
