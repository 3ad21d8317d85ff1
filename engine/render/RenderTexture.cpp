/*
 * Tracks whether the texture is wanted on the GPU, as a flag and a release count.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depth_(depth) {}

bool RenderTexture::Create() {
    if (width() <= 0 || height() <= 0) return false;
    if (!created_) {
        created_ = true;
        Touch();
    }
    return true;
}

void RenderTexture::Release() {
    if (!created_) return;
    created_ = false;
    // Only a created texture counts, so a second Release in a row changes nothing.
    ++releases_;
    Touch();
}

}  // namespace engine
