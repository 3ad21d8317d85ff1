#include "app/Session.h"

#include <iostream>
#include <random>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"

namespace app {

namespace {

void ApplyProcessSettings(const Options& o) {
    if (o.dataDir) engine::Application::SetDataPath(*o.dataDir);
    if (o.lang)
        engine::Application::systemLanguage =
            *o.lang == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
    else
        engine::Application::systemLanguage = engine::SystemLanguageFromEnvironment();
    engine::Random::InitState(o.seed ? *o.seed : std::random_device{}());
    MyGame::GameManager::keepLogging = o.verbose;
}

// Everything the game does before its first scene loads.
void StartUp(const Options& o) {
    if (!engine::PlayerPrefs::OpenDefault())
        std::cerr << "station-dash: saved progress cannot be stored in " << engine::Application::dataPath()
                  << "; playing without saving\n";
    MyGame::GameManager::InitializeBeforeSceneLoad();
    if (o.shortRoute) {
        MyGame::GameManager::shortMode = 1;
        StageInfoManager::Instance().EditMapReal();
    }
}

void ShutDown() {
    engine::Application::RunQuittingHandlers();
    engine::PlayerPrefs::Save();
}

int RunHeadless(engine::Engine& eng, const Options& o) {
    long frames = o.frames.value_or(300);
    for (long i = 0; i < frames && !engine::Application::quitRequested(); ++i) eng.Step(1.0 / 30.0);
    return 0;
}

}  // namespace

int RunSession(const Options& o) {
    ApplyProcessSettings(o);
    engine::Engine eng;
    StartUp(o);

    if (o.dumpSave) {
        std::cout << MyGame::GameManager::ProgressJson() << "\n";
        return 0;
    }
    if (o.dumpRoute) {
        std::cout << StageInfoManager::RouteJson() << "\n";
        return 0;
    }

    int status = 0;
    if (!o.headless) std::cerr << "station-dash: the window is not built yet; running the start-up headless\n";
    status = RunHeadless(eng, o);
    ShutDown();
    return status;
}

}  // namespace app
