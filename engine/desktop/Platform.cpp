#include "engine/desktop/Platform.h"

#include <SDL.h>

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/desktop/audio/SdlAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderWorld.h"

namespace engine::desktop {

// The render backend the worlds hold. Worlds may outlive the window (a test's engine, the app's engine
// after Close); once the platform closes, their frames simply draw nothing.
class Platform::Backend : public RenderBackend {
public:
    explicit Backend(GlRenderer* r) : renderer(r) {}
    std::string_view name() const override { return "gles3"; }
    void Render(RenderWorld& world) override {
        if (renderer) renderer->Render(world);
    }
    bool ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return renderer && renderer->ReadScreen(rgba, w, h);
    }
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
    wo.title = o.title;
    if (!window_.Open(wo)) {
        error_ = window_.error();
        return false;
    }
    if (!text_.Open()) Debug::LogWarning("Text: " + text_.error() + "; texts will not be drawn");
    text_.InstallMeasurer();
    renderer_ = std::make_unique<GlRenderer>(text_);
    if (!renderer_->valid()) {
        error_ = "the renderer cannot start: " + renderer_->error();
        Close();
        return false;
    }
    renderer_->SetPresenter([this] { window_.Swap(); });
    backend_ = std::make_shared<Backend>(renderer_.get());
    events_ = std::make_unique<EventTranslator>();
    if (o.openLinks)
        Application::urlOpener = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) Debug::LogWarning("Cannot open " + url + ": " + SDL_GetError());
        };
    SyncSurface();
    pacer_ = FramePacer();
    lastFrameStart_ = FramePacer::Clock::now();
    framesRun_ = 0;
    Debug::Log("Window: " + std::to_string(window_.drawableWidth()) + "x" + std::to_string(window_.drawableHeight()) +
               " pixels, " + window_.glDescription() + ", font " + text_.defaultFace().family);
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
    Screen::SetResolution(window_.drawableWidth(), window_.drawableHeight());
    Screen::dpi = window_.dpi() * window_.pixelRatioY();
    if (renderer_) renderer_->SetSurfaceSize(window_.drawableWidth(), window_.drawableHeight());
}

void Platform::Attach(Engine& eng) {
    // Services belong to the current world; a world that is not current cannot be reached yet.
    if (!isOpen() || !Engine::HasCurrent() || &Engine::Current() != &eng) return;
    RenderWorld& world = RenderWorld::Get();
    if (world.backend() == backend_.get()) return;
    world.SetBackend(backend_);
    events_->Configure(Input::Get());
    if (options_.audio) SdlAudioBackend::Install();
    SyncSurface();
}

bool Platform::RunFrame(Engine& eng) {
    if (!isOpen()) return false;
    window_.MakeCurrent();
    Attach(eng);
    // A game that sets no rate gets the desktop's usual 60 frames a second.
    pacer_.SetTargetFrameRate(Application::targetFrameRate > 0 ? Application::targetFrameRate : 60);
    window_.SetVSync(options_.paced && Application::vSyncCount > 0);

    PlatformRequests r = events_->Pump(Input::Get(), surface());
    if (r.toggleFullscreen) window_.ToggleFullscreen();
    SyncSurface();
    if (r.enterBackground) Application::EnterBackground();
    if (r.quit) Application::RequestQuit();
    if (Application::quitRequested()) return false;

    const auto start = FramePacer::Clock::now();
    const double dt = options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : nextDelta_;
    eng.Step(dt);
    ++framesRun_;
    if (framesRun_ == 1 && options_.logStats) Debug::Log("First frame presented");

    if (options_.paced) {
        nextDelta_ = pacer_.Wait();
    } else {
        const auto now = FramePacer::Clock::now();
        nextDelta_ = std::chrono::duration<double>(now - lastFrameStart_).count();
    }
    lastFrameStart_ = FramePacer::Clock::now();
    if (options_.logStats) LogStats(std::chrono::duration<double>(lastFrameStart_ - start).count());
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
    long n = 0;
    while ((frames <= 0 || n < frames) && RunFrame(eng)) ++n;
    if (screenshot.empty()) return 0;
    std::string why;
    if (!SaveScreenshot(screenshot, &why)) {
        Debug::LogError("Screenshot: " + why);
        return 1;
    }
    return 0;
}

bool Platform::Capture(RgbaImage& out) {
    if (!isOpen()) return false;
    window_.MakeCurrent();
    return renderer_->ReadScreen(out.pixels, out.width, out.height);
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
