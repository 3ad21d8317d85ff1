/*
 * Turns the world's registered renderers into per-camera lists of draw items and reckons what
 * drawing them costs. Collect does the filtering for both lists: BuildDrawList sorts its result,
 * while BuildShadowCasters leaves it in creation order. With a backend set, a render-phase hook
 * runs RenderFrame, which hands over the whole world; CountFrame instead walks the cameras itself
 * and batches the same lists by index. The scratch vectors are members reused from call to call,
 * so a list held in one must be finished with before the next is built.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/StableSort.h"

namespace engine {

namespace {

// The limit itself is still opaque: queues 2450 and 2500 sort as opaque, 2501 and 3000 as
// transparent. The material's queue decides, not its shader's blend mode.
constexpr int kLastOpaqueQueue = 2500;

bool Transparent(const DrawItem& d) { return d.queue > kLastOpaqueQueue; }

// Full ties return false both ways, so the stable sort keeps them in creation order, then submesh
// order.
bool DrawOrder(const DrawItem& a, const DrawItem& b) {
    const bool ta = Transparent(a), tb = Transparent(b);
    if (ta != tb) return !ta;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (!ta) {
        // Shader comes before distance: a far item with shader id 1 draws ahead of a near one with
        // id 2 in the same queue.
        const int sa = a.material->shader()->id(), sb = b.material->shader()->id();
        if (sa != sb) return sa < sb;
        return a.sqrDistance < b.sqrDistance;
    }
    // Compared only within one queue: order 5 in queue 3000 still draws before order 0 in queue
    // 3001.
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.sqrDistance > b.sqrDistance;
}

// What a backend can draw: a mesh range within its index list, at least one triangle.
bool Countable(const DrawItem& d) {
    return d.mesh && static_cast<size_t>(d.range.indexStart) + d.range.indexCount <= d.mesh->triangles.size() &&
           d.range.indexCount >= 3;
}

// Shadow draws ignore the material, so objects that differ only in material share one instanced
// draw there.
bool SameBatch(const DrawItem& a, const DrawItem& b, bool shadow) {
    if (a.mesh != b.mesh || !(a.range == b.range)) return false;
    return shadow || (a.material == b.material && a.renderer->receiveShadows == b.renderer->receiveShadows);
}

}  // namespace

RenderWorld& RenderWorld::Get() { return Engine::Current().Service<RenderWorld>(); }

RenderWorld::~RenderWorld() {
    // The hook's callback captures this world, so it must not outlive it. With no current engine
    // there is nothing to remove it from.
    if (hook_ && Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

// Erasing keeps the others in order, which the creation-order tie-breaks rely on; a pointer not in
// the list changes nothing.
void RenderWorld::Remove(Renderer* r) { std::erase(renderers_, r); }
void RenderWorld::Remove(Light* l) { std::erase(lights_, l); }
void RenderWorld::Remove(Camera* c) { std::erase(cameras_, c); }

void RenderWorld::CamerasInRenderOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable, so that cameras of equal depth stay in creation order.
    InsertionSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
}

void RenderWorld::Collect(const Camera& camera, std::vector<DrawItem>& out, bool frustumCull,
                          const Light* shadowLight) {
    out.clear();
    // Room for every renderer there is, drawn or not (a burst that starts, a pickup that comes into
    // view), taken when renderers are made: the list grows in no frame of play.
    if (const size_t all = renderers_.size() + renderers_.size() / 2; out.capacity() < all) out.reserve(all);
    const Frustum frustum(camera.viewProjectionMatrix());
    const Vec3 eye = camera.transform().position();
    const float shadowReach = quality.shadowDistance;
    for (Renderer* r : renderers_) {
        if (!r->drawn()) continue;
        const int layer = r->gameObject().layer;
        // Applies to shadows too: an object on a layer this camera doesn't see casts none in its
        // picture.
        if (!camera.Sees(layer)) continue;
        if (shadowLight) {
            if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
            if ((shadowLight->cullingMask & LayerMask::Bit(layer)) == 0) continue;
        } else if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) {
            continue;
        }
        const Bounds b = r->bounds();
        // Casters are tested by distance, not against the view, because one behind the camera can
        // still throw a shadow into sight.
        if (shadowLight) {
            // Casters just past the shadow distance still throw shadows into it.
            if (std::sqrt(b.SqrDistance(eye)) > shadowReach) continue;
        } else if (frustumCull && !frustum.Intersects(b)) {
            continue;
        }
        // Asked for only after culling, since a trail rebuilds its strip here. That strip is the
        // renderer's own buffer, so the next camera's call overwrites what earlier items point to.
        const Mesh* mesh = r->DrawMesh(camera);
        if (!mesh) continue;
        const auto& mats = r->sharedMaterials();
        // The shorter list wins: three submeshes with two materials give two items at most.
        const int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
        const Mat4 world = r->drawMatrix();
        const float sqrDistance = (b.center - eye).SqrLength();
        for (int s = 0; s < n; ++s) {
            const Material* m = mats[static_cast<size_t>(s)].get();
            if (!m) continue;
            if (shadowLight && !m->shader()->castsShadows()) continue;
            const SubMesh range = mesh->GetSubMesh(s);
            if (range.indexCount == 0) continue;
            out.push_back({r, mesh, s, range, m, world, sqrDistance, m->renderQueue()});
        }
    }
}

void RenderWorld::BuildDrawList(const Camera& camera, std::vector<DrawItem>& out, bool frustumCull) {
    Collect(camera, out, frustumCull, nullptr);
    // StableSort may swap the two vectors, so a smaller scratch would leave the caller a buffer
    // that has to grow again.
    if (sortScratch_.capacity() < out.capacity()) sortScratch_.reserve(out.capacity());  // the two trade buffers
    StableSort(out, sortScratch_, DrawOrder);
}

void RenderWorld::BuildShadowCasters(const Camera& camera, const Light& light, std::vector<DrawItem>& out) {
    out.clear();
    if (light.shadows == LightShadows::None || quality.shadows == ShadowQuality::Disable || !light.isActiveAndEnabled())
        return;
    Collect(camera, out, false, &light);
}

Light* RenderWorld::MainLight() const {
    Light* best = nullptr;
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
        // Strictly brighter, so of two lights at intensity 1 the one created first stays the main
        // light.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

void RenderWorld::SetBackend(std::shared_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    // Hooked once and kept: swapping backends adds no second hook, and after a null one
    // RenderFrame just returns.
    if (backend_ && !hook_) hook_ = Engine::Current().AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

void RenderWorld::RenderFrame() {
    if (!backend_) return;
    stats_.Reset();
    backend_->Render(*this);
    ++framesRendered_;
}

// Batching as the GL backend does it: opaque items of one queue and shader are brought together by
// material, then mesh, and neighbours with the same mesh range, material and shadow receiving become one
// instanced draw; transparent items keep their order and only neighbours batch; shadow casters batch by
// mesh range alone. A desktop window test holds the two to the same figures.
void RenderWorld::CountItems(const std::vector<DrawItem>& items, size_t first, size_t last, Pass pass,
                             RenderStats& s) {
    scratchOrder_.clear();
    for (size_t i = first; i < last; ++i)
        if (Countable(items[i])) scratchOrder_.push_back(i);
    if (pass == Pass::Opaque) {
        // Shader and material go by address, which can vary between runs; the figures don't, as
        // only grouping matters. Shadow receiving is no key, so receivers and non-receivers that
        // alternate in the list split into separate draws.
        std::sort(scratchOrder_.begin(), scratchOrder_.end(), [&](size_t a, size_t b) {
            const DrawItem& x = items[a];
            const DrawItem& y = items[b];
            if (x.queue != y.queue) return x.queue < y.queue;
            if (x.material->shader() != y.material->shader()) return x.material->shader() < y.material->shader();
            if (x.material != y.material) return x.material < y.material;
            if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
            if (x.range.indexStart != y.range.indexStart) return x.range.indexStart < y.range.indexStart;
            return a < b;  // as a stable sort leaves them
        });
    } else if (pass == Pass::Shadow) {
        std::sort(scratchOrder_.begin(), scratchOrder_.end(), [&](size_t a, size_t b) {
            const DrawItem& x = items[a];
            const DrawItem& y = items[b];
            if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
            if (x.range.indexStart != y.range.indexStart) return x.range.indexStart < y.range.indexStart;
            return a < b;
        });
    }
    const Material* previous = nullptr;
    size_t g = 0;
    while (g < scratchOrder_.size()) {
        const DrawItem& d = items[scratchOrder_[g]];
        size_t end = g + 1;
        while (end < scratchOrder_.size() && SameBatch(d, items[scratchOrder_[end]], pass == Pass::Shadow)) ++end;
        const int count = static_cast<int>(end - g);
        ++s.drawCalls;
        if (pass == Pass::Shadow) ++s.shadowDrawCalls;
        if (count > 1) ++s.instancedDraws;
        s.instances += count;
        s.triangles += static_cast<int64_t>(d.range.indexCount / 3) * count;
        // Counts the whole mesh for each submesh drawn: 24 vertices in two submeshes add 48 per
        // object.
        s.vertices += static_cast<int64_t>(d.mesh->vertexCount()) * count;
        // The previous material starts null in each call, so the first batch of a colour pass
        // counts as a change.
        if (pass != Pass::Shadow && d.material != previous) ++s.materialChanges;
        previous = d.material;
        g = end;
    }
}

RenderStats RenderWorld::CountFrame() {
    RenderStats s;
    CamerasInRenderOrder(scratchCameras_);
    const Light* sun = MainLight();
    for (Camera* cam : scratchCameras_) {
        const Rect vp = cam->pixelRect();
        if (vp.width < 1 || vp.height < 1) continue;
        ++s.cameras;
        s.commandBuffers += cam->commandBufferCount();
        if (sun) {
            // Done once per camera, so two cameras count the sun's casters twice.
            BuildShadowCasters(*cam, *sun, scratchItems_);
            CountItems(scratchItems_, 0, scratchItems_.size(), Pass::Shadow, s);
        }
        BuildDrawList(*cam, scratchItems_);
        // The draw list puts opaque items first, so the first transparent one marks the split.
        size_t split = 0;
        while (split < scratchItems_.size() && !Transparent(scratchItems_[split])) ++split;
        CountItems(scratchItems_, 0, split, Pass::Opaque, s);
        CountItems(scratchItems_, split, scratchItems_.size(), Pass::Transparent, s);
    }
    return s;
}

}  // namespace engine
