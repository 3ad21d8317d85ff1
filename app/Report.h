#pragma once
#include <memory>
#include <string>

#include "runstate/GameEvent.h"

namespace engine {
class Engine;
}
namespace MyGame {
class RunnerView;
}

namespace app {

// Listens to the game events of a session for the report: counts the jumps of the current run, the "Jump"
// events raised where a jump really starts. A new run (its characters placed) starts again from 0.
// Watching an engine, it also measures at the end of every frame of a run in progress how well the live
// camera shows the runner (on screen, hidden, under the ad banner), keeping the last figures and the worst
// of the session.
class RunRecorder : public Trevik::Kelvor::GameEventListener {
public:
    RunRecorder();
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void OnEvent(const Trevik::Kelvor::GameEvent& e) override;
    long jumps() const { return jumps_; }
    // Runs started since the program started: the first and every retry (each places the characters).
    long runs() const { return runs_; }

    void Watch(engine::Engine& engine);
    void StopWatching();

    struct ViewFigures {
        long frames = 0;  // frames measured
        float onScreen = 0, occluded = 0, bannerCovered = 0;
        float worstOnScreen = 1, worstOccluded = 0, worstBannerCovered = 0;
    };
    const ViewFigures& runnerView() const { return view_; }
    // One measurement now, as the end of a frame does it.
    void MeasureRunnerView();

private:
    long jumps_ = 0;
    engine::Engine* engine_ = nullptr;
    int hook_ = 0;
    ViewFigures view_;
    std::unique_ptr<MyGame::RunnerView> probe_;
    long runs_ = 0;
};

// The JSON summary of a run that --report prints: what a bot or a test needs to judge it.
std::string RunReport(long frames, const RunRecorder& recorder);

}  // namespace app
