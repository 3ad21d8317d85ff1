#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() { Clear(); }

void Scene::Clear() {
    // Destroy root by root so every subtree gets its callbacks; roots created by those callbacks are
    // caught by the loop too.
    clearing_ = true;
    while (!roots_.empty()) {
        GameObject* r = roots_.back();
        Engine::Current().DestroyObjectNow(r);
    }
    owned_.clear();
    clearing_ = false;
}

void Scene::Adopt(std::unique_ptr<GameObject> g) {
    g->scene_ = this;
    owned_.push_back(std::move(g));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* g) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == g; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    *it = std::move(owned_.back());
    owned_.pop_back();
    out->scene_ = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* g) { roots_.push_back(g); }

void Scene::RemoveRoot(GameObject* g) { roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end()); }

}  // namespace engine
