#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::desktop {

// An 8-bit RGBA picture, top row first (as files and screens are read).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// PNG files through zlib: screenshots out, pictures for image widgets in.
class Png {
public:
    // Writes RGBA8 (filter "Up" on every row: screens are full of flat areas). False and `error` on failure.
    static bool Write(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);
    static std::vector<uint8_t> Encode(const RgbaImage& image);

    // Reads 8-bit grey, grey+alpha, RGB, RGBA and palette pictures (non-interlaced), and 16-bit ones
    // reduced to 8 bits. False and `error` for anything else or a damaged file.
    static bool Read(const std::filesystem::path& file, RgbaImage& out, std::string* error = nullptr);
    static bool Decode(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string* error = nullptr);
};

}  // namespace engine::desktop
