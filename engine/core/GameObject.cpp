/*
 * Creates, finds, activates and marks for destruction the objects of the world. A scene owns its
 * objects through unique_ptr, so the pointers returned here are non-owning, and destruction is
 * passed on to the current Engine. Whether an object is active is cached in activeInHierarchy_, so
 * a change of an active flag has to be pushed down the whole subtree before wake or sleep
 * callbacks run. Name and tag searches walk each loaded scene from its roots and skip inactive or
 * dying objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// Popping one at a time fixes the order, which the vector's own destructor leaves to the library.
// Members outlive this body, so name, tag and transform still exist while components go.
GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& eng = Engine::Current();
    Scene* s = parent ? parent->gameObject().scene() : &eng.activeScene();
    auto up = std::make_unique<GameObject>(std::move(name));
    GameObject* g = up.get();
    s->Adopt(std::move(up));
    if (parent) {
        g->transform_.parent_ = parent;
        parent->children_.push_back(&g->transform_);
        // A new object starts out marked active, which would be wrong under an inactive parent.
        // Only parentless objects enter the scene's root list.
        g->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        s->AddRoot(g);
    }
    return g;
}

GameObject* GameObject::Instantiate(std::string_view templateName, Transform* parent) {
    GameObject* g = nullptr;
    {
        // The scope also covers the reparenting, so components wake under their final parent. It
        // closes before the return, so they are awake when the caller gets the object, unless an
        // outer build is still open.
        BuildScope build;
        g = Engine::Current().Instantiate(templateName);
        if (g && parent) g->transform().SetParent(parent, false);
    }
    return g;
}

// Null is ignored by all four destroy calls, so callers need no test of their own.
void GameObject::Destroy(GameObject* obj) {
    if (obj) Engine::Current().QueueDestroy(obj);
}
void GameObject::Destroy(Component* c) {
    if (c) Engine::Current().QueueDestroy(c);
}
void GameObject::DestroyImmediate(GameObject* obj) {
    if (obj) Engine::Current().DestroyObjectNow(obj);
}
void GameObject::DestroyImmediate(Component* c) {
    if (c) Engine::Current().DestroyComponentNow(c);
}

void GameObject::KeepAcrossSceneLoads(GameObject* obj) {
    if (!obj) return;
    // Passing a child moves its whole tree, since the climb to the root comes first.
    Transform* root = obj->transform().root();
    GameObject* r = &root->gameObject();
    Engine& eng = Engine::Current();
    Scene* from = r->scene();
    Scene* to = &eng.persistentScene();
    if (from == to) return;
    from->RemoveRoot(r);
    // The scenes own objects one by one, so each node of the tree is handed over separately.
    // Parent and child links are untouched, and only the top object changes root lists.
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        to->Adopt(from->Release(g));
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
    to->AddRoot(r);
}

namespace {
// "Canvas/SwipeZone" splits into the root name "Canvas" and the rest "SwipeZone", which is looked
// up below that root. Several roots may share a name, so a failed match moves on to the next one.
GameObject* FindPathIn(Scene& s, std::string_view path, bool activeOnly) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto ok = [&](GameObject* g) { return !g->destroyed() && (!activeOnly || g->activeInHierarchy()); };
    for (GameObject* r : s.rootObjects()) {
        if (r->name != first || r->destroyed()) continue;
        if (rest.empty()) {
            if (ok(r)) return r;
            continue;
        }
        if (Transform* t = r->transform().Find(rest); t && ok(&t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Depth-first over the scene's hierarchy, in sibling order; stops at the first object `pick` accepts.
template <class Pick>
GameObject* FirstInHierarchy(GameObject* g, Pick& pick) {
    // Testing the object before its children makes a parent win over a descendant that also
    // matches.
    if (pick(g)) return g;
    for (Transform* c : g->transform().children())
        if (GameObject* found = FirstInHierarchy(&c->gameObject(), pick)) return found;
    return nullptr;
}
template <class Pick>
GameObject* FirstInScene(Scene& s, Pick pick) {
    for (GameObject* r : s.rootObjects())
        if (GameObject* found = FirstInHierarchy(r, pick)) return found;
    return nullptr;
}
// The cached flag is tested first because destroyed() climbs through the ancestors.
bool Live(const GameObject* g) { return g->activeInHierarchy() && !g->destroyed(); }

GameObject* FindNameIn(Scene& s, std::string_view name) {
    return FirstInScene(s, [&](GameObject* g) { return g->name == name && Live(g); });
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // Decided before the leading slash is removed: "/Canvas" still counts as a path and matches
    // roots only, while "Canvas" matches at any depth.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    for (Scene* s : Engine::Current().loadedScenes()) {
        GameObject* g = isPath ? FindPathIn(*s, nameOrPath, true) : FindNameIn(*s, nameOrPath);
        if (g) return g;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : Engine::Current().loadedScenes())
        if (GameObject* g = FirstInScene(*s, [&](GameObject* o) { return o->tag == tag && Live(o); })) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Current().loadedScenes())
        FirstInScene(*s, [&](GameObject* o) {
            if (o->tag == tag && Live(o)) out.push_back(o);
            // Accepting nothing keeps the walk going through the whole scene, so every match is
            // collected.
            return false;
        });
    return out;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Stored even under an inactive parent. There the effective state stays false, so no callbacks
    // run now, but the flag counts when the parent becomes active.
    activeSelf_ = active;
    bool parentActive = transform_.parent() ? transform_.parent()->gameObject().activeInHierarchy() : true;
    bool was = activeInHierarchy_;
    bool now = active && parentActive;
    if (was == now) return;
    // The whole subtree gets its final flags before the engine is told, so callbacks never meet a
    // half-updated hierarchy.
    RefreshActiveInHierarchy(parentActive);
    if (now)
        Engine::ActivateTree(this);
    else
        Engine::DeactivateTree(this);
}

// A child switched off by its own flag stays inactive under an active parent and passes false on
// to its own children. This only updates flags; SetActive starts the callbacks.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine& eng = Engine::Current();
    eng.RegisterComponent(raw);
    // The build test comes first, so during a build even a component on an inactive object is
    // queued. Outside one, a component on an inactive object is registered but not woken here.
    if (eng.building())
        eng.QueueAwake(raw);
    else if (activeInHierarchy_)
        Engine::WakeComponent(raw);
}

bool GameObject::destroyed() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyQueued_) return true;
    return false;
}

// Either mark counts, so GetComponent stops returning a component once it is queued, before it is
// really destroyed.
bool GameObject::IsComponentDestroyed(const Component* c) { return c->destroyed_ || c->destroyQueued_; }

// Changes only the back pointers; ownership and root lists must be moved separately.
void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_.children()) c->gameObject().SetSceneRecursive(s);
}

}  // namespace engine
