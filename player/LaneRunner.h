#pragma once
#include <string>

#include "characters/RunOnly.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "player/PlayableCharacter.h"

namespace Trevik::Kelvor {

class Jumper;

// Moves the player's character during a run. The world scrolls past it; the runner only slides sideways
// between parallel lanes along the world z axis (left is +z, lane 1 the farthest along +z) and hands jump
// requests to its jump component at the next physics step.
class LaneRunner : public PlayableCharacter, public Pomral::RunOnly {
public:
    // ---- settings ----
    float LaneWidth = 3;
    int NumberOfLanes = 3;
    // Duration of one lane change in seconds.
    float ChangingLaneSpeed = 1;
    // Template of the effect left where the runner dies; empty for none.
    std::string Explosion;

    // ---- run state ----
    // The lane the runner is in or sliding to, 1 .. NumberOfLanes.
    int _currentLane = 1;
    bool _isMoving = false;
    // A jump was asked for and waits for the next physics step; dropped if the game stops running first.
    bool _jumpTrigger = false;
    engine::Ref<Jumper> _jumper;

    void Awake() override;
    // Feeds the animator and checks the death bounds; the runner does not measure the ground itself.
    void Update() override;
    void FixedUpdate() override;

    void LeftStart() override;
    void RightStart() override;
    // A jump request, taken only while the game is in progress.
    void UpStart() override;
    void DownStart() override {}
    void JumpStart() override {}
    // The main action button (Space, a controller's south button) jumps, as swiping up does.
    void MainActionStart() override { UpStart(); }
    void Die() override;

    // Performs the jump request: the runner's own jump component, else that of the first playable character.
    void UpStartDo();
    // The slide to `destination`: its first step moves the runner at once; it ends on the frame after the
    // destination is reached. Vertical motion is overwritten by the start height while it runs.
    engine::Sequence MoveTo(engine::Vec3 destination, float movementDuration);
    // The damage blink of the runner's meshes; start it on any component (it keeps running if the runner dies).
    engine::Sequence DamagedBlink(float sec);

    // The lane a runner with `numberOfLanes` lanes starts in: the middle one, the left of the two middle ones.
    static int InitialLane(int numberOfLanes);

private:
    static bool GameInProgress();
    bool CanChangeLane() const;
};

}  // namespace Trevik::Kelvor
