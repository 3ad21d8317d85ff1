#pragma once
#include <array>

#include "characters/RunOnly.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class Transform;
}

namespace Trevik::Kelvor {

// Drags the cars coupled behind a runner's train (children of the runner) after it across a lane change:
// each car eases towards the sideways place and height of the one ahead, so the train snakes and then lines
// up again. The cars turn towards what they follow and lean into the change. They are model only: the runner's
// own place, collider and triggers are never touched.
class TrainCars : public engine::Component, public Pomral::RunOnly {
public:
    // The tag of every car: the view measures take the train's own place without them.
    static constexpr const char* kCarTag = "TrainCar";
    static constexpr int kMaxCars = 2;
    // Time constant of each car's easing, in seconds: a few frames.
    float Lag = 0.07f;
    // Degrees of lean per unit of sideways speed, and the most.
    float LeanPerSpeed = 0.5f;
    float MaximumLean = 8;
    // Further apart than this (a respawn, a teleport), a car is put straight in line.
    float SnapDistance = 8;

    // The lead car's renderer: the cars show as it shows, blinking, tinted or glowing with it, so a blink or a
    // star handles the train's one model.
    engine::Ref<engine::MeshRenderer> Lead;

    // Couples `car` (a child of the runner) behind the last one, `behind` units back along x.
    void Couple(engine::Transform& car, float behind);
    int count() const { return count_; }
    engine::Transform* car(int i) const { return cars_[static_cast<size_t>(i)].transform; }

    void LateUpdate() override;

private:
    struct Car {
        engine::Transform* transform = nullptr;
        engine::Ref<engine::MeshRenderer> renderer;
        float behind = 0;
        engine::Vec3 world{};  // its eased place, x aside
        float lean = 0;
        bool placed = false;
    };
    void ShowAsTheLead();

    std::array<Car, kMaxCars> cars_{};
    int count_ = 0;
};

// How far a model leans for a sideways speed: into the change, `perSpeed` degrees a unit, at most `maximum`.
float LeanFor(float sidewaysSpeed, float perSpeed, float maximum);

}  // namespace Trevik::Kelvor
