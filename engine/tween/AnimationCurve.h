#pragma once
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes coming in and going out.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keys joined by cubic Hermite segments (each segment shaped by the out-slope of its
// first key and the in-slope of its second). Before the first key and after the last it holds their value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keeps the keys sorted by time.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
