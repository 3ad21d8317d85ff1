#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/TimelineAsset.h"

namespace engine {

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };
enum class PlayState { Paused, Playing };

// Plays a TimelineAsset on its object. Every signal fires once each time the playhead passes it (a loop
// passes them again). At the end: Hold stays on the last frame, Loop starts over, None stops (time back
// to 0, the last values kept). Stop rewinds; Play after Stop plays from the start.
class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;  // plays whenever the object becomes active
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    std::function<void(PlayableDirector&)> played;
    std::function<void(PlayableDirector&)> stopped;

    double time() const { return time_; }
    // Moves the playhead without firing the signals in between.
    void SetTime(double t) { time_ = t; }
    double duration() const { return playableAsset ? playableAsset->duration() : 0; }
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }

    void Play();
    void Pause() { state_ = PlayState::Paused; }
    void Resume() { state_ = PlayState::Playing; }
    void Stop();
    // Writes the tracks at the current time.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double time_ = 0;
    PlayState state_ = PlayState::Paused;
    bool fresh_ = false;  // the next advance also fires the signals at the start time
};

}  // namespace engine
