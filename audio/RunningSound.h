#pragma once
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace MyGame {

// The train's own running sound, looped quietly under a run when the music is switched off: with no music the
// run would otherwise be silent between effects. It plays only while the run is in progress with the sound on
// and not muted, and stops at a pause, a lost life, the game over and the goal.
class RunningSound : public engine::Component {
public:
    static constexpr const char* kPath = "SE/rail-run";
    float VolumeRate = 0.3f;

    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    // Whether the sound is wanted now.
    static bool Wanted();
    // Whether it was asked to play and not stopped since.
    bool playing() const { return asked_; }

private:
    void Stop();
    engine::VoiceId voice_ = 0;
    bool asked_ = false;  // once a run, even if no voice came of it (no file): never a request a frame
};

}  // namespace MyGame
