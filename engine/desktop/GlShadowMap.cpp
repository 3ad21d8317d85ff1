#include "engine/desktop/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine::desktop {


int GlShadowMap::SizeFor(int width, int height) {
    const int longer = std::max(width, height);
    int size = 1024;
    while (size < longer && size < kLargest) size *= 2;
    return size;
}

GlShadowMap::GlShadowMap(int size) : size_(std::clamp(size, 1, kLargest)) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // Sixteen bits of depth over the shadow distance are far finer than a texel: half the memory of 24
    // (which software drivers keep in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

Mat4 GlShadowMap::Fit(const Camera& cam, const Light& light, float distance, const std::vector<DrawItem>& casters) {
    const float nearD = std::max(0.01f, cam.nearClipPlane);
    const float farD = std::max(nearD + 0.1f, std::min(cam.farClipPlane, distance));
    Vec3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = cam.ViewportToWorldPoint({x, y, d});
    // A sphere around the slice keeps the map's size fixed as the camera turns, so texels do not swim.
    Vec3 center{};
    for (const Vec3& c : corners) center += c;
    center = center / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, Distance(c, center));
    radius = std::ceil(radius);

    const Vec3 f = light.direction().Normalized();
    const Vec3 upHint = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 r = Cross(upHint, f).Normalized();
    const Vec3 u = Cross(f, r);

    // Snap the centre to whole texels in the light's plane.
    texel_ = 2 * radius / static_cast<float>(size_);
    float cx = Dot(center, r), cy = Dot(center, u);
    cx = std::floor(cx / texel_) * texel_;
    cy = std::floor(cy / texel_) * texel_;
    const float cz = Dot(center, f);

    // Depth range: the slice, stretched towards the light to take in every caster.
    float zmin = cz - radius, zmax = cz + radius;
    for (const DrawItem& d : casters) {
        const Bounds b = d.renderer->bounds();
        const float ext = std::fabs(b.extents.x * f.x) + std::fabs(b.extents.y * f.y) + std::fabs(b.extents.z * f.z);
        const float z = Dot(b.center, f);
        // Only casters whose shadow can reach the slice count.
        const float lx = Dot(b.center, r) - cx, ly = Dot(b.center, u) - cy;
        const float reach = b.extents.Length() + radius;
        if (std::fabs(lx) > reach || std::fabs(ly) > reach) continue;
        zmin = std::min(zmin, z - ext);
    }
    zmin -= 1;
    zmax += 1;
    const Vec3 eye = r * cx + u * cy + f * zmin;
    const Mat4 view = Mat4::ViewFromFrame(eye, r, u, f);
    const Mat4 proj = Mat4::Orthographic(-radius, radius, -radius, radius, 0, zmax - zmin);
    return proj * view;
}

void GlShadowMap::BeginPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::desktop
