/*
 * Hands out texture ids, clamps negative sizes to zero and counts every resize as a change.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
uint64_t NextTextureId() {
    // Atomic, so textures made on different threads get distinct ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), id_(NextTextureId()) {}

void Texture::SetSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Touch();
}

}  // namespace engine
