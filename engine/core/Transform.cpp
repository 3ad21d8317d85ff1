/*
 * Keeps an object's place in the hierarchy and converts between local and world space. Only the
 * local position, rotation and scale are stored here; world values are worked out through the
 * parent chain on each call, so moving a parent moves its children without any update. Sibling
 * order is the order in the parent's child list or, for an object without a parent, in its scene's
 * root list. SetParent keeps those lists, scene ownership and the active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
    // Undoes the parent's rotation first, so that rotation(), which multiplies by it again, gives
    // back `world`.
    localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale; }

void Transform::LookAt(Vec3 worldTarget, Vec3 up) { SetRotation(Quat::LookRotation(worldTarget - position(), up)); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = owner_->scene()) {
        auto& roots = s->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* s = owner_->scene();
        if (!s) return;
        auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), owner_);
        if (it == roots.end()) return;
        roots.erase(it);
        // Clamped after the removal, so the index is the final place: moving A to 2 in A B C D
        // leaves B C D, then gives B C A D.
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, owner_);
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks one path part per level, looking at direct children only. The first live match is taken
// without going back, so with two children named "a", "a/b" searches just the first. An empty path
// gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part && !c->owner_->destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    ++parentChanges_;
    // World values depend on parent_, so they are read before the links change.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    Scene* oldScene = owner_->scene();
    if (parent_) {
        auto& l = parent_->children_;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    } else if (oldScene) {
        oldScene->RemoveRoot(owner_);
    }
    parent_ = newParent;
    // An object that loses its parent stays in its old scene and becomes a root there.
    Scene* newScene = newParent ? newParent->owner_->scene() : oldScene;
    if (newScene && oldScene && newScene != oldScene) {
        // Move ownership of the whole subtree.
        std::vector<GameObject*> stack{owner_};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Each object is owned singly by its scene, children included, so every one in the
            // subtree must be handed over; the parent and child links inside it stay as they are.
            newScene->Adopt(oldScene->Release(g));
            for (Transform* c : g->transform().children_) stack.push_back(&c->gameObject());
        }
    }
    if (newParent)
        newParent->children_.push_back(this);
    else if (newScene)
        newScene->AddRoot(owner_);

    // Without this the local values are kept, and the object takes up the same offset from its new
    // parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3. A
        // parent scale of 0 cannot be divided out, so the world value is used as it is.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }

    bool was = owner_->activeInHierarchy();
    // With no parent, only the object's own switch decides.
    bool parentActive = newParent ? newParent->owner_->activeInHierarchy() : true;
    bool now = owner_->activeSelf() && parentActive;
    if (was == now) return;
    owner_->RefreshActiveInHierarchy(parentActive);
    if (now)
        Engine::ActivateTree(owner_);
    else
        Engine::DeactivateTree(owner_);
}

}  // namespace engine
