#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;

// The world's sound effects: any number at once, each its own voice. The base volume scales every effect,
// those that play too.
class EffectPlayer {
public:
    static EffectPlayer& Get();

    EffectPlayer();
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    // Plays after `delay` real seconds at volumeRate × base volume. `onComplete` runs when the effect has played
    // to its end (never for a loop, nor for one that is stopped). Gives the effect's voice (0: nothing plays).
    VoiceId Play(std::string_view resourcePath, float volumeRate = 1.0f, float delay = 0.0f, float pitch = 1.0f,
                 bool isLoop = false, std::function<void()> onComplete = {});
    VoiceId Play(std::shared_ptr<AudioClip> clip, float volumeRate = 1.0f, float delay = 0.0f, float pitch = 1.0f,
                 bool isLoop = false, std::function<void()> onComplete = {});

    // Loads the clip at `resourcePath` and readies it, so the first Play of it costs no file read.
    void Prepare(std::string_view resourcePath);

    void Stop(VoiceId effect);
    // Every effect.
    void Stop();
    // Every effect that plays or waits now; effects asked for later play as usual.
    void Pause();
    void Resume();

    float baseVolume() const { return baseVolume_; }
    // Clipped to [0, 1].
    void SetBaseVolume(float volume);

    bool IsPlaying(VoiceId effect) const;
    // Effects that play or wait for their delay.
    size_t playingCount() const;

private:
    void Prune();

    struct Effect {
        VoiceId id;
        float volumeRate;
    };
    float baseVolume_ = 1.0f;
    std::vector<Effect> effects_;
    static constexpr size_t kEffectRoom = 64;
};

}  // namespace engine
