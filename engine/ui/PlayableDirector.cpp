/*
 * Advances a playhead over a timeline, writing the tracks at each new time and firing the signals
 * it passed. Play writes the current frame at once, and Update then does the stepping and handles
 * the end according to the wrap mode. Signals run outside code in the middle of Update, so it
 * holds its own references and checks its state again afterwards.
 */
#include "engine/ui/PlayableDirector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void PlayableDirector::Play() {
    if (!playableAsset) return;
    if (state_ == PlayState::Playing) return;
    state_ = PlayState::Playing;
    fresh_ = time_ <= 0;  // from the start, the signals at 0 fire too; a resume does not repeat any
    Evaluate();
    if (played) played(*this);
}

// Rewinds even when paused, but the callback runs just for a director that was playing. Disabling
// the component comes through here too, so it also loses its place.
void PlayableDirector::Stop() {
    bool was = state_ == PlayState::Playing;
    state_ = PlayState::Paused;
    time_ = 0;
    fresh_ = false;
    if (was && stopped) stopped(*this);
}

void PlayableDirector::Evaluate() {
    if (playableAsset) playableAsset->Evaluate(gameObject(), time_);
}

void PlayableDirector::OnEnable() {
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing || !playableAsset) return;
    // This copy keeps the timeline alive until Update returns, even if a signal handler replaces
    // playableAsset.
    std::shared_ptr<TimelineAsset> asset = playableAsset;
    // Tells after each round of signals whether this component still exists; members must not be
    // touched once it is gone.
    Ref<Component> self(this);
    float dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime : Time::deltaTime;
    double dur = asset->duration();
    double prev = time_;
    double now = prev + dt;
    bool fresh = fresh_;
    fresh_ = false;
    if (now < dur) {
        time_ = now;
        asset->Evaluate(gameObject(), time_);
        asset->FireSignals(gameObject(), prev, now, fresh);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            time_ = dur;
            asset->Evaluate(gameObject(), dur);
            // Hold stays in the Playing state, so later frames arrive here with prev equal to dur
            // and must not fire the last signals again.
            if (prev < dur || fresh) asset->FireSignals(gameObject(), prev, dur, fresh);
            break;
        case DirectorWrapMode::None:
            time_ = dur;
            asset->Evaluate(gameObject(), dur);
            asset->FireSignals(gameObject(), prev, dur, fresh);
            if (!self) return;
            // A handler that paused the director or moved the playhead keeps its change, as the
            // stop is then skipped.
            if (state_ == PlayState::Playing && time_ == dur) Stop();
            break;
        case DirectorWrapMode::Loop: {
            // With no length the loop below would never use up the rest.
            if (dur <= 0) {
                asset->Evaluate(gameObject(), 0);
                break;
            }
            // Signals up to the end, then of every loop the step went round.
            asset->FireSignals(gameObject(), prev, dur, fresh);
            // With dur 2, prev 1.5 and a step of 5, now is 6.5 and the rest 4.5: two whole loops
            // fire, and the playhead lands on 0.5.
            double rest = now - dur;
            while (self && rest >= dur) {
                asset->FireSignals(gameObject(), 0, dur, true);
                rest -= dur;
            }
            if (!self) return;
            time_ = rest;
            asset->FireSignals(gameObject(), 0, rest, true);
            if (!self) return;
            asset->Evaluate(gameObject(), time_);
            break;
        }
    }
}

}  // namespace engine
