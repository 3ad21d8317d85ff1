#pragma once
#include <string>

#include "run/GameEvent.h"

namespace app {

// Listens to the game events of a session for the report: counts the jumps of the current run, the "Jump"
// events raised where a jump really starts. A new run (its characters placed) starts again from 0.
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

private:
    long jumps_ = 0;
    long runs_ = 0;
};

// The JSON summary of a run that --report prints: what a bot or a test needs to judge it.
std::string RunReport(long frames, const RunRecorder& recorder);

}  // namespace app
