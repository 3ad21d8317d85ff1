/*
 * Holds the tracks and events of an animation and answers what they do at a given time. WrapTime
 * folds a running time into the clip, SampleAt passes each track's value at that time to its
 * setter, and FireEvents works on the unfolded times to find the events a step has passed. The
 * clip keeps no playback position, so one clip can serve several players.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationTrack::Evaluate(float time) const {
    if (interpolation != Interpolation::Constant) return curve.Evaluate(time);
    const auto& keys = curve.keys();
    if (keys.empty()) return 0;
    float v = keys.front().value;
    for (auto& k : keys) {
        // The small tolerance lets a time that rounding left just short of a key still count as
        // having reached it.
        if (k.time > time + 1e-6f) break;
        v = k.value;
    }
    return v;
}

AnimationClip::AnimationClip(std::string clipName, WrapMode mode) : name(std::move(clipName)), wrapMode(mode) {}

AnimationCurve AnimationClip::MakeCurve(const std::vector<std::pair<float, float>>& pts, Interpolation interp) {
    std::vector<Keyframe> keys;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe k;
        k.time = pts[i].first;
        k.value = pts[i].second;
        auto slope = [&](size_t a, size_t b) {
            float dt = pts[b].first - pts[a].first;
            // Two points at the same time give a slope of 0 instead of a division by zero.
            return dt > 0 ? (pts[b].second - pts[a].second) / dt : 0.0f;
        };
        // For points (0, 0), (1, 2), (3, 2), Linear gives the middle key an in slope of 2 and an
        // out slope of 0, while Smooth gives both sides 2/3, the slope between its neighbours.
        if (interp == Interpolation::Linear) {
            k.inTangent = i > 0 ? slope(i - 1, i) : 0;
            k.outTangent = i + 1 < n ? slope(i, i + 1) : 0;
        } else if (interp == Interpolation::Smooth && i > 0 && i + 1 < n) {
            k.inTangent = k.outTangent = slope(i - 1, i + 1);
        }
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationClip::MakeCurve(std::initializer_list<std::pair<float, float>> keys, Interpolation i) {
    return MakeCurve(std::vector<std::pair<float, float>>(keys), i);
}

AnimationClip& AnimationClip::AddTrack(PropertySetter setter, AnimationCurve curve, Interpolation i) {
    tracks.push_back({std::move(setter), std::move(curve), i});
    return *this;
}

AnimationClip& AnimationClip::AddTrack(PropertySetter setter, std::initializer_list<std::pair<float, float>> keys,
                                       Interpolation i) {
    // The mode is used twice: to shape the tangents and to be stored, so that Evaluate can step
    // for Constant.
    return AddTrack(std::move(setter), MakeCurve(keys, i), i);
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(GameObject&)> fn, std::string eventName) {
    events.push_back({time, std::move(fn), std::move(eventName)});
    return *this;
}

float AnimationClip::duration() const {
    // A length of 0 or more overrides the content; a negative one means the latest last key or
    // event decides.
    if (length >= 0) return length;
    float d = 0;
    for (auto& t : tracks)
        if (!t.curve.keys().empty()) d = std::max(d, t.curve.keys().back().time);
    for (auto& e : events) d = std::max(d, e.time);
    return d;
}

void AnimationClip::SampleAt(GameObject& root, float time) const {
    for (auto& t : tracks)
        if (t.setter) t.setter(root, t.Evaluate(time));
}

float AnimationClip::WrapTime(double time, WrapMode mode) const {
    double len = duration();
    if (len <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // With length 2, time 5 gives 1 and -0.5 gives 1.5; exactly 2 gives 0, the start of
            // the next round.
            double t = std::fmod(time, len);
            return static_cast<float>(t < 0 ? t + len : t);
        }
        case WrapMode::PingPong: {
            // With length 2 a full there-and-back takes 4, so time 3 gives 1 on the way back.
            double t = std::fmod(time, 2 * len);
            if (t < 0) t += 2 * len;
            return static_cast<float>(t <= len ? t : 2 * len - t);
        }
        default:
            return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

void AnimationClip::FireEvents(GameObject& root, double from, double to, bool includeFrom, WrapMode mode) const {
    if (events.empty() || to < from) return;
    double len = duration();
    // The start is left out unless includeFrom is set, so an event exactly on the border of two
    // steps fires in the first and not again in the second.
    auto passed = [&](double u) { return (includeFrom ? u >= from : u > from) && u <= to; };
    bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    if (!cycles) {
        for (auto& e : events)
            if (passed(std::min<double>(e.time, len)) && e.function) e.function(root);
        return;
    }
    long first = static_cast<long>(std::floor(from / len));
    long last = static_cast<long>(std::floor(to / len));
    if (last - first > 100) first = last - 100;  // a huge step: only the latest loops count
    for (long k = first; k <= last; ++k) {
        bool backward = mode == WrapMode::PingPong && (k % 2 != 0);
        for (auto& e : events) {
            // Places the event on the unfolded time line: with length 2 and an event at 0.5, round
            // 1 has it at 2.5 when looping and at 3.5 when running backwards.
            double u = static_cast<double>(k) * len + (backward ? len - e.time : e.time);
            if (passed(u) && e.function) e.function(root);
        }
    }
}

}  // namespace engine
