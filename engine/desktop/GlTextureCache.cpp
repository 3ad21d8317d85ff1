/*
 * Turns engine textures into GL names on demand. Sample looks a texture up by id, uploads a
 * picture when it is new or its version has moved on, and sends a render texture not yet known to
 * TargetOf, which builds its framebuffer. Each use stamps the entry with the caller's frame
 * number, and Evict frees entries by the age of that stamp, so the same frame counter has to feed
 * all three. Map nodes of evicted pictures are kept for reuse. All of it, the destructor included,
 * needs the GL context to be current.
 */
#include "engine/desktop/GlTextureCache.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::desktop {

void ApplySampling(const Texture& t, bool hasMipmaps) {
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // A mipmap filter on a texture that has no mipmaps makes it incomplete, and it would sample as
    // black. Without them Trilinear therefore falls back to plain GL_LINEAR.
    if (hasMipmaps)
        min = t.filterMode == FilterMode::Point       ? GL_NEAREST_MIPMAP_NEAREST
              : t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                      : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    constexpr uint64_t kRoom = 256;
    pictures_.reserve(kRoom);
    sparePictures_.reserve(kRoom);
    // Made through the table and taken out again; their ids are never a texture's (those count from 1).
    for (uint64_t id = 0; id < kRoom / 4; ++id)
        sparePictures_.push_back(pictures_.extract(pictures_.try_emplace(~id).first));
}

GlTextureCache::~GlTextureCache() {
    Clear();
    glDeleteTextures(1, &white_);
}

// The white texture stays, so white() remains valid afterwards; the destructor deletes it
// separately.
void GlTextureCache::Clear() {
    for (auto& [id, p] : pictures_) glDeleteTextures(1, &p.tex);
    pictures_.clear();
    for (auto& [id, t] : targets_) FreeTarget(t.target);
    targets_.clear();
}

// Resetting the struct zeroes the names, so a second call does nothing and TargetOf sees that it
// has to build anew.
void GlTextureCache::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

GLuint GlTextureCache::Upload(Picture& p, const Texture2D& t) {
    if (!p.tex) glGenTextures(1, &p.tex);
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int w = t.width(), h = t.height();
    // GL reads w * h * 4 bytes from the pointer, 64 for a 4 x 4 picture. A shorter buffer would be
    // read past its end, so such a picture, like an empty one, becomes a single transparent texel.
    const bool full = t.pixels().size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (w > 0 && h > 0 && full) {
        // Row 0 is the bottom in both the engine's pictures and GL.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    } else {
        const uint8_t clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    }
    const bool mips = t.filterMode == FilterMode::Trilinear && w > 1 && h > 1;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(t, mips);
    p.version = t.version();
    return p.tex;
}

// The caller has to bind the returned name itself: some paths leave it bound, others, such as an
// unchanged picture, do not.
GLuint GlTextureCache::Sample(const Texture* texture, int64_t frame) {
    if (!texture) return white_;
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        auto it = targets_.find(rt->id());
        if (it == targets_.end()) {
            // Sampled before any camera drew into it: make it now so it reads as cleared.
            return TargetOf(const_cast<RenderTexture&>(*rt), frame).color;
        }
        it->second.lastUsed = frame;
        glBindTexture(GL_TEXTURE_2D, it->second.target.color);
        ApplySampling(*rt, false);
        return it->second.target.color;
    }
    auto* pic = dynamic_cast<const Texture2D*>(texture);
    if (!pic) return white_;
    auto found = pictures_.find(pic->id());
    // A spare node gets the new id while it is outside the map, where its key may be changed, and
    // goes in without an allocation. Resetting the value clears the old version and the deleted
    // texture name.
    if (found == pictures_.end() && !sparePictures_.empty()) {
        auto node = std::move(sparePictures_.back());
        sparePictures_.pop_back();
        node.key() = pic->id();
        node.mapped() = Picture{};
        found = pictures_.insert(std::move(node)).position;
    } else if (found == pictures_.end()) {
        found = pictures_.try_emplace(pic->id()).first;
    }
    Picture& p = found->second;
    p.lastUsed = frame;
    // The test for a missing name forces the first upload even if the picture's version equals the
    // 0 a fresh entry starts with.
    if (!p.tex || p.version != pic->version()) return Upload(p, *pic);
    return p.tex;
}

const GlTextureCache::Target& GlTextureCache::TargetOf(RenderTexture& rt, int64_t frame) {
    TargetEntry& e = targets_[rt.id()];
    e.lastUsed = frame;
    const int w = std::max(1, rt.width()), h = std::max(1, rt.height());
    // The sizes compared are the clamped ones, so a 0 x 0 texture keeps its 1 x 1 target instead
    // of being rebuilt on each call. The returned reference holds until Evict or Clear drops the
    // entry.
    if (e.target.fbo && e.releases == rt.releaseCount() && e.target.width == w && e.target.height == h) return e.target;
    FreeTarget(e.target);
    e.releases = rt.releaseCount();
    GLint previous = 0;  // made in the middle of a frame: whatever target was bound stays bound
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    rt.Create();
    Target& t = e.target;
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(rt, false);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (rt.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, rt.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // New storage has undefined contents, so it is cleared here. glClear obeys the scissor box and
    // the depth mask, and a leftover box would leave part of the target unset.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return t;
}

void GlTextureCache::Evict(int64_t frame, int64_t maxAge) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // With maxAge 10, an entry last used in frame 100 survives frame 110 and goes in 111.
        if (frame - it->second.lastUsed > maxAge) {
            glDeleteTextures(1, &it->second.tex);
            const auto next = std::next(it);
            // Staying within the reserved capacity means the list never reallocates; nodes beyond
            // it are freed.
            if (sparePictures_.size() < sparePictures_.capacity())
                sparePictures_.push_back(pictures_.extract(it));
            else
                pictures_.erase(it);
            it = next;
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            FreeTarget(it->second.target);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
