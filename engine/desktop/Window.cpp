/*
 * Opens one SDL window with an OpenGL ES 3 context and keeps its sizes, swap interval and
 * full-screen state for the rest of the program. Open builds everything in order (video subsystem,
 * window, context, version check) and leaves a readable reason in error_ when a step fails. Close
 * takes it down in reverse and serves as the cleanup for reopening, for failures after video has
 * started and for destruction. The sizes are cached, so RefreshSize has to run after the window
 * changes before the pixel ratios are right again.
 */
#include "engine/desktop/Window.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"

namespace engine::desktop {

Window::~Window() { Close(); }

// Returns true only with a current context of version 3.0 or later. Calling it on an open window
// closes that window first, so handles from the earlier context become invalid.
bool Window::Open(const WindowOptions& o) {
    Close();
    error_.clear();
    // Touches must not also arrive as mouse events (each finger would count twice), nor the mouse as
    // touches: the platform decides itself how the mouse stands in for a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    // Set only once the subsystem has started, so that Close quits it exactly once for each
    // successful start.
    ownsVideo_ = true;
    StartTimeline::Mark("video initialised");

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int w = std::max(64, o.width), h = std::max(64, o.height);
    if (o.fitToDisplay && !o.fullscreen) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Leave room for the title bar.
            const float room = std::min(static_cast<float>(usable.w) / static_cast<float>(w),
                                        static_cast<float>(usable.h - 40) / static_cast<float>(h));
            // The size only ever shrinks, and one factor for both sides keeps the shape. For
            // 1600x1200 on a usable area of 1600x940, the factors are 1 and 900/1200 = 0.75, which
            // gives 1200x900.
            if (room < 1.0f) {
                const int fw = std::max(64, static_cast<int>(std::floor(static_cast<float>(w) * room)));
                const int fh = std::max(64, static_cast<int>(std::floor(static_cast<float>(h) * room)));
                Debug::Log("Window: " + std::to_string(w) + "x" + std::to_string(h) +
                           " does not fit the display; using " + std::to_string(fw) + "x" + std::to_string(fh));
                w = fw;
                h = fh;
            }
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // This mode covers the desktop at its current resolution without switching the display mode,
    // so fitting the size above is skipped for it.
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The picture format is chosen with the window, so a driver without multisampling fails the window or
    // its context: then both are made again without.
    for (int samples : {std::max(0, o.multisamples), 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        StartTimeline::Mark("window created");
        if (!window_) {
            error_ = std::string("cannot create the window: ") + SDL_GetError();
        } else if (!(context_ = SDL_GL_CreateContext(window_))) {
            error_ = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        // With 4 samples asked, the passes are 4 and then 0; with 0 asked, the first pass is also
        // the last. If both fail, error_ holds the reason from the last one.
        if (context_ || samples == 0) break;
        Debug::Log("Window: no " + std::to_string(samples) + "x multisampling (" + error_ + "); drawing without");
    }
    // The attributes are global to SDL, so they are reset to keep this choice out of contexts made
    // later.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    if (!context_) {
        Close();
        return false;
    }
    // A failed multisampled attempt leaves its message here even when the second attempt succeeds.
    error_.clear();
    StartTimeline::Mark("GL context created");
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Starts at 0 because a context older than 3.0 does not know this query and leaves the value
    // alone, which then fails the check too.
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        // The description is read from the live context, so it must be built before Close.
        error_ = "the OpenGL ES context is older than 3.0: " + glDescription();
        Close();
        return false;
    }
    // Swaps go at once until the platform knows the pace it wants.
    SDL_GL_SetSwapInterval(0);
    swapInterval_ = 0;
    GLint sampleCount = 0;
    // The driver may grant a different sample count than was asked, so the real one is stored.
    glGetIntegerv(GL_SAMPLES, &sampleCount);
    samples_ = sampleCount;
    fullscreen_ = o.fullscreen;
    float ddpi = 0;
    // When the display reports no density, dpi_ keeps the value it had.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi_ = ddpi;
    RefreshSize();
    return true;
}

// The context goes before its window, and the subsystem last. Handles are nulled as they go, so
// repeated calls do nothing more. error_ is left alone because Open calls this after writing the
// reason for a failure.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
    drawableW_ = drawableH_ = windowW_ = windowH_ = 0;
    samples_ = 0;
    swapInterval_ = 0;
}

// Drawable pixels per window unit: a 1280-wide window with a 2560-wide drawable gives 2. Without a
// known window size it is 1, which avoids dividing by zero.
float Window::pixelRatioX() const {
    return windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1;
}
float Window::pixelRatioY() const {
    return windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1;
}

// Returns true only when the drawable size in pixels changed; a change in window units alone is
// stored but not reported. Close zeroes the sizes and the drawable is at least 1x1 here, so the
// first call after opening reports a change.
bool Window::RefreshSize() {
    if (!window_) return false;
    int dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    const bool changed = dw != drawableW_ || dh != drawableH_;
    drawableW_ = dw;
    drawableH_ = dh;
    return changed;
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL accepts the switch, so a refused one can be tried again.
    fullscreen_ = on;
    RefreshSize();
}

// Asking for the interval already in force succeeds without calling SDL. If the driver refuses, as
// it may for the adaptive value -1, the cached interval stays and false lets the caller choose
// another.
bool Window::SetSwapInterval(int interval) {
    if (!window_) return false;
    if (interval == swapInterval_) return true;
    if (SDL_GL_SetSwapInterval(interval) != 0) return false;
    swapInterval_ = interval;
    return true;
}

// Asks about the display the window is on now, so the answer can change when the window is moved.
// 0 means the rate is unknown, and callers must not divide by it.
int Window::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

void Window::MakeCurrent() {
    // Skips the switch when the context is already current on this thread.
    if (window_ && context_ && SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string Window::glRenderer() const {
    if (!context_) return {};
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Needs a current context to be useful: glGetString gives null without one, and each missing part
// then shows as "?".
std::string Window::glDescription() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

}  // namespace engine::desktop
