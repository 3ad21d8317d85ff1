/*
 * Keeps a list of named states, each with a clip, a time and an enabled flag, and advances the
 * enabled ones in Update. Play enables one state and disables the others; Update then moves its
 * time, writes the clip's values and fires the events that were passed. fresh_ runs parallel to
 * states_, so both must grow and shrink together. Event functions may call back into this
 * component, which is why Update checks its state again after firing them.
 */
#include "engine/ui/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    for (auto& s : states_)
        if (s->name == name) {
            // Only the clip is swapped: a state that is playing keeps its time and goes on with
            // the new clip.
            s->clip = std::move(c);
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = std::move(c);
    states_.push_back(std::move(s));
    fresh_.push_back(false);
}

// Destroys the state, so pointers obtained from GetState for it become invalid. Other states keep
// their addresses, since the vector holds them through unique_ptr.
void Animation::RemoveClip(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name == name) {
            states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
            fresh_.erase(fresh_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->clip.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The first setting that is not Default wins: state, then component, then clip. With all three at
// Default the clip plays once.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (s.clip && s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
    return WrapMode::Once;
}

bool Animation::Play() {
    if (!clip) return false;
    std::string name = clip->name;
    AnimationState* s = GetState(name);
    // The public default clip may have been replaced by another of the same name, so the state is
    // brought up to date before it plays.
    if (!s || s->clip != clip) {
        AddClip(clip, name);
        s = GetState(name);
    }
    return Play(s->name);
}

bool Animation::Play(std::string_view name) {
    size_t index = states_.size();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name == name) index = i;
    if (index == states_.size()) {
        Debug::LogWarning("The animation state " + std::string(name) +
                          " could not be played because it couldn't be found");
        return false;
    }
    for (size_t i = 0; i < states_.size(); ++i)
        if (i != index && states_[i]->enabled) {
            states_[i]->enabled = false;
            states_[i]->time = 0;
        }
    AnimationState& s = *states_[index];
    // A state that is already playing keeps its time. One that starts is marked fresh so that
    // events at time 0 fire on the next Update.
    if (!s.enabled) {
        s.enabled = true;
        s.time = 0;
        fresh_[index] = true;
    }
    // Writes the values at once, so the object does not show its old pose until the next Update.
    // No events fire here.
    if (s.clip) s.clip->SampleAt(gameObject(), s.clip->WrapTime(s.time, ModeOf(s)));
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

// Resets every state but writes values only for the enabled ones, as Sample skips the rest.
void Animation::Rewind() {
    for (size_t i = 0; i < states_.size(); ++i) {
        states_[i]->time = 0;
        fresh_[i] = true;
    }
    Sample();
}

void Animation::Rewind(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name == name) {
            states_[i]->time = 0;
            fresh_[i] = true;
            if (states_[i]->enabled && states_[i]->clip) states_[i]->clip->SampleAt(gameObject(), 0);
        }
}

void Animation::Sample() {
    for (auto& s : states_)
        if (s->enabled && s->clip) s->clip->SampleAt(gameObject(), s->clip->WrapTime(s->time, ModeOf(*s)));
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

// Runs from both OnEnable and Start: a clip assigned between the two is picked up by the second
// call. States stay enabled while the component is disabled, so enabling it again resumes the
// animation instead of restarting it.
void Animation::TryAutoPlay() {
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnEnable() { TryAutoPlay(); }
void Animation::Start() { TryAutoPlay(); }

void Animation::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    Ref<Component> self(this);
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled || !s.clip) continue;
        std::shared_ptr<AnimationClip> c = s.clip;  // an event may replace the clip
        WrapMode mode = ModeOf(s);
        double prev = s.time;
        double now = prev + static_cast<double>(dt) * s.speed;
        double len = c->duration();
        bool fresh = fresh_[i];
        // Cleared before the events fire, so that an event calling Rewind can set it again for the
        // next step.
        fresh_[i] = false;
        bool ends = mode == WrapMode::Once && now >= len;
        // With length 1, a step from 0.95 to 1.05 is cut to 1, so the last values and events at 1
        // are still reached. Looping modes keep the growing time, which FireEvents needs to count
        // rounds.
        if (mode == WrapMode::Once || mode == WrapMode::ClampForever) now = std::min(now, len);
        s.time = now;
        c->SampleAt(gameObject(), c->WrapTime(now, mode));
        c->FireEvents(gameObject(), prev, now, fresh, mode);
        if (!self) return;                                         // an event destroyed the object
        if (i >= states_.size() || states_[i].get() != &s) break;  // an event changed the clips
        // Checked again because an event may have stopped or rewound the state; after a rewind its
        // time is back at 0 and it plays on.
        if (ends && s.enabled && s.time >= len) {
            s.enabled = false;
            s.time = 0;
        }
    }
}

}  // namespace engine
