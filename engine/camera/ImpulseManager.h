#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The shape of one shake: full strength for `sustainTime`, then dying away over `decayTime`; felt fully
// within `impactRadius` of where it started and fading to nothing over `dissipationDistance` beyond.
struct ImpulseDefinition {
    float amplitudeGain = 1;
    float frequencyGain = 1;  // times the base 14 shakes per second
    float sustainTime = 0.1f;
    float decayTime = 0.45f;
    float impactRadius = 100;
    float dissipationDistance = 100;

    float duration() const { return sustainTime + decayTime; }
    // Strength at `t` seconds after the start: 1 while sustained, easing to 0 at the end.
    float Envelope(float t) const;
};

// The shakes running in the current world. Sources add them, listeners read their sum. Each shake's
// wobble is drawn from Random::Cosmetic(), so shaking never changes the game's random numbers.
class ImpulseManager {
public:
    static ImpulseManager& Get();

    // Time base of every shake: scaled game time unless set (a paused game then holds the shake still).
    bool ignoreTimeScale = false;
    double Now() const;

    void Add(Vec3 origin, Vec3 velocity, const ImpulseDefinition& definition);
    // The displacement, in world units, that the running shakes give a listener at `position`.
    Vec3 DisplacementAt(Vec3 position);
    int activeCount() const { return static_cast<int>(events_.size()); }
    void Clear() { events_.clear(); }

private:
    struct Event {
        Vec3 origin;
        Vec3 velocity;
        ImpulseDefinition definition;
        double start = 0;
        std::array<float, 8> phases{};
    };
    void DropFinished(double now);

    std::vector<Event> events_;
};

}  // namespace engine
