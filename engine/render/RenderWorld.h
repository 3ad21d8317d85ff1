#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Light;
class Renderer;

// Everything drawable in the current world, for the backend to draw: renderers, lights and cameras (each
// list in creation order), the render and quality settings, the backend and its statistics. One per world.
class RenderWorld {
public:
    static RenderWorld& Get();

    RenderWorld() = default;
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    RenderSettingsValues settings;
    QualitySettingsValues quality;

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Enabled cameras on active objects in drawing order: those with a target texture first (their
    // pictures may be used by the others), then the screen cameras; each group by depth, then creation.
    void CamerasInRenderOrder(std::vector<Camera*>& out) const;

    // What `camera` draws: every shown renderer on a layer the camera sees (and, with frustumCull, whose
    // bounds meet its view), one item per submesh with a material. Opaque items come first, grouped by
    // queue and shader, near to far within a group; then transparent ones far to near (lower sortingOrder
    // first). The order is the same on every run. `out` is cleared first.
    void BuildDrawList(const Camera& camera, std::vector<DrawItem>& out, bool frustumCull = true);
    // What casts shadows from `light` as seen by `camera`: shown renderers that cast shadows, on a layer
    // the light reaches, with a shadow-casting shader, within the shadow distance. Empty when the light
    // casts none or shadows are disabled.
    void BuildShadowCasters(const Camera& camera, const Light& light, std::vector<DrawItem>& out);

    // The brightest enabled directional light (the sun), or null.
    Light* MainLight() const;

    // Null: headless, nothing is drawn. Setting one makes it draw in every frame's render phase.
    void SetBackend(std::shared_ptr<RenderBackend> backend);
    RenderBackend* backend() const { return backend_.get(); }
    int64_t framesRendered() const { return framesRendered_; }

    // The last frame's costs, as the backend filled them.
    RenderStats& stats() { return stats_; }
    const RenderStats& stats() const { return stats_; }
    // The costs a backend would have for the world as it stands, without drawing anything: draws
    // batched into instanced ones as the GL backend batches them.
    RenderStats CountFrame();

    // Kept up by the components themselves.
    void Add(Renderer* r) { renderers_.push_back(r); }
    void Remove(Renderer* r);
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l);
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c);

private:
    void RenderFrame();
    void Collect(const Camera& camera, std::vector<DrawItem>& out, bool frustumCull, const Light* shadowLight);
    enum class Pass { Shadow, Opaque, Transparent };
    void CountItems(const std::vector<DrawItem>& items, size_t first, size_t last, Pass pass, RenderStats& s);

    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::shared_ptr<RenderBackend> backend_;
    int hook_ = 0;
    int64_t framesRendered_ = 0;
    RenderStats stats_;
    std::vector<Camera*> scratchCameras_;
    std::vector<DrawItem> scratchItems_;
    std::vector<size_t> scratchOrder_;
    std::vector<DrawItem> sortScratch_;  // the draw list's sort works through it, so a frame allocates nothing
};

}  // namespace engine
