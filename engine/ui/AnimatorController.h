#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/AnimationClip.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    // If / IfNot: a bool is true / false, or a trigger is set (If). Greater ... NotEqual: floats and ints.
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

// From `from` (empty: from any state) to `to` when every condition holds and, with an exit time, once the
// state has played that far (normalized: 1 = one clip length).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;  // may be empty: a state that only waits
    float speed = 1;
    std::function<void(Animator&)> onEnter;
    std::function<void(Animator&)> onExit;
};

// The states, parameters and transitions an Animator runs. Data: several animators may share one.
class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorController& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr, float speed = 1);
    AnimatorController& AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                      bool hasExitTime = false, float exitTime = 1);
    AnimatorController& AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions);

    const AnimatorState* FindState(std::string_view name) const;
    AnimatorState* FindState(std::string_view name);
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const std::string& entryState() const;
};

}  // namespace engine
