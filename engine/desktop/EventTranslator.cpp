/*
 * Turns SDL events into calls on Input and collects what concerns the window (quit, resize,
 * fullscreen, background) for the caller. Pump drains the queue and Handle sorts each event.
 * Keyboard, controller buttons and left stick all end in Press and Release, which count the
 * holders of each key, so Input sees it go down with the first and up with the last. Each source
 * also remembers what it holds itself, which keeps repeated presses and stray releases out of that
 * count. Mouse and finger positions become points on the game area, measured from its bottom-left.
 */
#include "engine/desktop/EventTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/desktop/KeyMapping.h"
#include "engine/input/Input.h"

namespace engine::desktop {

namespace {

// A drawable pixel (from the bottom-left) on the game's screen; `inside` tells whether it is on the game
// area, and a point off it is kept at the area's edge.
Vec2 ToGame(float px, float py, const SurfaceSize& s, bool* inside) {
    const GameArea a = s.game();
    // Judged on the raw point; after the clamp below, a point off the area could no longer be told
    // from one on its edge.
    if (inside) *inside = a.Contains(px, py);
    return {std::clamp(px - static_cast<float>(a.x), 0.0f, static_cast<float>(a.width)),
            std::clamp(py - static_cast<float>(a.y), 0.0f, static_cast<float>(a.height))};
}

// Mouse events come in window units, which can be coarser than drawable pixels, and count y from
// the top. With an 800x600 window on a 1600x1200 drawable, (100, 100) becomes (200, 1000). The max
// keeps a window of size 0 from dividing by zero.
Vec2 FromWindowPoint(int x, int y, const SurfaceSize& s, bool* inside = nullptr) {
    const float rx = static_cast<float>(s.drawableWidth) / static_cast<float>(std::max(1, s.windowWidth));
    const float ry = static_cast<float>(s.drawableHeight) / static_cast<float>(std::max(1, s.windowHeight));
    return ToGame(static_cast<float>(x) * rx, static_cast<float>(s.drawableHeight) - static_cast<float>(y) * ry, s,
                  inside);
}

// SDL gives finger positions as fractions of the window, so only the drawable size is needed; y is
// flipped here too.
Vec2 FromTouchPoint(float x, float y, const SurfaceSize& s, bool* inside = nullptr) {
    return ToGame(x * static_cast<float>(s.drawableWidth), (1.0f - y) * static_cast<float>(s.drawableHeight), s,
                  inside);
}

// SDL numbers the middle button before the right one, here it is the other way round. The result
// also indexes mouseHeld_, so Handle drops -1 before using it.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// With no touch device at the start the mouse plays the finger, until a first finger event proves
// otherwise. controllersStarted_ makes the destructor give back the subsystem only if it was
// really obtained.
EventTranslator::EventTranslator() {
    // SDL counts the users of a subsystem; the translator is one of the controller subsystem's.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Controllers already plugged in arrive as "device added" events on the first pump.
    mouseIsFinger_ = SDL_GetNumTouchDevices() == 0;
}

EventTranslator::~EventTranslator() {
    // Controllers are closed while their subsystem is still up.
    for (auto& [id, c] : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventTranslator::Configure(Input& input) const { input.simulateTouchWithMouse = mouseIsFinger_; }

PlatformRequests EventTranslator::Pump(Input& input, const SurfaceSize& size) {
    PlatformRequests r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input, size, r);
    return r;
}

// With the left arrow held on both keyboard and stick the count is 2; letting go of one leaves 1,
// and Input hears nothing until the other is released too.
void EventTranslator::Press(Key key, Input& input) {
    if (key == Key::None) return;
    if (holders_[static_cast<size_t>(key)]++ == 0) input.PushKeyDown(key);
}

void EventTranslator::Release(Key key, Input& input) {
    if (key == Key::None) return;
    int& n = holders_[static_cast<size_t>(key)];
    // A release that comes after ReleaseAll has zeroed the counts must not drive one negative, or
    // the next press would go unreported.
    if (n == 0) return;
    if (--n == 0) input.PushKeyUp(key);
}

// Clears the counts and each source's own memory together: were keyboardHeld_ left set, the next
// press of that key would be ignored. It sends Input nothing; Handle calls PushFocusLost right
// after it. Controllers stay open.
void EventTranslator::ReleaseAll() {
    holders_.fill(0);
    keyboardHeld_.fill(false);
    fingers_.clear();
    mouseHeld_.fill(false);
    for (auto& [id, c] : controllers_) {
        c.stickX = c.stickY = 0;
        c.buttonsHeld.clear();
    }
}

// Maps SDL's finger ids to small slot numbers, taking the lowest free one: with 0 and 2 in use a
// new finger gets 1. Without `create` an unknown finger gives -1.
int EventTranslator::FingerSlot(int64_t sdlFinger, bool create) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, slot] : fingers_)
            if (slot == id) taken = true;
        // Leaves before the loop's ++id, so id is still the free slot.
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

// Makes arrow keys of one stick axis, with held as -1, 0 or 1. A centred axis presses at
// kStickPress and a held one lets go by kStickRelease, so with the second the lower, a stick
// trembling between them does not flicker.
void EventTranslator::Stick(Controller& c, int axis, int16_t value, Input& input) {
    // SDL's range reaches -32768, so v can fall just below -1; it is only compared with
    // thresholds.
    const float v = static_cast<float>(value) / 32767.0f;
    int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? c.stickX : c.stickY;
    int now = held;
    if (held == 0) {
        if (v >= kStickPress)
            now = 1;
        else if (v <= -kStickPress)
            now = -1;
    } else if ((held > 0 && v < kStickRelease) || (held < 0 && v > -kStickRelease)) {
        // A quick flick can go from one side to the other within a single event, so the opposite
        // direction is tested at once.
        now = 0;
        if (v >= kStickPress)
            now = 1;
        else if (v <= -kStickPress)
            now = -1;
    }
    if (now == held) return;
    // SDL's y axis points down: pushing the stick away from you is negative.
    auto keyOf = [axis](int dir) {
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) return dir > 0 ? Key::RightArrow : Key::LeftArrow;
        return dir > 0 ? Key::DownArrow : Key::UpArrow;
    };
    // Uses the old direction, so it must come before held is overwritten.
    if (held != 0) Release(keyOf(held), input);
    held = now;
    if (held != 0) Press(keyOf(held), input);
}

void EventTranslator::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) return;
    // The device index only serves to open it; later events name a controller by its instance id,
    // so that is the map's key.
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(gc);  // already open: SDL counts the references
        return;
    }
    controllers_[id].handle = gc;
}

void EventTranslator::CloseController(int32_t id, Input& input) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    Controller& c = it->second;
    // Whatever it held is let go: a pulled cable must not leave the runner steering.
    for (Key k : c.buttonsHeld) Release(k, input);
    // A centred value makes Stick release whatever direction the axis held.
    Stick(c, SDL_CONTROLLER_AXIS_LEFTX, 0, input);
    Stick(c, SDL_CONTROLLER_AXIS_LEFTY, 0, input);
    if (c.handle) SDL_GameControllerClose(c.handle);
    // Last, because c refers into this entry.
    controllers_.erase(it);
}

void EventTranslator::Handle(const SDL_Event& e, Input& input, const SurfaceSize& size, PlatformRequests& r) {
    switch (e.type) {
        case SDL_QUIT:
            r.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            r.enterBackground = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    r.quit = true;
                    break;
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    r.resized = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseAll();
                    input.PushFocusLost();
                    r.enterBackground = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    r.enterBackground = true;
                    break;
                default:
                    break;
            }
            break;

        case SDL_KEYDOWN: {
            // Auto-repeat is dropped before the F11 test, so holding F11 toggles once.
            if (e.key.repeat) break;
            // Tested on the scancode, so it works whether or not F11 maps to a game key.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) r.toggleFullscreen = true;
            const Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k == Key::None || keyboardHeld_[static_cast<size_t>(k)]) break;
            keyboardHeld_[static_cast<size_t>(k)] = true;
            Press(k, input);
            break;
        }
        case SDL_KEYUP: {
            const Key k = KeyFromScancode(e.key.keysym.scancode);
            // Without a recorded press there is nothing to release, as when the key went down
            // before the focus was lost.
            if (k == Key::None || !keyboardHeld_[static_cast<size_t>(k)]) break;
            keyboardHeld_[static_cast<size_t>(k)] = false;
            Release(k, input);
            break;
        }

        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, already seen as a touch
            // Moves off the game area are sent too, held at its edge.
            input.PushMouseMove(FromWindowPoint(e.motion.x, e.motion.y, size));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MouseButton(e.button.button);
            if (b < 0) break;
            bool inside = false;
            const Vec2 p = FromWindowPoint(e.button.x, e.button.y, size, &inside);
            bool& held = mouseHeld_[static_cast<size_t>(b)];
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // A press counts only on the game area, but its release counts anywhere; otherwise
                // a drag that ends outside would leave the button down.
                if (!inside || held) break;
                held = true;
                input.PushMouseButtonDown(b, p);
            } else {
                if (!held) break;
                held = false;
                input.PushMouseButtonUp(b, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.PushMouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;

        case SDL_FINGERDOWN: {
            if (mouseIsFinger_) {
                // A touch screen is here after all: fingers are fingers from now on.
                mouseIsFinger_ = false;
                input.simulateTouchWithMouse = false;
            }
            bool inside = false;
            const Vec2 p = FromTouchPoint(e.tfinger.x, e.tfinger.y, size, &inside);
            // A finger that lands outside gets no slot, so its later moves and lift find -1 and
            // are ignored.
            if (!inside) break;
            input.PushTouchDown(FingerSlot(e.tfinger.fingerId, true), p);
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerSlot(e.tfinger.fingerId, false);
            if (id >= 0) input.PushTouchMove(id, FromTouchPoint(e.tfinger.x, e.tfinger.y, size));
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerSlot(e.tfinger.fingerId, false);
            if (id < 0) break;
            input.PushTouchUp(id, FromTouchPoint(e.tfinger.x, e.tfinger.y, size));
            // Frees the slot for the next finger, once the lift has been sent under it.
            fingers_.erase(e.tfinger.fingerId);
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, for the removal below an instance id.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = controllers_.find(e.cbutton.which);
            if (it == controllers_.end()) break;
            const Key k = KeyFromControllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (k == Key::None) break;
            auto& held = it->second.buttonsHeld;
            // Kept per controller, so two controllers pressing the same key count as two holders.
            const bool isHeld = std::find(held.begin(), held.end(), k) != held.end();
            if (e.type == SDL_CONTROLLERBUTTONDOWN && !isHeld) {
                held.push_back(k);
                Press(k, input);
            } else if (e.type == SDL_CONTROLLERBUTTONUP && isHeld) {
                held.erase(std::find(held.begin(), held.end(), k));
                Release(k, input);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = controllers_.find(e.caxis.which);
            if (it == controllers_.end()) break;
            // Only the left stick steers; other axes, triggers included, are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(it->second, e.caxis.axis, e.caxis.value, input);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine::desktop
