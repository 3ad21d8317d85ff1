#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The named parameters an object's animation is driven by ("Grounded", "VerticalSpeed"), set from code and
// read back. A parameter exists from the first time it is set; enabling the component clears them all.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // A trigger stays set until it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    void OnEnable() override;

private:
    struct Value {
        std::string name;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value* Find(std::string_view name, bool create);
    const Value* Find(std::string_view name) const;

    std::vector<Value> values_;
};

}  // namespace engine
