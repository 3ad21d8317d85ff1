#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent, plus the parent/children links. Part of every
// scene object (not a separate component here: every object has exactly one).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    void Translate(Vec3 delta) { localPosition += delta; }
    void Rotate(Vec3 eulerDeg) { localRotation = localRotation * Quat::Euler(eulerDeg); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }

    Transform* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: to the scene root). With worldPositionStays the
    // world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    // Moves on with every change of parent anywhere, so what depends on the hierarchy (which canvas a
    // widget is on) is worked out again only after one.
    static uint64_t parentChanges() { return parentChanges_; }

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by name or by a path of names separated by "/", inactive ones included.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;

private:
    static inline uint64_t parentChanges_ = 0;
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // owned by their GameObjects, which the parent object owns
};

}  // namespace engine
