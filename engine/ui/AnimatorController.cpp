/*
 * Builds the tables of parameters, states and transitions and looks entries up by name in linear
 * scans. The Add methods append and return the controller so that calls chain. They do not check
 * names: a transition may name a state added later, and of two entries with one name the lookups
 * return the first.
 */
#include "engine/ui/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> motion, float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.motion = std::move(motion);
    s.speed = speed;
    states.push_back(std::move(s));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions, bool hasExitTime,
                                                      float exitTime) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = hasExitTime;
    t.exitTime = exitTime;
    transitions.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> c) {
    // The empty `from` is what marks an any-state transition.
    return AddTransition("", std::move(to), std::move(c));
}

// The pointer leads into `states`, so a later AddState can invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

AnimatorState* AnimatorController::FindState(std::string_view name) {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const std::string& AnimatorController::entryState() const {
    // Static, so that the returned reference stays valid when there are no states.
    static const std::string none;
    if (!defaultState.empty()) return defaultState;
    return states.empty() ? none : states.front().name;
}

}  // namespace engine
