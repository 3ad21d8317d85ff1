#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode {
    Force,           // mass-dependent, spread over the next fixed step
    Acceleration,    // mass-independent, spread over the next fixed step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Bit flags for Rigidbody::constraints.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
};

// A moving body, integrated in the fixed step: gravity, forces, drag, then velocity moves the object.
// Non-trigger colliders on the body are pushed out of other non-trigger colliders (no bounce, no friction):
// enough for a runner to land on the ground. Kinematic bodies are moved by code only.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    Vec3 velocity{};
    float mass = 1;
    float drag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = FreezeNone;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 position() const;
    void MovePosition(Vec3 worldPosition);

    // True when, in the last fixed step, a contact pushed the body up (it rests on something).
    bool touchingBelow() const { return touchingBelow_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vec3 pendingForce_{};  // Force / Acceleration, applied at the next step (as accelerations)
    bool touchingBelow_ = false;
    bool inWorld_ = false;
    size_t worldIndex_ = SIZE_MAX;
};

}  // namespace engine
