#include "player/TrainCars.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

float LeanFor(float sidewaysSpeed, float perSpeed, float maximum) {
    // Turning about x by a positive angle tips the roof towards +z: the way a change to +z goes.
    return std::clamp(sidewaysSpeed * perSpeed, -maximum, maximum);
}

void TrainCars::Couple(engine::Transform& car, float behind) {
    if (count_ >= kMaxCars) return;
    cars_[static_cast<size_t>(count_++)] = Car{&car, car.gameObject().GetComponent<engine::MeshRenderer>(), behind};
}

void TrainCars::ShowAsTheLead() {
    const engine::MeshRenderer* lead = Lead.get();
    if (!lead) return;
    for (int i = 0; i < count_; ++i) {
        engine::MeshRenderer* r = cars_[static_cast<size_t>(i)].renderer.get();
        if (!r) continue;
        if (r->enabled() != lead->enabled()) r->SetEnabled(lead->enabled());
        // Compared in place: only a change of the lead's materials copies the list.
        if (r->sharedMaterials() != lead->sharedMaterials()) r->SetSharedMaterials(lead->sharedMaterials());
    }
}

void TrainCars::LateUpdate() {
    ShowAsTheLead();
    const float dt = engine::Time::deltaTime;
    // Frozen time (a pause, the replay of a hit, which poses the cars itself) moves nothing and learns nothing.
    if (dt <= 0 || engine::Time::timeScale == 0) return;
    const float ease = Lag > 0 ? 1 - std::exp(-dt / Lag) : 1.0f;
    const engine::Transform& runner = transform();
    engine::Vec3 ahead = runner.position();
    float aheadX = 0;
    for (int i = 0; i < count_; ++i) {
        Car& c = cars_[static_cast<size_t>(i)];
        const float x = aheadX - c.behind;
        // Where the car stands when it is straight behind what it follows.
        const engine::Vec3 inLine = runner.TransformPoint({x, 0, 0});
        const engine::Vec3 target{inLine.x, ahead.y, ahead.z};
        float sideways = 0;
        if (!c.placed || (target - c.world).Length() > SnapDistance) {
            c.world = target;
            c.placed = true;
            c.lean = 0;
        } else {
            const float step = (target.z - c.world.z) * ease;
            c.world.y += (target.y - c.world.y) * ease;
            c.world.z += step;
            sideways = step / dt;
        }
        c.world.x = inLine.x;
        c.lean += (LeanFor(sideways, LeanPerSpeed, MaximumLean) - c.lean) * ease;
        const engine::Vec3 local = runner.InverseTransformPoint(c.world);
        c.transform->localPosition = local;
        // Nose towards the car ahead: about y, a turn to +z is a negative angle.
        const float yaw = -std::atan2(ahead.z - c.world.z, c.behind) * engine::kRad2Deg;
        c.transform->localRotation = engine::Quat::Euler(c.lean, yaw, 0);
        ahead = c.world;
        aheadX = x;
    }
}

}  // namespace Trevik::Kelvor
