#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatorController.h"

namespace engine {

// Runs an AnimatorController on its object: parameters set from code choose the state, whose clip plays.
// Transitions are instant and at most one is taken per frame; a trigger stays set until a transition uses
// it. Without a controller the parameters are still kept (code may read them back). Enabling the
// component starts over from the entry state with the parameters at their defaults.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    // Called with the state's name.
    std::function<void(const std::string&)> onStateEnter;
    std::function<void(const std::string&)> onStateExit;

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state now (its enter callback runs).
    void Play(std::string_view stateName, float normalizedTime = 0);
    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    float currentStateTime() const { return static_cast<float>(stateTime_); }
    // Time in the state in clip lengths (1 = the clip played once).
    float currentStateNormalizedTime() const;
    // Back to the entry state with default parameters.
    void Rebind();

    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value* Find(std::string_view name, AnimatorParameterType type, bool create);
    const Value* Find(std::string_view name) const;
    // The parameters follow the controller, also one assigned after the component was enabled.
    void EnsureParameters() const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(const std::string& state, double time);
    void ResetParameters();
    const AnimatorState* CurrentState() const;

    mutable std::vector<Value> values_;
    mutable const AnimatorController* valuesFor_ = nullptr;
    std::string current_;
    double stateTime_ = 0;
    bool entered_ = false;
    bool freshState_ = false;
    std::vector<std::string> warned_;
};

}  // namespace engine
