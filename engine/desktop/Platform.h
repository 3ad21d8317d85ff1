#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/desktop/EdgeSmoothing.h"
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
    // Frames at Application::targetFrameRate (60 when the game sets none): the display's swap interval where
    // the driver has one that fits the rate, else a sleep before each swap. Off (--unpaced, tests, tools):
    // as fast as the machine goes, no swap waits for the display.
    bool paced = true;
    // > 0: every frame advances the world by exactly this many seconds (--fixed-step, tests, reproducible
    // screenshots); 0: by the real time the last frame took.
    double fixedFrameSeconds = 0;
    // Minimising or losing the focus tells the game it goes to the background (it pauses and saves). A
    // repeatable run turns this off: another window taking the focus would pause it at a different frame.
    bool backgroundNotices = true;
    // Samples per pixel of the picture the game is drawn into (none when the driver has fewer), when the
    // edge smoothing is multisampling: by default only on a GPU, as EdgeSmoothingFor chooses.
    int multisamples = 4;
    EdgeSmoothing edgeSmoothing = EdgeSmoothing::Auto;
    // Hand each world the SDL sound backend (SDL_AUDIODRIVER=dummy or disk work without a device).
    bool audio = true;
    // Application::OpenURL also opens the address in the browser.
    bool openLinks = true;
    // The first frame shows the cameras' backgrounds and the UI, the world from the second frame on: the
    // window has the game's picture at once while the world's shaders compile. The game's own start
    // turns it on; tests and screenshots of a given frame leave it off.
    bool lightFirstFrame = false;
    // Where linked shader programs are kept between starts, where the driver can give them back (see
    // GlProgramCache); empty: every start compiles them. The game's own start uses its data folder.
    std::filesystem::path programCache;
    // Once a second: the frame's work time (without the wait for the next frame), draw calls, triangles, UI
    // draws and text rasterised, in the log; and a line once the first frame is on the screen (the
    // start-up benchmark waits for it).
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
//
// A window wider than the game's portrait frame shows the game in a centred 9:16 area with dark bars at
// the sides: the game's Screen is that area, and input is mapped into it.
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

    // The window is read back before its swap, since afterwards its back buffer holds nothing defined: ask
    // before a frame to keep that frame's picture (every frame's, with `everyFrame`, until Run ends, when
    // the last frame is not known in advance).
    void CaptureNextFrame(bool everyFrame = false);
    // The last kept frame as the window shows it, bars included (top row first); false when none was kept
    // since the last Capture.
    bool Capture(RgbaImage& out);
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    Window& window() { return window_; }
    GlRenderer& renderer() { return *renderer_; }
    // Samples per pixel the frames are drawn with (0 without multisampling).
    int samples() const { return renderer_ ? renderer_->samples() : 0; }
    TextRasterizer& text() { return text_; }
    EventTranslator& events() { return *events_; }
    SurfaceSize surface() const;
    const DesktopFrameStats& lastFrame() const { return renderer_->lastFrame(); }
    long framesRun() const { return framesRun_; }
    const FramePacer& pacer() const { return pacer_; }

private:
    class Backend;
    void SyncSurface();
    void ApplyPacing();
    void LogStats(double seconds);

    PlatformOptions options_;
    Window window_;
    TextRasterizer text_;
    std::unique_ptr<EventTranslator> events_;
    std::unique_ptr<GlRenderer> renderer_;
    std::shared_ptr<Backend> backend_;  // what the worlds hold; let go of the renderer on Close
    FramePacer pacer_;
    int pacedRate_ = -1;      // the rate and swap interval last applied
    int pacedInterval_ = -1;
    double nextDelta_ = 1.0 / 30.0;
    long framesRun_ = 0;
    bool captureNext_ = false;
    bool captureEvery_ = false;
    bool captured_ = false;
    RgbaImage capture_;
    double statsSeconds_ = 0;
    long statsFrames_ = 0;
    std::string error_;
};

}  // namespace engine::desktop
