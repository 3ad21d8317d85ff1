/*
 * Keeps one music voice in the AudioSystem together with the clip it plays. Play replaces that
 * voice, and the other calls act on its id. voice_ can outlast the sound, so voice() asks the
 * system whether it is still active, and currentClip, IsCurrent and SetBaseVolume build on that
 * answer.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

MusicPlayer& MusicPlayer::Get() { return Engine::Current().Service<MusicPlayer>(); }

MusicPlayer::MusicPlayer() { AudioSystem::Get(); }  // made first, so it outlives the players
MusicPlayer::~MusicPlayer() = default;

VoiceId MusicPlayer::voice() const { return AudioSystem::Get().IsActive(voice_) ? voice_ : 0; }

std::shared_ptr<AudioClip> MusicPlayer::currentClip() const { return voice() ? clip_ : nullptr; }

bool MusicPlayer::IsCurrent(const std::shared_ptr<AudioClip>& clip) const {
    const auto current = currentClip();
    if (!current) return false;
    if (current == clip) return true;
    // Two clip objects with one path count as the same track; clips without a path match only by
    // identity.
    return !clip->resourcePath().empty() && clip->resourcePath() == current->resourcePath();
}

void MusicPlayer::Play(std::string_view resourcePath, float volumeRate, float delay, float pitch, bool isLoop,
                       bool allowsDuplicate) {
    Play(AudioClip::Load(resourcePath), volumeRate, delay, pitch, isLoop, allowsDuplicate);
}

void MusicPlayer::Play(std::shared_ptr<AudioClip> clip, float volumeRate, float delay, float pitch, bool isLoop,
                       bool allowsDuplicate) {
    // Returns before anything is touched, so a null clip leaves the track that plays alone.
    if (!clip) {
        Debug::LogWarning("MusicPlayer: no clip to play");
        return;
    }
    auto& system = AudioSystem::Get();
    if (!allowsDuplicate && IsCurrent(clip)) {
        system.Resume(voice_);
        return;
    }
    if (voice_) system.Stop(voice_);
    clip_ = clip;
    // Unlike the base volume this has no upper limit: 1.5 stays 1.5, while negative and non-finite
    // rates become 0.
    volumeRate_ = std::isfinite(volumeRate) ? std::max(0.0f, volumeRate) : 0.0f;
    VoiceStart start;
    start.clip = std::move(clip);
    start.player = AudioPlayerKind::Music;
    start.gain = {volumeRate_, baseVolume_};
    start.pitch = pitch;
    start.loop = isLoop;
    start.delay = delay;
    voice_ = system.Start(std::move(start));
}

void MusicPlayer::Pause() { AudioSystem::Get().Pause(voice_); }
void MusicPlayer::Resume() { AudioSystem::Get().Resume(voice_); }

void MusicPlayer::Stop() {
    AudioSystem::Get().Stop(voice_);
    voice_ = 0;
    clip_.reset();
}

void MusicPlayer::SetBaseVolume(float volume) {
    baseVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // With no active track only the stored value changes, and the next Play puts it in its gain.
    if (voice()) AudioSystem::Get().SetGain(voice_, {volumeRate_, baseVolume_});
}

bool MusicPlayer::isPlaying() const { return AudioSystem::Get().IsPlaying(voice_); }
bool MusicPlayer::isPaused() const { return AudioSystem::Get().State(voice_) == AudioSystem::VoiceState::Paused; }

}  // namespace engine
