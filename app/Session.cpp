#include "app/Session.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>

#include "app/DataFolder.h"
#include "app/DataReset.h"
#include "app/AdsSetup.h"
#include "app/Replay.h"
#include "app/Report.h"
#include "app/SaveDump.h"
#include "app/TitleSetup.h"
#include "ads/RemoteConfigManager.h"
#ifdef SD_HAVE_DESKTOP
#include "engine/desktop/Platform.h"
#endif
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/StartTimeline.h"
#include "engine/desktop/GameArea.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/WidgetLocator.h"
#include "player/AutoPilot.h"
#include "route/StageInfoManager.h"
#include "scenes/attract/AttractMode.h"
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

void ApplyProcessSettings(const Options& o, const DataFolder& folder) {
    engine::Application::SetDataPath(folder.path);
    if (o.lang)
        engine::Application::systemLanguage =
            *o.lang == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
    else
        engine::Application::systemLanguage = engine::SystemLanguageFromEnvironment();
    engine::Random::InitState(o.seed ? *o.seed : std::random_device{}());
    MyGame::GameManager::keepLogging = o.verbose;
    engine::Resources::SetRoot(AssetFolder());
}

// Whatever scene is running, what was changed but not yet written reaches the disk when the app goes to the
// background (a phone may kill it there); the main scene's game-state service also pauses and saves the run.
struct FlushOnBackground : engine::EventListener<engine::ApplicationWillEnterBackground> {
    void OnEvent(const engine::ApplicationWillEnterBackground&) override { engine::Preferences::Save(); }
};
FlushOnBackground flushOnBackground;

// Everything the game does before its first scene loads.
void StartUp(const Options& o) {
    engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(&flushOnBackground);
    engine::StartTimeline::Mark("engine made");
    if (!engine::Preferences::OpenDefault())
        std::cerr << "station-dash: saved progress cannot be stored in " << engine::Application::dataPath()
                  << "; playing without saving\n";
    engine::StartTimeline::Mark("saved progress opened");
    MyGame::GameManager::InitializeBeforeSceneLoad();
    engine::StartTimeline::Mark("game state initialised");
    if (o.killMode) MyGame::GameManager::killMode = *o.killMode == "none" ? MyGame::KillMode::none : MyGame::KillMode::kill;
    // The remote settings and the ad controllers live before the first scene, beside the start-up of the progress.
    StartAdServices(o);
    ConnectDataReset(engine::Application::dataPath());
    engine::StartTimeline::Mark("ad services started");
    if (o.shortRoute) {
        MyGame::GameManager::shortMode = 1;
        StageInfoManager::Instance().EditMapReal();
    }
    scenes::RegisterAll();
    engine::ScriptedInput::widgetLocator = engine::ui::WidgetLocator::ScreenCentre;
}

// Without a window nothing is drawn: once a second of game time, what the frame would cost a renderer.
void LogCountedFrame(long frame) {
    const engine::RenderStats s = engine::RenderWorld::Get().CountFrame();
    char line[160];
    std::snprintf(line, sizeof line, "Frame %ld (headless): %d draws (%d shadow, %d instanced), %lld triangles", frame,
                  s.drawCalls, s.shadowDrawCalls, s.instancedDraws, static_cast<long long>(s.triangles));
    engine::Debug::Log(line);
}

// Prints what is stored, and nothing else: no folder or file is created, and a damaged file stays as it is.
int DumpSave(const DataFolder& folder) {
    const auto file = folder.path / engine::Preferences::kFileName;
    std::string why;
    if (!engine::Preferences::LoadReadOnly(file, &why)) {
        std::cerr << "station-dash: saved progress in " << file.string() << " cannot be read (" << why << ")\n";
        return 1;
    }
    std::cout << SaveDumpJson() << "\n";
    return 0;
}

int DumpRoute(const Options& o) {
    if (o.shortRoute) MyGame::GameManager::shortMode = 1;
    StageInfoManager::Instance().Initialize();
    std::cout << StageInfoManager::RouteJson() << "\n";
    return 0;
}

// A folder, a FIFO or anything else that cannot be read is refused here, before the run starts without the
// player's input.
bool LoadScript(const std::string& path, std::vector<engine::InputScriptAction>& script) {
    try {
        script = engine::InputScript::Load(path);
    } catch (const engine::InputScriptError& e) {
        // The error's own text already starts with "line N: ", or names the file that cannot be read.
        if (e.line() > 0)
            std::cerr << "station-dash: " << path << ": " << e.what() << "\n";
        else
            std::cerr << "station-dash: the script cannot be read: " << e.what() << "\n";
        return false;
    }
    return true;
}

void ShutDown() {
    Trevik::Kelvor::GameManager::OnApplicationQuit();
    engine::Application::RunQuittingHandlers();
    engine::Preferences::Save();
}

}  // namespace

int RunSession(const Options& given) {
    Options o = given;
    engine::StartTimeline::Enable(given.verbose);
    engine::StartTimeline::Mark("main");
    ReplaySetup replaySetup;
    if (given.replay)
        if (int status = replaySetup.Prepare(given, o)) return status;
    const DataFolder folder = ChooseDataFolder(o.dataDir);
    if (o.dumpSave) return DumpSave(folder);
    if (o.dumpRoute) return DumpRoute(o);

    std::vector<engine::InputScriptAction> script;
    if (o.script && !LoadScript(*o.script, script)) return 2;

    if (!folder.note.empty()) std::cerr << "station-dash: " << folder.note << "\n";
    // The seed is chosen here, not deep in the settings, so that the recording of the run carries it.
    if (!o.seed) o.seed = std::random_device{}();
    ApplyProcessSettings(o, folder);
    engine::Engine eng;
    std::optional<RunRecording> recording;
    if (!o.replay) recording.emplace(o, folder.path);  // before the saved progress is opened: it copies it
    StartUp(o);
    if (recording) recording->NoteLanguage();
    RunRecorder recorder;
    if (o.report) recorder.Watch(eng);

    std::string first = o.scene.value_or(scenes::kFirstScene);
    if (!engine::Engine::HasScene(first)) {
        std::cerr << "station-dash: no scene named '" << first << "'\n";
        return 2;
    }
    engine::Input& input = engine::Input::Get();  // the input service exists before the first frame
    // Headless the surface is the reference phone's, unless a window size is asked for: then it is the game
    // area such a window would give (a window writes the same once it opens; a replay sets its own).
    if (o.windowGiven) {
        const auto area = engine::desktop::PortraitGameArea(o.windowWidth, o.windowHeight);
        engine::Screen::SetResolution(area.width, area.height);
    }
    ReplayPlayer player(replaySetup.Take());
    if (o.replay) player.Attach(input);
    if (recording) recording->Attach(input);
    InstallTitleServices();
    eng.LoadSceneNow(first);
    engine::StartTimeline::Mark("first scene loaded");
    if (!script.empty()) engine::ScriptedInput::Get().Play(std::move(script));
    Trevik::Kelvor::AutoPilot bot;
    if (o.autoplay) bot.Attach(eng);
    scenes::AttractMode attract;
    attract.Attach(eng, o.autoplay ? &bot : nullptr);

    // No frames to run is the same with or without a window: the window's loop takes 0 as "until closed".
    const bool noFrames = o.frames && *o.frames == 0;
#ifdef SD_HAVE_DESKTOP
    if (!o.headless && !noFrames) {
        engine::desktop::PlatformOptions po;
        po.width = o.windowWidth;
        po.height = o.windowHeight;
        po.fullscreen = o.fullscreen;
        po.logStats = o.verbose;
        po.paced = !o.unpaced;
        po.edgeSmoothing =
            engine::desktop::EdgeSmoothingFromName(o.edgeSmoothing).value_or(engine::desktop::EdgeSmoothing::Auto);
        // A screenshot shows the frame asked for, world and all, even when that is the first.
        po.lightFirstFrame = !o.screenshot;
        if (o.fixedStep) {
            po.fixedFrameSeconds = 1.0 / 30.0;
            po.backgroundNotices = false;
        }
        engine::desktop::Platform platform;
        if (platform.Open(po)) {
            InstallScreenCapture(&platform);
            int status = platform.Run(eng, o.frames.value_or(0), o.screenshot.value_or(""));
            if (o.screenshot && status != 0) std::cerr << "station-dash: could not write " << *o.screenshot << "\n";
            if (o.report) std::cout << RunReport(platform.framesRun(), recorder) << "\n";
            if (recording) recording->Save(platform.framesRun());
            ShutDown();
            InstallScreenCapture(nullptr);
            platform.Close();
            return status;
        }
        std::cerr << "station-dash: no window (" << platform.error() << "); running headless\n";
    }
#else
    if (!o.headless && !noFrames) std::cerr << "station-dash: built without the desktop platform; running headless\n";
#endif
    if (o.screenshot) std::cerr << "station-dash: --screenshot needs a window; ignored\n";
    long frames = o.frames.value_or(300);
    long ran = 0;
    for (; ran < frames && !engine::Application::quitRequested(); ++ran) {
        eng.Step(1.0 / 30.0);
        if (o.verbose && (ran + 1) % 30 == 0) LogCountedFrame(ran + 1);
    }

    if (o.report) std::cout << RunReport(ran, recorder) << "\n";
    if (recording) recording->Save(ran);
    ShutDown();
    return 0;
}

}  // namespace app
