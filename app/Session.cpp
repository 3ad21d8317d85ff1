#include "app/Session.h"

#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>

#include "app/Report.h"
#include "app/SaveDump.h"
#include "ads/RemoteConfigManager.h"
#ifdef SD_HAVE_DESKTOP
#include "engine/desktop/Platform.h"
#endif
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"

namespace app {

namespace {

// Assets sit beside the program's folder in a build (build/<kind>/assets); the build folder is the fallback.
std::filesystem::path AssetFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto candidate = exe.parent_path().parent_path() / "assets";
        if (std::filesystem::exists(candidate / "manifest.txt", ec)) return candidate;
    }
    return SD_ASSET_DIR;
}

void ApplyProcessSettings(const Options& o) {
    if (o.dataDir) engine::Application::SetDataPath(*o.dataDir);
    if (o.lang)
        engine::Application::systemLanguage =
            *o.lang == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
    else
        engine::Application::systemLanguage = engine::SystemLanguageFromEnvironment();
    engine::Random::InitState(o.seed ? *o.seed : std::random_device{}());
    MyGame::GameManager::keepLogging = o.verbose;
    engine::Resources::SetRoot(AssetFolder());
}

// Everything the game does before its first scene loads.
void StartUp(const Options& o) {
    if (!engine::Preferences::OpenDefault())
        std::cerr << "station-dash: saved progress cannot be stored in " << engine::Application::dataPath()
                  << "; playing without saving\n";
    MyGame::GameManager::InitializeBeforeSceneLoad();
    if (o.killMode) MyGame::GameManager::killMode = *o.killMode == "none" ? MyGame::KillMode::none : MyGame::KillMode::kill;
    // The remote settings live before the first scene, beside the start-up of the progress.
    RemoteConfigManager::EnsureCreated();
    if (o.shortRoute) {
        MyGame::GameManager::shortMode = 1;
        StageInfoManager::Instance().EditMapReal();
    }
    scenes::RegisterAll();
}

void ShutDown() {
    Trevik::Kelvor::GameManager::OnApplicationQuit();
    engine::Application::RunQuittingHandlers();
    engine::Preferences::Save();
}

}  // namespace

int RunSession(const Options& o) {
    ApplyProcessSettings(o);
    engine::Engine eng;
    StartUp(o);

    if (o.dumpSave) {
        std::cout << SaveDumpJson() << "\n";
        return 0;
    }
    if (o.dumpRoute) {
        std::cout << StageInfoManager::RouteJson() << "\n";
        return 0;
    }

    std::vector<engine::InputScriptAction> script;
    if (o.script) {
        try {
            script = engine::InputScript::Load(*o.script);
        } catch (const engine::InputScriptError& e) {
            std::cerr << "station-dash: " << *o.script << ": line " << e.line() << ": " << e.what() << "\n";
            return 2;
        }
    }

    std::string first = o.scene.value_or(scenes::kFirstScene);
    if (!engine::Engine::HasScene(first)) {
        std::cerr << "station-dash: no scene named '" << first << "'\n";
        return 2;
    }
    engine::Input::Get();  // the input service exists before the first frame
    eng.LoadSceneNow(first);
    if (!script.empty()) engine::ScriptedInput::Get().Play(std::move(script));

#ifdef SD_HAVE_DESKTOP
    if (!o.headless) {
        engine::desktop::PlatformOptions po;
        po.width = o.windowWidth;
        po.height = o.windowHeight;
        po.fullscreen = o.fullscreen;
        po.logStats = o.verbose;
        engine::desktop::Platform platform;
        if (platform.Open(po)) {
            int status = platform.Run(eng, o.frames.value_or(0), o.screenshot.value_or(""));
            if (o.screenshot && status != 0) std::cerr << "station-dash: could not write " << *o.screenshot << "\n";
            if (o.report) std::cout << RunReport(platform.framesRun()) << "\n";
            ShutDown();
            platform.Close();
            return status;
        }
        std::cerr << "station-dash: no window (" << platform.error() << "); running headless\n";
    }
#else
    if (!o.headless) std::cerr << "station-dash: built without the desktop platform; running headless\n";
#endif
    if (o.screenshot) std::cerr << "station-dash: --screenshot needs a window; ignored\n";
    long frames = o.frames.value_or(300);
    long ran = 0;
    for (; ran < frames && !engine::Application::quitRequested(); ++ran) eng.Step(1.0 / 30.0);

    if (o.report) std::cout << RunReport(ran) << "\n";
    ShutDown();
    return 0;
}

}  // namespace app
