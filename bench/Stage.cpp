/*
 * Sets up and samples the process for the benchmarks. PrepareProcess comes first, then
 * LoadMainScene on a live engine; LayoutClock adds its two hooks around that load. The remaining
 * functions read memory use and make scratch folders.
 */
#include "bench/Stage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ads/RemoteConfigManager.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SceneIds.h"

namespace bench {

void PrepareProcess(const std::filesystem::path& dataDir) {
    engine::Debug::enabled = false;
    engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
    // Drops a store left open by an earlier world in this process, so its progress does not carry
    // over.
    engine::Preferences::Close();
    if (!dataDir.empty()) {
        engine::Application::SetDataPath(dataDir.string());
        engine::Preferences::OpenDefault();
    }
    MyGame::GameManager::InitializeBeforeSceneLoad();
    engine::Debug::enabled = false;  // the start-up leaves the log as the game wants it: off here
    scenes::RegisterAll();
}

void LoadMainScene(engine::Engine& eng, bool countdown) {
    RemoteConfigManager::EnsureCreated();
    engine::Input::Get();
    eng.LoadSceneNow(SceneId::kMain);
    // Set before the first Step, so no frame runs the countdown.
    if (!countdown) Trevik::Kelvor::LevelManager::Instance()->StartCountdown = 0;
}

void LayoutClock::Arm(engine::Engine& eng) {
    eng.AddHook(engine::FramePhase::Render, [this] { start_ = std::chrono::steady_clock::now(); });
}

// Relies on Arm's hook having run earlier in the same frame. Both hooks hold `this`, so the clock
// must not move or die while the engine still steps.
void LayoutClock::Close(engine::Engine& eng) {
    eng.AddHook(engine::FramePhase::Render, [this] {
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        ++runs_;
    });
}

long ResidentBytes() {
    // Read without the heap: the sample must not change what it measures.
    char buf[128];
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return -1;
    buf[n] = 0;
    long size = 0, resident = 0;
    if (std::sscanf(buf, "%ld %ld", &size, &resident) != 2) return -1;
    // The second field counts pages: 2000 pages of 4096 bytes give 8192000.
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::filesystem::path FreshFolder(const char* what) {
    const std::string name = std::string("sd-bench-") + what + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    // mkdtemp overwrites the six X in place, hence the writable string. On failure the path is
    // empty, which PrepareProcess takes as no store.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace bench
