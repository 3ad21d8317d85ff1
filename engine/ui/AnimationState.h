#pragma once
#include <memory>
#include <string>

#include "engine/ui/AnimationClip.h"

namespace engine {

// One clip of an Animation, with its own play time and speed.
class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    double time = 0;  // seconds, unwrapped while looping
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own
    bool enabled = false;                   // playing

    float length() const { return clip ? clip->duration() : 0; }
    float normalizedTime() const { return length() > 0 ? static_cast<float>(time / length()) : 0; }
    void SetNormalizedTime(float t) { time = t * length(); }
};

}  // namespace engine
