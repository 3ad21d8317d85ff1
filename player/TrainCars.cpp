#include "player/TrainCars.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"

namespace Trevik::Kelvor {

float LeanFor(float sidewaysSpeed, float perSpeed, float maximum) {
    // Turning about x by a positive angle tips the roof towards +z: the way a change to +z goes.
    return std::clamp(sidewaysSpeed * perSpeed, -maximum, maximum);
}

void TrainCars::Couple(engine::Transform& car, float behind) {
    if (count_ >= kMaxCars) return;
    cars_[static_cast<size_t>(count_++)] = Car{&car, behind};
}

void TrainCars::LateUpdate() {
    const float dt = engine::Time::deltaTime;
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
            if (dt > 0) sideways = step / dt;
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
