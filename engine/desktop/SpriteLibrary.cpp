#include "engine/desktop/SpriteLibrary.h"

#include <SDL.h>

#include <span>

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
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.pixels[stride * static_cast<size_t>(img.height - 1 - y)], stride,
                    &flipped[stride * static_cast<size_t>(y)]);
    return Texture2D::FromRGBA(img.width, img.height, flipped);
}

bool ReadBmp(const std::string& file, RgbaImage& out) {
    SDL_Surface* s = SDL_LoadBMP(file.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(s);
    if (!c) return false;
    out.width = c->w;
    out.height = c->h;
    out.pixels.resize(static_cast<size_t>(c->w) * static_cast<size_t>(c->h) * 4);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4,
                    &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(c->w) * 4]);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

}  // namespace

std::shared_ptr<Texture2D> SpriteLibrary::Get(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::shared_ptr<Texture2D> tex;
    if (Resources::IsValidPath(path)) {
        if (auto file = Resources::FindFile(path, {".png", ".bmp"})) {
            RgbaImage img;
            std::string error;
            const bool ok = file->extension() == ".png" ? Png::Read(*file, img, &error) : ReadBmp(file->string(), img);
            if (ok) {
                tex = FromTopDown(img);
                tex->name = std::string(path);
            } else {
                Debug::LogWarning("Picture '" + std::string(path) + "' cannot be read: " + error);
            }
        } else {
            Debug::LogWarning("Picture '" + std::string(path) + "' not found under " + Resources::Root().string() +
                              "; the image shows its colour only");
        }
    }
    pictures_.emplace(std::string(path), tex);
    return tex;
}

}  // namespace engine::desktop
