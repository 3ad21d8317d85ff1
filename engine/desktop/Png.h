#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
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

// Picture files through stb_image: screenshots out as PNG; pictures for image widgets in.
class Png {
public:
    // Far larger than any picture of the game; a header claiming more is refused before anything is allocated.
    static constexpr int kMaxSide = 16384;
    // A picture file larger than this is refused unread.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Writes RGBA8. False and `error` on failure.
    static bool Write(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);
    static std::vector<uint8_t> Encode(const RgbaImage& image);

    // Reads a PNG of any colour type, bit depth (16-bit ones reduced to 8) and interlace, as RGBA8. False and
    // `error` (what is wrong, in words) for anything else or a damaged file.
    static bool Read(const std::filesystem::path& file, RgbaImage& out, std::string* error = nullptr);
    static bool Decode(std::span<const uint8_t> bytes, RgbaImage& out, std::string* error = nullptr);

    // The same for any picture format stb_image knows (PNG, BMP, ...), by its content, not its name.
    static bool ReadPicture(const std::filesystem::path& file, RgbaImage& out, std::string* error = nullptr);
    static bool DecodePicture(std::span<const uint8_t> bytes, RgbaImage& out, std::string* error = nullptr);
};

}  // namespace engine::desktop
