#pragma once
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <span>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/Spectrum.h"

namespace engine {

class AudioLog;

// The world's voices. It keeps the time of every voice itself: a delayed voice starts after its delay, a voice
// ends after its clip's length divided by its pitch, a looping one goes round, a paused one holds, all in real
// time (sound does not slow down with the time scale; the game's pause is heard only where the game pauses
// voices). The backend is only told when to start, stop, pause and change. Voices advance at the start of
// every frame.
class AudioSystem {
public:
    static AudioSystem& Get();

    // Pitches are kept inside this range; 0 or below would never end.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    enum class VoiceState { None, Waiting, Playing, Paused };

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Hands every voice to `backend` (null: a fresh headless one). Voices that are sounding start again there
    // from the beginning of their clip; meant for start-up, before anything plays.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The backend's record of requests (headless), or null.
    const AudioLog* log() const { return backend_->log(); }
    AudioLog* log() { return backend_->log(); }

    // Starts a voice after `start.delay` real seconds (0: now). `onFinished` runs when a voice that does not
    // loop reaches its clip's end (not when it is stopped). 0 when there is no clip.
    VoiceId Start(VoiceStart start, std::function<void()> onFinished = {});
    // Hands a clip to the backend to ready before it first plays (see AudioBackend::Prepare).
    void Prepare(const std::shared_ptr<const AudioClip>& clip) {
        if (clip) backend_->Prepare(clip);
    }
    void Stop(VoiceId id);
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    void SetGain(VoiceId id, const VoiceGain& gain);
    void SetLoop(VoiceId id, bool loop);

    VoiceState State(VoiceId id) const;
    bool IsActive(VoiceId id) const { return State(id) != VoiceState::None; }
    // Waiting for its delay or sounding; not paused, not over.
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip (0 while waiting).
    double Position(VoiceId id) const;
    size_t activeVoiceCount() const { return voices_.size(); }

    void GetSpectrumData(std::span<float> out, int channel, FFTWindow window);

    static float ClampPitch(float pitch);

private:
    struct Voice {
        VoiceStart start;
        std::function<void()> onFinished;
        VoiceState state = VoiceState::Waiting;
        bool started = false;  // the backend knows it
        bool pausedWhileWaiting = false;
        double delayLeft = 0;
        double position = 0;  // clip seconds
        double length = 0;    // clip seconds
    };
    void Advance();
    void BeginPlaying(VoiceId id, Voice& v);

    std::shared_ptr<AudioBackend> backend_;
    std::map<VoiceId, Voice> voices_;  // by id: in the order they were asked for
    // Nodes of voices that ended, taken out whole and reused for the next ones: a sound in play costs no heap.
    std::vector<std::map<VoiceId, Voice>::node_type> spareVoices_ = [] {
        std::vector<std::map<VoiceId, Voice>::node_type> v;
        v.reserve(32);  // more sounds than ever play at once: handing one back never grows the list
        return v;
    }();
    static constexpr VoiceId kSpareVoices = 24;
    void Forget(std::map<VoiceId, Voice>::iterator it);
    VoiceId nextId_ = 1;
    double lastRealTime_ = 0;
    int hook_ = 0;
};

}  // namespace engine
