/*
 * Walks the object straight at its destination on each Update and turns it towards its horizontal
 * heading by a limited angle. SetDestination starts the movement; hasPath stays true after
 * arrival.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    destination_ = target;
    hasPath_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? Distance(transform().position(), destination_) : 0.0f;
}

void NavMeshAgent::Update() {
    if (!hasPath_ || isStopped) return;
    Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 toGoal = destination_ - here;
    const float distance = toGoal.Length();
    if (distance <= stoppingDistance) return;
    // Ends the step at the stopping distance: 5 units away with stoppingDistance 2 and speed 3.5,
    // a one-second frame moves 3 units, not 3.5.
    const float step = std::min(speed * Time::deltaTime, distance - stoppingDistance);
    if (step <= 0) return;
    const Vec3 direction = toGoal * (1.0f / distance);
    t.SetPosition(here + direction * step);
    const Vec3 flat{direction.x, 0, direction.z};
    if (updateRotation && flat.SqrLength() > 1e-8f) {
        const Quat want = Quat::LookRotation(flat.Normalized());
        const float turn = angularSpeed * Time::deltaTime;
        // Turning by at most `turn` degrees: a slerp over the share of the angle that fits.
        const Quat have = t.rotation();
        // A quaternion and its negative are the same rotation, so the absolute dot gives the
        // smaller angle; the clamp keeps rounding from pushing acos out of its domain.
        const float dot =
            std::clamp(std::fabs(have.x * want.x + have.y * want.y + have.z * want.z + have.w * want.w), 0.0f, 1.0f);
        const float angle = 2.0f * std::acos(dot) * kRad2Deg;
        // With 6 degrees allowed and 60 to go, the slerp share is 0.1.
        t.SetRotation(angle <= turn || angle <= 0 ? want : Slerp(have, want, turn / angle));
    }
}

}  // namespace engine
