#include "player/LaneRunner.h"

#include "player/EffectPool.h"
#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "player/DamageBlink.h"
#include "player/Jumper.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

namespace {
constexpr engine::Vec3 kLaneAxis{0, 0, 1};
}  // namespace

int LaneRunner::InitialLane(int numberOfLanes) { return numberOfLanes / 2 + (numberOfLanes % 2 != 0 ? 1 : 0); }

void LaneRunner::Awake() {
    Initialization();
    _currentLane = InitialLane(NumberOfLanes);
    _jumper = GetComponent<Jumper>();
}

void LaneRunner::Update() {
    // No physics step runs while paused: a request left from before the pause would jump on resume.
    if (!GameInProgress()) _jumpTrigger = false;
    UpdateAnimator();
    CheckDeathCondition();
}

void LaneRunner::FixedUpdate() {
    if (!_jumpTrigger) return;
    _jumpTrigger = false;
    if (GameInProgress()) UpStartDo();
}

bool LaneRunner::GameInProgress() {
    const RunState* state = RunState::Current();
    return state && state->Status == GameStatus::GameInProgress;
}

bool LaneRunner::CanChangeLane() const { return GameInProgress() && !_isMoving; }

void LaneRunner::LeftStart() {
    if (!CanChangeLane() || _currentLane < 2) return;
    StartSequence(MoveTo(transform().position() + kLaneAxis * LaneWidth, ChangingLaneSpeed));
    _currentLane -= 1;
}

void LaneRunner::RightStart() {
    if (!CanChangeLane() || _currentLane == NumberOfLanes) return;
    StartSequence(MoveTo(transform().position() - kLaneAxis * LaneWidth, ChangingLaneSpeed));
    _currentLane += 1;
}

void LaneRunner::UpStart() {
    // A swipe up during the countdown or the pause is not kept for later.
    if (GameInProgress()) _jumpTrigger = true;
}

void LaneRunner::UpStartDo() {
    RunCourse* level = RunCourse::Current();
    if (!level || level->CurrentPlayableCharacters.empty()) return;
    if (!_jumper)
        if (PlayableCharacter* first = level->CurrentPlayableCharacters.front().get())
            _jumper = first->GetComponent<Jumper>();
    // Without a jump component anywhere the request cannot be served and is dropped.
    if (Jumper* jumper = _jumper.get()) jumper->JumpStart();
}

engine::Sequence LaneRunner::MoveTo(engine::Vec3 destination, float movementDuration) {
    float elapsed = 0;
    const engine::Vec3 start = transform().position();
    _isMoving = true;
    MyGame::SoundManager::SEPlayMove();
    float remaining = (transform().position() - destination).SqrLength();
    while (remaining > std::numeric_limits<float>::denorm_min()) {
        elapsed += engine::Time::deltaTime;
        // A zero duration means an instant change, never a division by zero.
        const float t = movementDuration > 0 ? std::clamp(elapsed / movementDuration, 0.0f, 1.0f) : 1.0f;
        // Once the time is up the runner stands exactly on the lane, so rounding cannot keep the slide open.
        transform().SetPosition(t >= 1 ? destination : start + (destination - start) * t);
        remaining = (transform().position() - destination).SqrLength();
        co_await engine::NextFrame{};
    }
    _isMoving = false;
}

engine::Sequence LaneRunner::DamagedBlink(float sec) { return DamageBlink(gameObject(), sec); }

void LaneRunner::Die() {
    if (!Explosion.empty()) {
        const auto* box = GetComponent<engine::BoxCollider>();
        const engine::Vec3 where = box ? box->bounds().center : transform().position();
        EffectPool::Spawn(Explosion, where);
    }
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace Trevik::Kelvor
