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
#include "run/AutoPilot.h"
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

// What a running session holds. It lives on the heap: in the browser the frame loop belongs to the page and
// the start-up's stack is gone once the first frame is asked for.
struct Session::Live {
    explicit Live(ReplayFile replay) : player(std::move(replay)) {}
    engine::Engine eng;
    std::optional<RunRecording> recording;
    RunRecorder recorder;
    ReplayPlayer player;
    Trevik::Kelvor::AutoPilot bot;
    scenes::AttractMode attract;
#ifdef SD_HAVE_DESKTOP
    std::optional<engine::desktop::Platform> platform;
#endif
    long frames = 0;  // frames to run; 0 in a window: until it closes
    long ran = 0;
};

Session::Session() = default;
Session::~Session() = default;

int Session::Start(const Options& given) {
    o_ = given;
    Options& o = o_;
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
    live_ = std::make_unique<Live>(replaySetup.Take());
    Live& l = *live_;
    if (!o.replay) l.recording.emplace(o, folder.path);  // before the saved progress is opened: it copies it
    StartUp(o);
    if (l.recording) l.recording->NoteLanguage();
    if (o.report) l.recorder.Watch(l.eng);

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
    if (o.replay) l.player.Attach(input);
    if (l.recording) l.recording->Attach(input);
    InstallTitleServices();
    l.eng.LoadSceneNow(first);
    engine::StartTimeline::Mark("first scene loaded");
    if (!script.empty()) engine::ScriptedInput::Get().Play(std::move(script));
    if (o.autoplay) l.bot.Attach(l.eng);
    l.attract.Attach(l.eng, o.autoplay ? &l.bot : nullptr);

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
        po.programCache = folder.path / kProgramCacheFolder;
        if (o.fixedStep) {
            po.fixedFrameSeconds = 1.0 / 30.0;
            po.backgroundNotices = false;
        }
#ifdef __EMSCRIPTEN__
        po.fitToDisplay = false;  // the page sizes the canvas: it fills the viewport
#endif
        l.platform.emplace();
        if (l.platform->Open(po)) {
            InstallScreenCapture(&*l.platform);
            l.frames = o.frames.value_or(0);
            return -1;
        }
        std::cerr << "station-dash: no window (" << l.platform->error() << "); running headless\n";
        l.platform.reset();
    }
#else
    if (!o.headless && !noFrames) std::cerr << "station-dash: built without the desktop platform; running headless\n";
#endif
    if (o.screenshot) std::cerr << "station-dash: --screenshot needs a window; ignored\n";
    l.frames = o.frames.value_or(300);
    return -1;
}

bool Session::Frame() {
    Live& l = *live_;
#ifdef SD_HAVE_DESKTOP
    if (l.platform) {
        if (l.frames > 0 && l.ran >= l.frames) return false;
        const bool more = l.platform->RunFrame(l.eng);
        l.ran = l.platform->framesRun();
        return more;
    }
#endif
    if (l.ran >= l.frames || engine::Application::quitRequested()) return false;
    l.eng.Step(1.0 / 30.0);
    ++l.ran;
    if (o_.verbose && l.ran % 30 == 0) LogCountedFrame(l.ran);
    return true;
}

std::string Session::Report() const { return RunReport(live_->ran, live_->recorder); }

int Session::Finish() {
    Live& l = *live_;
    int status = 0;
#ifdef SD_HAVE_DESKTOP
    if (l.platform) {
        if (o_.screenshot) {
            std::string why;
            if (!l.platform->SaveScreenshot(*o_.screenshot, &why)) {
                engine::Debug::LogError("Screenshot: " + why);
                std::cerr << "station-dash: could not write " << *o_.screenshot << "\n";
                status = 1;
            }
        }
        if (o_.report) std::cout << Report() << "\n";
        if (l.recording) l.recording->Save(l.ran);
        ShutDown();
        InstallScreenCapture(nullptr);
        l.platform->Close();
        return status;
    }
#endif
    if (o_.report) std::cout << Report() << "\n";
    if (l.recording) l.recording->Save(l.ran);
    ShutDown();
    return status;
}

int RunSession(const Options& given) {
    Session session;
    if (int status = session.Start(given); status >= 0) return status;
#ifdef SD_HAVE_DESKTOP
    // The game may end before the last frame asked for, so every frame is kept until then.
    if (session.options().screenshot && session.platform()) session.platform()->CaptureNextFrame(true);
#endif
    while (session.Frame()) {
    }
    return session.Finish();
}

#ifdef SD_HAVE_DESKTOP
engine::desktop::Platform* Session::platform() { return live_ && live_->platform ? &*live_->platform : nullptr; }
#endif

}  // namespace app
