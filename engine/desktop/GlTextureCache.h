#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
class Texture2D;
class RenderTexture;
}  // namespace engine

namespace engine::desktop {

// GPU copies of textures by id: pictures are uploaded on first use and again after Apply(); render
// textures become a framebuffer with a colour texture and a depth buffer, made anew after Release() or
// a size change. Entries nobody used for a while are freed.
class GlTextureCache {
public:
    struct Target {
        GLuint fbo = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
    };

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample for `texture` (white for none or an unknown kind).
    GLuint Sample(const Texture* texture, int64_t frame);
    // The framebuffer a camera draws into.
    const Target& TargetOf(RenderTexture& texture, int64_t frame);
    GLuint white() const { return white_; }

    void Evict(int64_t frame, int64_t maxAge);
    void Clear();

private:
    struct Picture {
        GLuint tex = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct TargetEntry {
        Target target;
        int releases = -1;
        int64_t lastUsed = 0;
    };
    GLuint Upload(Picture& p, const Texture2D& t);
    static void FreeTarget(Target& t);

    GLuint white_ = 0;
    std::unordered_map<uint64_t, Picture> pictures_;
    // Entries of pictures not used for a while (their textures freed), and some made ahead: a picture
    // drawn the first time, or again after a while, costs no heap.
    std::vector<std::unordered_map<uint64_t, Picture>::node_type> sparePictures_;
    std::unordered_map<uint64_t, TargetEntry> targets_;
};

// Filtering and wrapping of the texture bound to GL_TEXTURE_2D, as the engine's texture asks.
void ApplySampling(const Texture& t, bool hasMipmaps);

}  // namespace engine::desktop
