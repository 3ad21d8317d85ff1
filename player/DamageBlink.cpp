#include "player/DamageBlink.h"

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

namespace {
engine::Sequence BlinkRenderers(std::vector<engine::Ref<engine::MeshRenderer>> renderers, float sec) {
    float counter = 0;
    do {
        for (auto& r : renderers) {
            counter += engine::Time::deltaTime;
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(!renderer->enabled());
        }
        co_await engine::WaitSeconds(0.08f);
    } while (counter < sec);
    for (auto& r : renderers)
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
    co_await engine::NextFrame{};
}
}  // namespace

engine::Sequence DamageBlink(const engine::GameObject& root, float sec) {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) renderers.emplace_back(r);
    return BlinkRenderers(std::move(renderers), sec);
}

}  // namespace Trevik::Kelvor
