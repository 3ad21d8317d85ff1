#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: it owns every object in it, children included.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return owned_; }

    // Destroys every object now (disable and destroy callbacks run).
    void Clear();
    // True while Clear runs: services skip reactions (trigger exits) to objects that are being unloaded.
    bool clearing() const { return clearing_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> g);
    std::unique_ptr<GameObject> Release(GameObject* g);
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    bool clearing_ = false;
};

}  // namespace engine
