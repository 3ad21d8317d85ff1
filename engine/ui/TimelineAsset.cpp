/*
 * Holds a timeline's data and applies it to whichever root object the caller passes in, keeping no
 * playback position of its own. Evaluate writes the state at one moment, while FireSignals covers
 * the stretch between two moments, so a player needs both.
 */
#include "engine/ui/TimelineAsset.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

TimelineAsset& TimelineAsset::AddTrack(PropertySetter setter, AnimationCurve curve, Interpolation i, double start) {
    tracks.push_back({AnimationTrack{std::move(setter), std::move(curve), i}, start});
    return *this;
}

TimelineAsset& TimelineAsset::AddActivation(std::string path, double start, double end) {
    activations.push_back({std::move(path), start, end});
    return *this;
}

TimelineAsset& TimelineAsset::AddSignal(double time, std::function<void(GameObject&)> fn, std::string signalName) {
    signals.push_back({time, std::move(fn), std::move(signalName)});
    return *this;
}

// An override of 0 counts as set. Otherwise a track starting at 1.5 whose last key is at 2 reaches
// 3.5; tracks without keys add nothing.
double TimelineAsset::duration() const {
    if (durationOverride >= 0) return durationOverride;
    double d = 0;
    for (auto& t : tracks)
        if (!t.track.curve.keys().empty()) d = std::max(d, t.start + t.track.curve.keys().back().time);
    for (auto& a : activations) d = std::max(d, a.end);
    for (auto& s : signals) d = std::max(d, s.time);
    return d;
}

void TimelineAsset::Evaluate(GameObject& root, double time) const {
    double end = duration();
    for (auto& t : tracks)
        if (t.track.setter) t.track.setter(root, t.track.Evaluate(static_cast<float>(time - t.start)));
    for (auto& a : activations) {
        Transform* tr = a.path.empty() ? &root.transform() : root.transform().Find(a.path);
        if (!tr) continue;
        // With a duration of 5, a span from 3 to 5 is still on at 5, while one from 1 to 3 is off
        // from 3 on.
        bool on = time >= a.start && (time < a.end || (a.end >= end && time >= end));
        if (tr->gameObject().activeSelf() != on) tr->gameObject().SetActive(on);
    }
}

void TimelineAsset::FireSignals(GameObject& root, double from, double to, bool includeFrom) const {
    Ref<GameObject> alive(&root);
    // Signals run in list order, not by time. Leaving out `from` lets consecutive calls 0 to 0.5
    // and 0.5 to 1 fire a signal at 0.5 once.
    auto list = signals;  // a signal may edit the asset
    for (auto& s : list) {
        if (!alive) return;
        bool passed = (includeFrom ? s.time >= from : s.time > from) && s.time <= to;
        if (passed && s.function) s.function(root);
    }
}

}  // namespace engine
