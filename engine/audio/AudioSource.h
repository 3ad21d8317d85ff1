#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// A sound player on a scene object: one clip at a time, plus one-shots laid over it. Its voices stop when the
// component is disabled or destroyed.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clipped to [0, 1]; what plays follows at once.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Takes effect at the next Play.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Plays the clip from its start (again, when it plays already).
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays `clip` once over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    // The clip or a one-shot is playing (or waiting for its delay); false while paused.
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceStart MakeStart(std::shared_ptr<AudioClip> clip, float volume, float delay, bool loop) const;
    bool CanPlay() const;
    void PruneOneShots();
    void StopAll();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId id;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
