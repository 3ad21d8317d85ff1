#pragma once
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioLog.h"

namespace engine {

// No sound device: every request goes into the log instead, stamped with the frame and both clocks (the log
// keeps the newest entries and exact counts, so a long run does not grow). The spectrum is silence.
class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend();
    std::string_view name() const override { return "headless"; }

    void Play(VoiceId id, const VoiceStart& start) override;
    void Stop(VoiceId id, VoiceEnd why) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void SetGain(VoiceId id, const VoiceGain& gain) override;
    void SetLoop(VoiceId id, bool loop) override;
    void GetSpectrumData(std::span<float> out, int channel, FFTWindow window) override;

    const AudioLog* log() const override { return &log_; }
    AudioLog* log() override { return &log_; }

    size_t liveVoiceCount() const { return voices_.size(); }

private:
    void Record(AudioEvent event, VoiceId id, const VoiceStart& v);

    std::unordered_map<VoiceId, VoiceStart> voices_;
    // Nodes of stopped voices, reused: a sound in play costs no heap.
    std::vector<std::unordered_map<VoiceId, VoiceStart>::node_type> spareVoices_;
    static constexpr VoiceId kVoiceRoom = 32;  // more sounds than ever play at once
    AudioLog log_;
    AudioLogEntry scratch_;
};

}  // namespace engine
