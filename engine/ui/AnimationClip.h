#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/tween/AnimationCurve.h"

namespace engine {

class GameObject;

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// How a track moves between its keys: along the keys' tangents, in straight lines, or in steps (the value
// of the last key passed).
enum class Interpolation { Smooth, Linear, Constant };

// Writes one animated value into the animated object or one of its children.
using PropertySetter = std::function<void(GameObject& root, float value)>;

// One key-framed property of a clip.
struct AnimationTrack {
    PropertySetter setter;
    AnimationCurve curve;
    Interpolation interpolation = Interpolation::Smooth;
    float Evaluate(float time) const;
};

// A call made when the clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::function<void(GameObject& root)> function;
    std::string name;
};

// A named animation: key-framed property tracks and timed calls. Clips are data; several animated
// objects may share one.
class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}, WrapMode mode = WrapMode::Once);

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    float length = -1;  // < 0: up to the last key or event
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip& AddTrack(PropertySetter setter, AnimationCurve curve, Interpolation i = Interpolation::Smooth);
    // Keys as (time, value) pairs: tangents follow from the interpolation.
    AnimationClip& AddTrack(PropertySetter setter, std::initializer_list<std::pair<float, float>> keys,
                            Interpolation i = Interpolation::Linear);
    AnimationClip& AddEvent(float time, std::function<void(GameObject&)> fn, std::string eventName = {});

    float duration() const;
    // Writes every track's value at `time` (already wrapped into the clip).
    void SampleAt(GameObject& root, float time) const;
    // Calls the events passed while the unwrapped time ran from `from` to `to` (from itself included when
    // `includeFrom`), over as many loops (or ping-pong legs) as that covers.
    void FireEvents(GameObject& root, double from, double to, bool includeFrom, WrapMode mode) const;
    // The clip time of an unwrapped time.
    float WrapTime(double time, WrapMode mode) const;

    // A curve through (time, value) points, with tangents for the interpolation (Smooth: Catmull-Rom
    // slopes, flat at the ends).
    static AnimationCurve MakeCurve(std::initializer_list<std::pair<float, float>> keys, Interpolation i);
    static AnimationCurve MakeCurve(const std::vector<std::pair<float, float>>& keys, Interpolation i);

    static std::shared_ptr<AnimationClip> Create(std::string clipName, WrapMode mode = WrapMode::Once) {
        return std::make_shared<AnimationClip>(std::move(clipName), mode);
    }
};

}  // namespace engine
