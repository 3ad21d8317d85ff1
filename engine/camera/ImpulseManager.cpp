/*
 * Keeps the running shakes and sums their displacement at a given position. Add stamps each shake
 * with the current time and random phases; DisplacementAt works out the rest from its age, so no
 * update per frame is needed. Both drop finished shakes first, so activeCount can still include
 * ended ones until the next such call.
 */
#include "engine/camera/ImpulseManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr float kBaseFrequency = 14;  // shakes per second at a frequency gain of 1

// Smooth wobble in -1..1: three sines at unrelated rates, so it never looks like a plain swing.
float Wobble(float t, float frequency, float p0, float p1, float p2) {
    const float w = 2 * kPi * frequency * t;
    // 1.75 is the sum of the three weights 1, 0.5 and 0.25, which keeps the result within -1..1.
    return (std::sin(w + p0) + 0.5f * std::sin(2.17f * w + p1) + 0.25f * std::sin(3.71f * w + p2)) / 1.75f;
}

}  // namespace

float ImpulseDefinition::Envelope(float t) const {
    if (t < 0) return 0;
    if (t < sustainTime) return 1;
    if (decayTime <= 0) return 0;
    // With the default times, t = 0.325 gives s = 0.225 / 0.45 = 0.5 and a strength of 0.25.
    const float s = (t - sustainTime) / decayTime;
    if (s >= 1) return 0;
    return (1 - s) * (1 - s);
}

ImpulseManager& ImpulseManager::Get() { return Engine::Current().Service<ImpulseManager>(); }

double ImpulseManager::Now() const { return ignoreTimeScale ? Time::unscaledTime : Time::time; }

void ImpulseManager::Add(Vec3 origin, Vec3 velocity, const ImpulseDefinition& definition) {
    const double now = Now();
    DropFinished(now);
    Event e;
    e.origin = origin;
    e.velocity = velocity;
    e.definition = definition;
    e.start = now;
    Rng& rng = Random::Cosmetic();
    for (float& p : e.phases) p = static_cast<float>(rng.NextDouble()) * 2 * kPi;
    events_.push_back(e);
}

void ImpulseManager::DropFinished(double now) {
    std::erase_if(events_,
                  [now](const Event& e) { return now - e.start > static_cast<double>(e.definition.duration()); });
}

Vec3 ImpulseManager::DisplacementAt(Vec3 position) {
    const double now = Now();
    DropFinished(now);
    Vec3 sum{};
    for (const Event& e : events_) {
        const ImpulseDefinition& d = e.definition;
        const float t = static_cast<float>(now - e.start);
        float strength = d.Envelope(t) * d.amplitudeGain;
        const float beyond = Distance(position, e.origin) - d.impactRadius;
        // With radius and dissipation both 100, a listener 150 away feels half; with no
        // dissipation distance the shake stops at the radius.
        if (beyond > 0) strength *= d.dissipationDistance > 0 ? Clamp01(1 - beyond / d.dissipationDistance) : 0;
        if (strength <= 0) continue;
        const float f = kBaseFrequency * d.frequencyGain;
        const auto& p = e.phases;
        // Mostly along the push, with a smaller tremble on every axis.
        const float along = Wobble(t, f, p[0], p[1], p[2]);
        const float jitter = e.velocity.Length() * 0.35f;
        // The eight phases are shared among the axes; the differing rates keep the axes from
        // moving in step.
        const Vec3 tremble{Wobble(t, f * 1.13f, p[3], p[4], p[5]), Wobble(t, f * 0.91f, p[6], p[7], p[0]),
                           Wobble(t, f * 1.07f, p[1], p[3], p[5])};
        sum += (e.velocity * along + tremble * jitter) * strength;
    }
    return sum;
}

}  // namespace engine
