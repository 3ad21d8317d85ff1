#include "player/InputManager.h"

#include <algorithm>
#include <array>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/BackButton.h"
#include "engine/input/Input.h"
#include "player/PlayableCharacter.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

namespace {
// A character may leave the run (or the list may change) while its hook runs: walk a copy of weak references.
template <class Action>
void ForEachCharacter(Action action) {
    RunCourse* level = RunCourse::Current();
    if (!level) return;
    // A copy, as an action may change the list; on the stack for the usual few, so a swipe costs no heap.
    const auto& live = level->CurrentPlayableCharacters;
    constexpr std::size_t kFew = 4;
    if (live.size() > kFew) {
        const std::vector<engine::Ref<PlayableCharacter>> characters = live;
        for (const auto& ref : characters)
            if (PlayableCharacter* character = ref.get()) action(*character);
        return;
    }
    std::array<engine::Ref<PlayableCharacter>, kFew> characters;
    std::copy(live.begin(), live.end(), characters.begin());
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i)
        if (PlayableCharacter* character = characters[i].get()) action(*character);
}
}  // namespace

void InputManager::Awake() {
    if (!ClaimInstance(this, false)) return;
}

void InputManager::OnDestroy() { ReleaseInstance(this); }

void InputManager::Update() {
    using engine::Input;
    // Separate tests, so several buttons pressed in one frame all act, with Pause ahead of the
    // moves.
    if (Input::GetButtonDown("Pause")) PauseButtonDown();
    if (Input::GetButtonDown("MainAction")) MainActionButtonDown();
    if (Input::GetButtonDown("Left")) LeftButtonDown();
    if (Input::GetButtonDown("Right")) RightButtonDown();
    if (Input::GetButtonDown("Up")) UpButtonDown();
    if (Input::GetButtonDown("Down")) DownButtonDown();
}

void InputManager::PauseButtonDown() {
    // Under the consent form (a choice it holds the run for) or a full-screen ad the key must not set the
    // run going unseen.
    if (const auto* back = engine::Engine::Current().FindService<engine::BackButton>(); back && back->blocked())
        return;
    if (RunState* state = RunState::Current()) state->Pause();
}

void InputManager::MainActionButtonDown() {
    ForEachCharacter([](PlayableCharacter& c) { c.MainActionStart(); });
}

void InputManager::LeftButtonDown() {
    RunCourse* level = RunCourse::Current();
    const RunState* state = RunState::Current();
    if (level && state && level->ControlScheme == Controls::LeftRight) {
        if (state->Status == GameStatus::GameOver) {
            level->GameOverAction();
            return;
        }
        if (state->Status == GameStatus::LifeLost) {
            level->LifeLostAction();
            return;
        }
    }
    ForEachCharacter([](PlayableCharacter& c) { c.LeftStart(); });
}

void InputManager::RightButtonDown() {
    ForEachCharacter([](PlayableCharacter& c) { c.RightStart(); });
}

void InputManager::UpButtonDown() {
    ForEachCharacter([](PlayableCharacter& c) { c.UpStart(); });
}

void InputManager::DownButtonDown() {
    ForEachCharacter([](PlayableCharacter& c) { c.DownStart(); });
}

// Update polls no button for this one; it runs only when called directly.
void InputManager::JumpButtonDown() {
    ForEachCharacter([](PlayableCharacter& c) { c.JumpStart(); });
}

}  // namespace Trevik::Kelvor
