/*
 * Each update compares the wanted state with asked_ and starts or stops a single looping effect
 * voice to match.
 */
#include "audio/RunningSound.h"

#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "runstate/RunState.h"

namespace MyGame {

bool RunningSound::Wanted() {
    const auto* state = Trevik::Kelvor::RunState::Current();
    return state && state->Status == Trevik::Kelvor::GameStatus::GameInProgress && SoundManager::IsMusicOff() &&
           !SoundManager::IsSoundOff() && !SoundManager::IsMuted();
}

void RunningSound::Update() {
    const bool wanted = Wanted();
    if (wanted && !asked_) {
        voice_ = engine::EffectPlayer::Get().Play(kPath, VolumeRate, 0, 1, true);
        asked_ = true;
    } else if (!wanted) {
        Stop();
    }
}

void RunningSound::Stop() {
    // Runs on every unwanted update as well as at disable and destroy; once voice_ is 0, repeating
    // it does nothing.
    if (voice_ != 0) engine::EffectPlayer::Get().Stop(voice_);
    voice_ = 0;
    asked_ = false;
}

}  // namespace MyGame
