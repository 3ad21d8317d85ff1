/*
 * Loads pictures by resource path as textures and remembers the result of each lookup. Get answers
 * from its map and falls back to Load, which checks the path, finds a file, decodes it and flips
 * its rows. Load itself never consults the map, so calling it directly decodes the file again.
 */
#include "engine/desktop/SpriteLibrary.h"

#include "engine/audio/Resources.h"
#include "engine/core/Log.h"
#include "engine/desktop/Png.h"
#include "engine/render/Texture2D.h"

namespace engine::desktop {

namespace {

// Files are stored top row first; the engine's pictures bottom row first.
std::shared_ptr<Texture2D> FromTopDown(const RgbaImage& img) {
    std::vector<uint8_t> flipped(img.pixels.size());
    const size_t stride = static_cast<size_t>(img.width) * 4;
    // With a height of 3, output row 0 comes from file row 2 and output row 2 from file row 0.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.pixels[stride * static_cast<size_t>(img.height - 1 - y)], stride,
                    &flipped[stride * static_cast<size_t>(y)]);
    return Texture2D::FromRGBA(img.width, img.height, flipped);
}

}  // namespace

std::shared_ptr<Texture2D> SpriteLibrary::Load(std::string_view path, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<Texture2D> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!Resources::IsValidPath(path)) return fail("not a resource path");
    auto file = Resources::FindFile(path, {".png", ".bmp"});
    if (!file) return fail("no .png or .bmp under " + Resources::Root().string());
    RgbaImage img;
    std::string why;
    if (!Png::ReadPicture(*file, img, &why)) return fail(why);
    auto tex = FromTopDown(img);
    tex->name = std::string(path);
    return tex;
}

std::shared_ptr<Texture2D> SpriteLibrary::Get(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::string error;
    auto tex = Load(path, &error);
    if (!tex) Debug::LogError("Picture \"" + std::string(path) + "\" cannot be loaded: " + error);
    // A failed load is stored as null too, so later calls return null without searching the disk
    // or logging again.
    pictures_.emplace(std::string(path), tex);
    return tex;
}

}  // namespace engine::desktop
