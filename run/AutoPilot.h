#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Engine;
class GameObject;
}

namespace Trevik::Kelvor {

class LaneRunner;

// A bot that plays the run through the player's own input path: it looks at the obstacles (objects tagged
// "Enemy") and the pickups ahead in every lane and answers with finger swipes into the scripted input, as a
// thumb on the swipe zone would. It reads the scene and never changes game state itself. On the
// stage-clear screen it taps the continue button when there is one; offered to go on after the last life, it
// watches the ad when one is ready (it never spends coins).
class AutoPilot {
public:
    struct Thing {
        engine::Bounds bounds;
        int value = 0;  // pickups: how much the bot wants it; obstacles: 0
        float speedFactor = 1;  // how much faster than the track it comes at the runner
        bool switchable = false;  // a barrier its pattern's switch opens
    };
    enum class Move { None, Left, Right, Jump };

    // Looks once a frame, at the end of it, and stays on across scene loads until Detach or destruction.
    void Attach(engine::Engine& engine);
    void Detach();
    ~AutoPilot() { Detach(); }

    // The decision for a runner standing in lane `lane` of `lanes` (lane 1 farthest along +z, lanes
    // `laneWidth` apart) at `runner`'s position, the world coming at `speed` units a second: what to do now.
    static Move Decide(engine::Vec3 runner, int lane, int lanes, float laneWidth, float speed,
                       const std::vector<Thing>& hazards, const std::vector<Thing>& pickups);

    // Every lane (lane 1 at z `lane1Z`, the others `laneWidth` apart towards -z) has an obstacle beside the
    // runner's body at along-track `runnerX` at once, jumps not counted on: a wall across the lanes.
    static bool WallAt(float runnerX, float lane1Z, int lanes, float laneWidth, const std::vector<Thing>& hazards);

    int swipes() const { return swipes_; }

    // The finger the bot's gestures use: a watcher that must tell the bot's touches from a person's (the
    // title's demo run) gives it one of its own.
    int fingerId = 0;

private:
    void Look();
    void Gather();
    bool TapContinue();
    bool TapButton(engine::GameObject* screen, const char* name);

    engine::Engine* engine_ = nullptr;
    int hook_ = 0;
    long long busyUntil_ = 0;  // the frame before which the last gesture's finger is still down
    int swipes_ = 0;
    bool inWall_ = false;
    float lane1Z_ = 0;
    std::vector<Thing> hazards_;
    std::vector<Thing> pickups_;
    // What each collider seen is (an obstacle, a pickup, neither), by collider id: an object's kind does not
    // change, and asking its components every frame cost more than the rest of the frame together.
    enum class Kind : std::uint8_t { Unknown, Hazard, Pickup, Other };
    struct Seen {
        std::uint32_t id = 0;
        Kind kind = Kind::Unknown;
        float speedFactor = 1;
        bool switchable = false;
    };
    std::array<Seen, 1024> seen_{};
};

}  // namespace Trevik::Kelvor
