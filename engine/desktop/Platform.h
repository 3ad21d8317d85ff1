#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/desktop/EventTranslator.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Png.h"
#include "engine/desktop/TextRasterizer.h"
#include "engine/desktop/Window.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

struct PlatformOptions {
    int width = 540;  // window size in points (portrait); --window WxH
    int height = 960;
    bool fullscreen = false;  // --fullscreen; F11 toggles while running
    std::string title = "Station Dash";
    bool hidden = false;
    // Shrink a window that does not fit the screen (keeping its shape). Tests turn it off to get the size
    // they ask for.
    bool fitToDisplay = true;
    // Sleep to Application::targetFrameRate (60 when the game sets none) between frames. Off for tests and tools, which
    // run as fast as they can.
    bool paced = true;
    // > 0: every frame advances the world by exactly this many seconds (tests, reproducible screenshots);
    // 0: by the real time the last frame took.
    double fixedFrameSeconds = 0;
    // Hand each world the SDL sound backend (SDL_AUDIODRIVER=dummy or disk work without a device).
    bool audio = true;
    // Application::OpenURL also opens the address in the browser.
    bool openLinks = true;
    // Once a second: frame time, draw calls, triangles, UI draws and text rasterised, in the log; and a
    // line once the first frame is on the screen (the start-up benchmark waits for it).
    bool logStats = false;
};

// The desktop platform: the window, the OpenGL ES 3 renderer, text, input and sound for an engine world,
// and the frame loop's pacing.
//
//   engine::desktop::Platform platform;
//   if (!platform.Open(options)) { report platform.error(); fall back to headless }
//   platform.Run(eng);                        // until the window closes (Application::Quit)
//   platform.Run(eng, 120, "shot.png");       // 120 frames, then the picture of frame 120
//   platform.Close();
//
// or, for a loop of one's own, `while (platform.RunFrame(eng)) {}`. A world is attached on its first
// frame (render backend, text measure, input settings, sound), so a new Engine needs no extra call.
class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the window and GL context, finds the fonts, builds the renderer. False (with error()) when no
    // display can be opened; nothing is left open then.
    bool Open(const PlatformOptions& options = {});
    bool isOpen() const { return window_.isOpen() && renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    void Close();

    // Makes `eng` draw into the window, hear through the sound device and read this window's input.
    void Attach(Engine& eng);

    // One frame: window and input events, eng.Step, then the wait for the next frame. False once the game
    // should end (the window was closed or Application::Quit was called); the frame is not run when the
    // window closed before it.
    bool RunFrame(Engine& eng);
    // Frames until the game ends, or `frames` of them when > 0. With a screenshot path, the picture of the
    // last frame run is written there as PNG. 0 on success, 1 when the screenshot could not be written.
    int Run(Engine& eng, long frames = 0, const std::filesystem::path& screenshot = {});

    // The last frame as the window shows it (top row first).
    bool Capture(RgbaImage& out);
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    Window& window() { return window_; }
    GlRenderer& renderer() { return *renderer_; }
    TextRasterizer& text() { return text_; }
    EventTranslator& events() { return *events_; }
    SurfaceSize surface() const;
    const DesktopFrameStats& lastFrame() const { return renderer_->lastFrame(); }
    long framesRun() const { return framesRun_; }

private:
    class Backend;
    void SyncSurface();
    void LogStats(double seconds);

    PlatformOptions options_;
    Window window_;
    TextRasterizer text_;
    std::unique_ptr<EventTranslator> events_;
    std::unique_ptr<GlRenderer> renderer_;
    std::shared_ptr<Backend> backend_;  // what the worlds hold; let go of the renderer on Close
    FramePacer pacer_;
    double nextDelta_ = 1.0 / 30.0;
    FramePacer::Clock::time_point lastFrameStart_{};
    long framesRun_ = 0;
    double statsSeconds_ = 0;
    long statsFrames_ = 0;
    std::string error_;
};

}  // namespace engine::desktop
