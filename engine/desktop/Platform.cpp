#include "engine/desktop/Platform.h"

#include <SDL.h>

#include <cstdio>
#include <future>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Portable.h"
#include "engine/core/StartTimeline.h"
#include "engine/desktop/ads/DesktopAds.h"
#include "engine/desktop/audio/SdlAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderWorld.h"

namespace engine::desktop {

// The render backend the worlds hold. Worlds may outlive the window (a test's engine, the app's engine
// after Close); once the platform closes, their frames simply draw nothing.
class Platform::Backend : public RenderBackend {
public:
    Backend(Platform* p, GlRenderer* r) : platform(p), renderer(r) {}
    std::string_view name() const override { return "gles3"; }
    void Render(RenderWorld& world) override {
        if (renderer) renderer->Render(world);
    }
    // Once presented, the window's picture can no longer be read: this is the last one the platform kept.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h) override {
        if (!renderer || !platform->captured_) return false;
        rgba = platform->capture_.pixels;
        w = platform->capture_.width;
        h = platform->capture_.height;
        return true;
    }
    Platform* platform;
    GlRenderer* renderer;
};

Platform::Platform() = default;

Platform::~Platform() { Close(); }

bool Platform::Open(const PlatformOptions& o) {
    Close();
    error_.clear();
    options_ = o;
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.hidden = o.hidden;
    wo.fitToDisplay = o.fitToDisplay;
    wo.multisamples = 0;  // the renderer draws into a multisampled picture of its own
    wo.title = o.title;
    // Finding and opening the fonts needs neither the display nor the GL context: it goes on beside the
    // window's creation, which is most of the start-up's wait.
    std::future<bool> fonts = std::async(portable::kHasThreads ? std::launch::async : std::launch::deferred, [this] { return text_.Open(); });
    const bool windowOpen = window_.Open(wo);
    StartTimeline::Mark("window and GL context");
    const bool fontsOpen = fonts.get();
    StartTimeline::Mark("fonts opened");
    if (!windowOpen) {
        error_ = window_.error();
        text_.Close();
        return false;
    }
    if (!fontsOpen) Debug::LogWarning("Text: " + text_.error() + "; texts will not be drawn");
    text_.InstallMeasurer();
    const EdgeChoice edges = EdgeSmoothingFor(o.edgeSmoothing, window_.glRenderer(), o.multisamples);
    Debug::Log("Edge smoothing: " + edges.why);
    renderer_ = std::make_unique<GlRenderer>(text_, edges.samples, o.programCache);
    StartTimeline::Mark("renderer built");
    if (!o.programCache.empty() && !renderer_->programCache().enabled())
        Debug::Log("Program cache: off, the driver gives no program binaries");
    if (!renderer_->valid()) {
        error_ = "the renderer cannot start: " + renderer_->error();
        Close();
        return false;
    }
    if (o.lightFirstFrame) renderer_->DrawNextFrameLight();
    backend_ = std::make_shared<Backend>(this, renderer_.get());
    events_ = std::make_unique<EventTranslator>();
    if (o.openLinks)
        Application::urlOpener = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) Debug::LogWarning("Cannot open " + url + ": " + SDL_GetError());
        };
    SyncSurface();
    pacer_ = FramePacer();
    pacedRate_ = pacedInterval_ = -1;
    framesRun_ = 0;
    captureNext_ = captureEvery_ = captured_ = false;
    Debug::Log("Window: " + std::to_string(window_.drawableWidth()) + "x" + std::to_string(window_.drawableHeight()) +
               " pixels, " + std::to_string(samples()) + "x multisampling, " + window_.glDescription() +
               ", font " + text_.defaultFace().family);
    return true;
}

void Platform::Close() {
    window_.MakeCurrent();
    if (backend_) backend_->renderer = nullptr;
    backend_.reset();
    if (options_.openLinks && Application::urlOpener) Application::urlOpener = nullptr;
    events_.reset();
    renderer_.reset();  // needs the GL context, so before the window goes
    text_.Close();
    if (window_.isOpen()) Screen::Reset();
    window_.Close();
}

SurfaceSize Platform::surface() const {
    SurfaceSize s;
    if (!window_.isOpen()) return s;
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.sdl(), &w, &h);
    s.windowWidth = w;
    s.windowHeight = h;
    s.drawableWidth = window_.drawableWidth();
    s.drawableHeight = window_.drawableHeight();
    return s;
}

void Platform::SyncSurface() {
    window_.RefreshSize();
    const GameArea game = PortraitGameArea(window_.drawableWidth(), window_.drawableHeight());
    Screen::SetResolution(game.width, game.height);
    Screen::dpi = window_.dpi() * window_.pixelRatioY();
    if (renderer_) renderer_->SetSurfaceSize(window_.drawableWidth(), window_.drawableHeight(), game);
}

void Platform::ApplyPacing() {
    int rate = 0, interval = 0;
    if (options_.paced) {
        // A game that sets no rate gets the desktop's usual 60 frames a second.
        rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        const int refresh = window_.refreshRate();
        if (Application::vSyncCount > 0) {
            // The game asks for every n-th refresh: that is its rate.
            interval = Application::vSyncCount;
            rate = std::max(1, (refresh > 0 ? refresh : 60) / interval);
        } else {
            interval = FramePacer::SwapIntervalFor(refresh, rate);
        }
    }
    if (rate == pacedRate_ && interval == pacedInterval_) return;
    pacedRate_ = rate;
    pacedInterval_ = interval;
    pacer_.SetTargetFrameRate(rate);
    const bool display = interval > 0 && window_.SetSwapInterval(interval);
    if (!display) window_.SetSwapInterval(0);
    pacer_.SetDisplayPaced(display);
}

void Platform::Attach(Engine& eng) {
    // Services belong to the current world; a world that is not current cannot be reached yet.
    if (!isOpen() || !Engine::HasCurrent() || &Engine::Current() != &eng) return;
    RenderWorld& world = RenderWorld::Get();
    if (world.backend() == backend_.get()) return;
    world.SetBackend(backend_);
    events_->Configure(Input::Get());
    if (options_.audio) SdlAudioBackend::Install();
    StartTimeline::Mark("sound started");
    InstallDesktopAds();  // test ads and the consent form draw in this window
    SyncSurface();
}

bool Platform::RunFrame(Engine& eng) {
    if (!isOpen()) return false;
    window_.MakeCurrent();
    pacer_.BeginFrame();
    Attach(eng);
    ApplyPacing();

    PlatformRequests r = events_->Pump(Input::Get(), surface());
    if (r.toggleFullscreen) window_.ToggleFullscreen();
    SyncSurface();
    if (r.enterBackground && options_.backgroundNotices) Application::EnterBackground();
    if (r.quit) Application::RequestQuit();
    if (Application::quitRequested()) return false;

    const double dt = options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : nextDelta_;
    if (framesRun_ == 0) StartTimeline::Mark("first frame: input");
    eng.Step(dt);
    ++framesRun_;
    if (framesRun_ == 1) StartTimeline::Mark("first frame: stepped and drawn");

    // The frame is drawn: wait for its moment, then show it, so it goes out on the beat whatever it cost.
    const bool displayPaced = pacer_.displayPaced();
    nextDelta_ = pacer_.Wait();
    if (displayPaced && !pacer_.displayPaced()) {
        Debug::Log("Window: the driver does not keep the swap interval; pacing by sleeping");
        window_.SetSwapInterval(0);
    }
    if (captureNext_) {
        captured_ = renderer_->ReadScreen(capture_.pixels, capture_.width, capture_.height);
        captureNext_ = captureEvery_;
    }
    window_.Swap();
    if (framesRun_ == 1) {
        StartTimeline::Mark("first frame: presented");
        if (options_.logStats) Debug::Log("First frame presented");
    }
    // The frame that first shows the world, when the first one was light.
    if (framesRun_ == 2 && options_.lightFirstFrame) {
        StartTimeline::Mark("second frame: presented, with the world");
        if (options_.logStats) Debug::Log("First frame with the world presented");
    }
    if (framesRun_ == 2 && options_.logStats && renderer_->programCache().enabled()) {
        const GlProgramCache::Counts& c = renderer_->programCache().counts();
        Debug::Log("Program cache: " + std::to_string(c.loaded) + " programs linked from files, " +
                   std::to_string(c.compiled) + " compiled (" + std::to_string(c.stored) + " stored, " +
                   std::to_string(c.refused) + " files not used)");
    }
    if (options_.logStats) LogStats(pacer_.workSeconds());
    return !Application::quitRequested();
}

void Platform::LogStats(double seconds) {
    statsSeconds_ += seconds;
    ++statsFrames_;
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    if (statsFrames_ < rate) return;
    const DesktopFrameStats& s = renderer_->lastFrame();
    char line[256];
    std::snprintf(line, sizeof line,
                  "Frame %ld: %.1f ms of work, %d draws (%d shadow, %d instanced), %lld triangles, %d UI draws, "
                  "%d text lines cached, %ld late",
                  framesRun_, statsSeconds_ * 1000.0 / static_cast<double>(statsFrames_), s.scene.drawCalls,
                  s.scene.shadowDrawCalls, s.scene.instancedDraws, static_cast<long long>(s.scene.triangles), s.uiDrawCalls,
                  s.textLinesCached, pacer_.lateFrames());
    Debug::Log(line);
    statsSeconds_ = 0;
    statsFrames_ = 0;
}

int Platform::Run(Engine& eng, long frames, const std::filesystem::path& screenshot) {
    const bool shoot = !screenshot.empty();
    // The game may end before the last frame asked for, so every frame is kept until then.
    if (shoot) CaptureNextFrame(true);
    for (long n = 0; (frames <= 0 || n < frames) && RunFrame(eng); ++n) {
    }
    captureNext_ = captureEvery_ = false;
    if (!shoot) return 0;
    std::string why;
    if (!SaveScreenshot(screenshot, &why)) {
        Debug::LogError("Screenshot: " + why);
        return 1;
    }
    return 0;
}

void Platform::CaptureNextFrame(bool everyFrame) {
    captureNext_ = true;
    captureEvery_ = everyFrame;
}

bool Platform::Capture(RgbaImage& out) {
    if (!captured_) return false;
    out = std::move(capture_);
    capture_ = RgbaImage{};
    captured_ = false;
    return true;
}

bool Platform::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    RgbaImage img;
    if (!Capture(img) || img.empty()) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    return Png::Write(file, img, error);
}

}  // namespace engine::desktop
