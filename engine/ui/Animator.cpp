/*
 * Keeps named parameters in a flat list searched linearly by exact name. Setters add a missing
 * entry, while getters and ResetTrigger never do. An entry has separate float, int and bool
 * fields, so setting one leaves the others as they were.
 */
#include "engine/ui/Animator.h"

namespace engine {

Animator::Value* Animator::Find(std::string_view name, bool create) {
    for (auto& v : values_)
        if (v.name == name) return &v;
    if (!create) return nullptr;
    values_.push_back({std::string(name)});
    // Valid only until the next insertion or clear, as growth may move the entries.
    return &values_.back();
}

const Animator::Value* Animator::Find(std::string_view name) const {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

void Animator::SetBool(std::string_view n, bool value) { Find(n, true)->b = value; }
void Animator::SetFloat(std::string_view n, float value) { Find(n, true)->f = value; }
void Animator::SetInteger(std::string_view n, int value) { Find(n, true)->i = value; }
// Shares the bool field with SetBool, so GetBool also reports a set trigger.
void Animator::SetTrigger(std::string_view n) { Find(n, true)->b = true; }
void Animator::ResetTrigger(std::string_view n) {
    if (auto* v = Find(n, false)) v->b = false;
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

void Animator::OnEnable() { values_.clear(); }

}  // namespace engine
