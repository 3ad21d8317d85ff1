/*
 * Steps a state machine once a frame: Update enters the entry state if none has been entered,
 * takes at most one transition, advances the state's clock, then samples its clip and fires the
 * clip's events. Setters, getters and conditions share one list of values, rebuilt when the
 * controller pointer changes. Play and transitions both switch states through Enter, whose
 * callbacks may destroy the component, so a Ref to itself is checked before members are used
 * again.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::EnsureParameters() const {
    // Only the address is compared: a parameter added later to the same controller gets no value
    // until ResetParameters runs. With no controller both sides are null, so values created by
    // setters are kept.
    if (valuesFor_ == runtimeAnimatorController.get()) return;
    const_cast<Animator*>(this)->ResetParameters();
}

// An existing value matches by name alone; `type` is used only for a value created here. The
// pointer leads into values_, so creating another value or resetting can invalidate it.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool create) {
    EnsureParameters();
    for (auto& v : values_)
        if (v.name == name) return &v;
    if (!create) return nullptr;
    // A controller that declares parameters fixes the set of names: others are refused, with one
    // warning per name. With no controller, or one that declares none, the value is created.
    if (auto* ctrl = runtimeAnimatorController.get(); ctrl && !ctrl->parameters.empty()) {
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.emplace_back(name);
            Debug::LogWarning("Parameter '" + std::string(name) + "' does not exist.");
        }
        return nullptr;
    }
    values_.push_back({std::string(name), type});
    return &values_.back();
}

const Animator::Value* Animator::Find(std::string_view name) const {
    EnsureParameters();
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

void Animator::SetBool(std::string_view n, bool value) {
    if (auto* v = Find(n, AnimatorParameterType::Bool, true)) v->b = value;
}
void Animator::SetFloat(std::string_view n, float value) {
    if (auto* v = Find(n, AnimatorParameterType::Float, true)) v->f = value;
}
void Animator::SetInteger(std::string_view n, int value) {
    if (auto* v = Find(n, AnimatorParameterType::Int, true)) v->i = value;
}
void Animator::SetTrigger(std::string_view n) {
    if (auto* v = Find(n, AnimatorParameterType::Trigger, true)) v->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    // Does not create: resetting an unknown trigger does nothing and logs nothing.
    if (auto* v = Find(n, AnimatorParameterType::Trigger, false)) v->b = false;
}
bool Animator::GetBool(std::string_view n) const {
    auto* v = Find(n);
    return v && v->b;
}
float Animator::GetFloat(std::string_view n) const {
    auto* v = Find(n);
    return v ? v->f : 0;
}
int Animator::GetInteger(std::string_view n) const {
    auto* v = Find(n);
    return v ? v->i : 0;
}
bool Animator::IsTriggerSet(std::string_view n) const { return GetBool(n); }
bool Animator::HasParameter(std::string_view n) const { return Find(n) != nullptr; }

// Replaces the whole list, so values set before a controller was assigned are dropped. A trigger
// starts unset whatever its defaultBool says.
void Animator::ResetParameters() {
    values_.clear();
    valuesFor_ = runtimeAnimatorController.get();
    if (auto* ctrl = runtimeAnimatorController.get())
        for (auto& p : ctrl->parameters)
            values_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt,
                               p.type == AnimatorParameterType::Trigger ? false : p.defaultBool});
}

const AnimatorState* Animator::CurrentState() const {
    auto* ctrl = runtimeAnimatorController.get();
    return ctrl ? ctrl->FindState(current_) : nullptr;
}

float Animator::currentStateNormalizedTime() const {
    const AnimatorState* s = CurrentState();
    float len = s && s->motion ? s->motion->duration() : 0;
    // stateTime_ is not wrapped: 3 s into a 2 s clip gives 1.5. Without a clip length the seconds
    // themselves are returned, so an exit time of 1 then means one second.
    return len > 0 ? static_cast<float>(stateTime_ / len) : static_cast<float>(stateTime_);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* v = Find(c.parameter);
    // An unknown parameter fails the condition in every mode, IfNot included.
    if (!v) return false;
    float x = v->type == AnimatorParameterType::Int ? static_cast<float>(v->i) : v->f;
    switch (c.mode) {
        case AnimatorCondition::Mode::If:
            return v->b;
        case AnimatorCondition::Mode::IfNot:
            return !v->b;
        case AnimatorCondition::Mode::Greater:
            return x > c.threshold;
        case AnimatorCondition::Mode::Less:
            return x < c.threshold;
        case AnimatorCondition::Mode::Equals:
            return x == c.threshold;
        case AnimatorCondition::Mode::NotEqual:
            return x != c.threshold;
    }
    return false;
}

// The exit callbacks run while current_ still names the old state. The new clip is sampled before
// the enter callbacks, so they see the object in its new pose.
void Animator::Enter(const std::string& state, double time) {
    Ref<Component> self(this);
    auto* ctrl = runtimeAnimatorController.get();
    if (entered_ && !current_.empty()) {
        // A copy, because onExit may change current_ before onStateExit gets the name.
        std::string old = current_;
        if (const AnimatorState* s = ctrl ? ctrl->FindState(old) : nullptr; s && s->onExit) s->onExit(*this);
        if (!self) return;
        if (onStateExit) onStateExit(old);
        if (!self) return;
    }
    current_ = state;
    stateTime_ = time;
    entered_ = true;
    freshState_ = true;
    const AnimatorState* s = ctrl ? ctrl->FindState(state) : nullptr;
    if (s && s->motion) s->motion->SampleAt(gameObject(), s->motion->WrapTime(time, s->motion->wrapMode));
    if (s && s->onEnter) s->onEnter(*this);
    if (!self) return;
    if (onStateEnter) onStateEnter(state);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    auto* ctrl = runtimeAnimatorController.get();
    const AnimatorState* s = ctrl ? ctrl->FindState(stateName) : nullptr;
    if (!s) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found");
        return;
    }
    // 0.5 in a 4 s clip starts at 2 s; in a state without a clip the value counts as seconds.
    float len = s->motion ? s->motion->duration() : 1;
    Enter(std::string(stateName), static_cast<double>(normalizedTime) * len);
}

void Animator::Rebind() {
    ResetParameters();
    // The next Update enters the entry state again. With this flag cleared, Enter calls no exit
    // callbacks for the state dropped here.
    entered_ = false;
    current_.clear();
    stateTime_ = 0;
}

void Animator::OnEnable() { Rebind(); }

void Animator::Update() {
    auto* ctrl = runtimeAnimatorController.get();
    if (!ctrl) return;
    Ref<Component> self(this);
    if (!entered_) {
        Enter(ctrl->entryState(), 0);
        if (!self) return;
    }
    // One transition a frame: any-state ones first, then the current state's, in the order added.
    for (int pass = 0; pass < 2; ++pass) {
        bool taken = false;
        for (auto& t : ctrl->transitions) {
            bool any = t.from.empty();
            if ((pass == 0) != any) continue;
            if (!any && t.from != current_) continue;
            if (any && t.to == current_ && !t.canTransitionToSelf) continue;
            // Compares the time reached by the previous frame, since this frame's step is added
            // below. As it is unwrapped, an exit time of 1.5 on a looping clip is met after one
            // and a half loops.
            if (t.hasExitTime && currentStateNormalizedTime() < t.exitTime) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); })) continue;
            if (!any && t.conditions.empty() && !t.hasExitTime) continue;  // never leaves: would fire every frame
            // Triggers are used up only once all conditions hold, and before Enter, so a trigger
            // set again by a callback survives.
            for (auto& c : t.conditions)
                if (Value* v = Find(c.parameter, AnimatorParameterType::Trigger, false);
                    v && v->type == AnimatorParameterType::Trigger)
                    v->b = false;
            Enter(t.to, 0);
            if (!self) return;
            taken = true;
            break;
        }
        if (taken) break;
    }

    float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // Looked up after the transitions, because Enter or a callback's Play may have changed
    // current_.
    const AnimatorState* s = ctrl->FindState(current_);
    double prev = stateTime_;
    stateTime_ += static_cast<double>(dt) * speed * (s ? s->speed : 1);
    // True for the first step after Enter: events lying exactly at the start time are then
    // included, even if no time has passed.
    bool fresh = freshState_;
    freshState_ = false;
    if (s && s->motion) {
        // Holds the clip while its events run, as they may replace the state's motion.
        auto motion = s->motion;
        WrapMode mode = motion->wrapMode == WrapMode::Default ? WrapMode::Once : motion->wrapMode;
        motion->SampleAt(gameObject(), motion->WrapTime(stateTime_, mode));
        // Clips that do not repeat stop at their end: in a 1 s clip a step from 0.9 to 1.1 covers
        // 0.9 to 1, and the next one runs from 1 to 1 and fires nothing. Repeating clips pass
        // unwrapped times, from which FireEvents can tell the loops covered.
        bool clamps = mode != WrapMode::Loop && mode != WrapMode::PingPong;
        double to = clamps ? std::min<double>(stateTime_, motion->duration()) : stateTime_;
        double from = clamps ? std::min<double>(prev, motion->duration()) : prev;
        if (to > from || fresh) motion->FireEvents(gameObject(), from, to, fresh, mode);
    }
}

}  // namespace engine
