#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;

// The world's one music track. A new track replaces the one that plays (at once, even when the new one has a
// delay: the old one does not run on into the wait). The base volume scales the track, the playing one too.
class MusicPlayer {
public:
    static MusicPlayer& Get();

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Plays after `delay` real seconds at volumeRate × base volume. Without allowsDuplicate, asking for the track
    // that already plays or waits leaves it as it is (not restarted, its volume rate kept); when that track is
    // paused it resumes. With it, the track starts again from its beginning.
    void Play(std::string_view resourcePath, float volumeRate = 1.0f, float delay = 0.0f, float pitch = 1.0f,
              bool isLoop = true, bool allowsDuplicate = false);
    void Play(std::shared_ptr<AudioClip> clip, float volumeRate = 1.0f, float delay = 0.0f, float pitch = 1.0f,
              bool isLoop = true, bool allowsDuplicate = false);
    void Pause();
    void Resume();
    void Stop();

    float baseVolume() const { return baseVolume_; }
    // Clipped to [0, 1].
    void SetBaseVolume(float volume);

    // A track plays or waits for its delay (not paused, not over).
    bool isPlaying() const;
    bool isPaused() const;
    // The track that plays, waits or is paused; null when none.
    std::shared_ptr<AudioClip> currentClip() const;
    float volumeRate() const { return volumeRate_; }
    VoiceId voice() const;

private:
    bool IsCurrent(const std::shared_ptr<AudioClip>& clip) const;

    float baseVolume_ = 1.0f;
    float volumeRate_ = 1.0f;
    std::shared_ptr<AudioClip> clip_;
    VoiceId voice_ = 0;
};

}  // namespace engine
