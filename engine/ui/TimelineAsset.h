#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AnimationClip.h"

namespace engine {

class GameObject;

// A timeline: key-framed property tracks (each may start later than 0), activation spans of child
// objects, and calls at set times. Data: directors on several objects may share one.
class TimelineAsset {
public:
    struct Track {
        AnimationTrack track;
        double start = 0;  // the curve's time 0 is at this timeline time
    };
    struct Activation {
        std::string path;  // child of the director's object ("" = the object itself)
        double start = 0;
        double end = 0;  // active while start <= time < end (and held at the timeline's end)
    };
    struct Signal {
        double time = 0;
        std::function<void(GameObject& directorObject)> function;
        std::string name;
    };

    std::string name;
    double durationOverride = -1;  // < 0: up to the last key, span end or signal
    std::vector<Track> tracks;
    std::vector<Activation> activations;
    std::vector<Signal> signals;

    TimelineAsset& AddTrack(PropertySetter setter, AnimationCurve curve, Interpolation i = Interpolation::Smooth,
                            double start = 0);
    TimelineAsset& AddActivation(std::string path, double start, double end);
    TimelineAsset& AddSignal(double time, std::function<void(GameObject&)> fn, std::string signalName = {});

    double duration() const;
    // Writes every track and activation at `time`.
    void Evaluate(GameObject& root, double time) const;
    // Calls the signals with from < time <= to (from included when `includeFrom`).
    void FireSignals(GameObject& root, double from, double to, bool includeFrom) const;
};

}  // namespace engine
