#include "player/EffectPool.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/render/ParticleSystem.h"

namespace Trevik::Kelvor {

namespace {

std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>>& Copies() {
    static std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> copies;
    return copies;
}

const bool registered = engine::ProcessState::Register("EffectPool", &EffectPool::ResetClassState);

// Every layer of the copy switches itself back on (a finished layer switched itself off).
void ActivateTree(engine::GameObject& g) {
    g.SetActive(true);
    for (engine::Transform* c : g.transform().children()) ActivateTree(c->gameObject());
}

// Without this a finished copy would stay active, Spawn would never find it idle, and the list
// would grow with every call.
void DisableWhenDone(engine::GameObject& g) {
    for (auto* ps : g.GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->stopAction = engine::ParticleSystem::StopAction::Disable;
}

}  // namespace

engine::GameObject* EffectPool::Spawn(const std::string& name, engine::Vec3 position) {
    if (name.empty()) return nullptr;
    auto& list = Copies()[name];
    engine::GameObject* fx = nullptr;
    // The loop runs to the end even after a free copy is found, so lost entries are cleared out on
    // every call.
    for (size_t i = 0; i < list.size();) {
        engine::GameObject* g = list[i].get();
        if (!g || g->destroyed()) {  // gone with its scene
            // The last entry fills the gap and i stays put, so the moved one is checked next:
            // [gone, a, b] becomes [b, a] and b is looked at.
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        if (!fx && !g->activeSelf()) fx = g;
        ++i;
    }
    if (!fx) {
        fx = engine::GameObject::Instantiate(name);
        if (!fx) return nullptr;
        DisableWhenDone(*fx);
        list.emplace_back(fx);
    }
    // Moved while a reused copy is still off, so it starts playing at the new place.
    fx->transform().SetPosition(position);
    if (fx->activeSelf()) return fx;  // just made: it plays as it wakes
    ActivateTree(*fx);
    return fx;
}

void EffectPool::Preload(const std::string& name, int count) {
    auto& list = Copies()[name];
    // Copies of an earlier scene (a retry reloads it) went with it: only live ones count.
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& r) { return !r || r->destroyed(); });
    while (static_cast<int>(list.size()) < count) {
        engine::GameObject* fx = engine::GameObject::Instantiate(name);
        if (!fx) return;
        DisableWhenDone(*fx);
        // It plays once out of sight and switches itself off: awake, with its particles' room taken.
        fx->transform().SetPosition({0, -1000, 0});
        list.emplace_back(fx);
    }
}

int EffectPool::CopiesOf(const std::string& name) {
    // A lookup by find, so asking about an unknown name adds no empty list.
    auto it = Copies().find(name);
    if (it == Copies().end()) return 0;
    int n = 0;
    for (const auto& r : it->second) n += r && !r->destroyed() ? 1 : 0;
    return n;
}

void EffectPool::ResetClassState() { Copies().clear(); }

}  // namespace Trevik::Kelvor
