#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Rng;

// A value drawn between two ends (both the same for a fixed value).
struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a plain number means a fixed value
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Rng& rng) const;
};

// A small particle effect (smash, explosion, sparkle): it emits bursts and a steady rate from a sphere or
// a cone, moves the particles under gravity and draws each as a camera-facing square of its colour. The
// simulation is cosmetic: its random numbers come from Random::Cosmetic().
class ParticleSystem : public Renderer {
public:
    enum class Shape { Sphere, Cone };  // the cone opens around the object's up axis (+y)
    enum class SimulationSpace { World, Local };
    enum class StopAction { None, Disable, Destroy };  // what happens to the object once it has finished
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    struct Particle {
        Vec3 position;  // world or local, by the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    ParticleSystem();

    // One cycle lasts `duration` seconds; a looping system starts the next at once.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;  // plays whenever its object becomes active
    FloatRange startLifetime{1};
    FloatRange startSpeed{5};
    FloatRange startSize{0.3f};
    Color startColor = Color::White();
    // Particles fade to clear over their life.
    bool fadeOut = true;
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;
    StopAction stopAction = StopAction::None;
    bool useUnscaledTime = false;
    int maxParticles = 200;

    float rateOverTime = 0;  // particles per second
    std::vector<Burst> bursts;

    Shape shape = Shape::Sphere;
    float shapeRadius = 0.5f;
    float shapeAngle = 25;  // cone half-angle, degrees

    void Play();
    // Stops emitting; the particles alive live out their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Advances the effect by `dt` seconds (the frame does this itself).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    Bounds bounds() const override;
    const Mesh* DrawMesh(const Camera& camera) override;

private:
    void EmitOne(Rng& rng);
    void FireBursts(float from, float to, bool includeFrom);
    void Finish();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool done_ = true;  // the stop action has run (or there was nothing to finish)
    float time_ = 0;
    float rateCarry_ = 0;
    Mesh quads_{"Particles"};
};

}  // namespace engine
