#pragma once
#include <string>

struct SDL_Window;

namespace engine::desktop {

struct WindowOptions {
    int width = 540;  // window size in points; the drawable may have more pixels on a high-DPI screen
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;
    // Shrinks a window taller or wider than the display's usable area, keeping its shape.
    bool fitToDisplay = true;
    // Samples per pixel asked for, against jagged edges; a driver without them gives a window without.
    int multisamples = 4;
    std::string title = "Station Dash";
};

// The SDL window with its OpenGL ES 3.0 context. One at a time: SDL's video subsystem is process-wide.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no display can be opened or the driver gives no ES 3.0 context; error() says why.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Pixels of the drawing surface (more than the window's points on a high-DPI screen).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Drawable pixels per window point.
    float pixelRatioX() const;
    float pixelRatioY() const;
    // Reads the sizes again after a resize; true when the drawable changed.
    bool RefreshSize();

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    void Swap();
    // Each swap waits for `interval` refreshes of the display (0: at once). False when the driver cannot.
    bool SetSwapInterval(int interval);
    int swapInterval() const { return swapInterval_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;
    // Samples per pixel of the window's picture (0 without multisampling).
    int samples() const { return samples_; }
    // Makes this window's context the thread's current one (another window may have taken it).
    void MakeCurrent();
    SDL_Window* sdl() const { return window_; }
    // "OpenGL ES 3.2 Mesa ..." and the renderer's name, for the log.
    std::string glDescription() const;
    // GL_RENDERER alone ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mali-G78"); empty without a context.
    std::string glRenderer() const;
    float dpi() const { return dpi_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    bool fullscreen_ = false;
    int swapInterval_ = 0;
    int samples_ = 0;
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    float dpi_ = 96;
    std::string error_;
};

}  // namespace engine::desktop
