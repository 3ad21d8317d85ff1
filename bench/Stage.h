#pragma once
#include <chrono>
#include <filesystem>

namespace engine {
class Engine;
}

namespace bench {

// What the program does before its first scene, with a world current: progress from a store in `dataDir`
// (none when empty), texts, the route map and the scenes, with the log off and the build's assets.
void PrepareProcess(const std::filesystem::path& dataDir = {});

// The remote settings, then "MainScene" loaded into `eng`, with its countdown (3, 2, 1, GO) or, with
// `countdown` false, under way from the first frame.
void LoadMainScene(engine::Engine& eng, bool countdown);

// The UI layout's time inside the frames of one world: one render-phase hook just before the UI system's
// own layout step and one just after it. Arm() goes before the scene loads (the UI system is made then),
// Close() after.
class LayoutClock {
public:
    void Arm(engine::Engine& eng);
    void Close(engine::Engine& eng);
    double seconds() const { return seconds_; }
    long runs() const { return runs_; }
    void Reset() { seconds_ = 0, runs_ = 0; }

private:
    std::chrono::steady_clock::time_point start_{};
    double seconds_ = 0;
    long runs_ = 0;
};

// The resident memory of this process, in bytes.
long ResidentBytes();

// A new empty folder under the temporary folder.
std::filesystem::path FreshFolder(const char* what);

}  // namespace bench
