#pragma once
#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/desktop/GameArea.h"
#include "engine/input/Key.h"

struct _SDL_GameController;

namespace engine {
class Input;
}

namespace engine::desktop {

// Where window points land on the drawing surface: the window's size in points and the drawable's in
// pixels (they differ on a high-DPI screen).
struct SurfaceSize {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
    // The part of the drawable that is the game's screen.
    GameArea game() const { return PortraitGameArea(drawableWidth, drawableHeight); }
};

// What an event asks of the platform itself, beyond the input it feeds.
struct PlatformRequests {
    bool quit = false;              // the window was closed
    bool toggleFullscreen = false;  // F11
    bool resized = false;
    bool enterBackground = false;  // minimised, focus lost, or the system's will-enter-background
};

// Turns SDL events into the engine's input feed: fingers as touches (each with a small id that stays
// while the finger is down, the lowest free one first, as a phone numbers them), the mouse as the first
// finger while there is no touch screen (so a drag is a swipe), the keyboard by key position, and game
// controllers as keys: d-pad and left stick as the arrow keys, south button as Space, start as Escape.
// Positions are the game's screen: drawable pixels from the game area's bottom-left corner, y up. A press
// that starts on a bar beside the game area is not the game's; a finger or button held from inside it is
// kept at the area's edge when it moves out.
class EventTranslator {
public:
    EventTranslator();
    ~EventTranslator();
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;

    // Reads every pending SDL event into `input`.
    PlatformRequests Pump(Input& input, const SurfaceSize& size);
    // One event (the pump's work; tests hand events in directly).
    void Handle(const SDL_Event& e, Input& input, const SurfaceSize& size, PlatformRequests& requests);

    // The mouse stands in for the first finger: on until a touch screen reports itself or sends a touch.
    bool mouseIsFinger() const { return mouseIsFinger_; }
    // Applies mouseIsFinger() to a world's input (each new world starts from its own default).
    void Configure(Input& input) const;

    int openControllers() const { return static_cast<int>(controllers_.size()); }

    // The stick must pass this far (of full tilt) to press a direction and fall below the lower one to
    // release it, so a resting thumb does not flicker between lanes.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

private:
    struct Controller {
        _SDL_GameController* handle = nullptr;
        int stickX = 0;  // -1, 0, +1: the direction the left stick holds
        int stickY = 0;
        std::vector<Key> buttonsHeld;  // keys its buttons hold down
    };

    void Press(Key key, Input& input);
    void Release(Key key, Input& input);
    void ReleaseAll();
    int FingerSlot(int64_t sdlFinger, bool create);
    void Stick(Controller& c, int axis, int16_t value, Input& input);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId, Input& input);

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<int, kKeys> holders_{};  // how many sources (keyboard, d-pads, sticks) hold each key
    std::array<bool, kKeys> keyboardHeld_{};
    std::map<int64_t, int> fingers_;  // SDL finger -> engine finger id
    std::array<bool, 3> mouseHeld_{};  // buttons pressed inside the game area
    std::map<int32_t, Controller> controllers_;
    bool mouseIsFinger_ = true;
    bool controllersStarted_ = false;
};

}  // namespace engine::desktop
