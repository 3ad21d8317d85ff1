#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

// This frame's touches, pointer, keys and named virtual buttons.
//
// The platform (or a script) pushes raw events at any time; the Input phase of the next frame applies them
// in the order pushed. One finger, key or mouse button changes phase at most once a frame: an event that
// would hide an earlier one (a release in the frame of the press) waits for the next frame, so a tap is
// always seen as Began, then Ended.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up.
// What the platform or a source hands the Input service, as it is handed over: a recording of these, pushed
// again at the same frames, plays a run back exactly.
struct FeedEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        FocusLost
    };
    Type type = Type::TouchDown;
    int id = 0;  // finger, key or mouse button
    Vec2 position{};
};

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Get();

    // ---- reading: the state of the current frame ----
    static int touchCount();
    // Touches in the order their fingers came down: GetTouch(0) is the oldest finger still on the screen.
    // Throws std::out_of_range outside 0 .. touchCount() - 1.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The pointer: the mouse, or on a touch screen the first finger (see simulateMouseWithTouches).
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    // A real mouse has sent events (false while the pointer only follows fingers).
    static bool mousePresent();
    // Buttons 0 (left / finger), 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();
    static bool anyKeyDown();

    // Named virtual buttons ("Pause", "MainAction", "Left", "Right", "Up", "Down"): held while any bound key
    // is held; down in the frame the first bound key goes down, up in the frame the last one is released.
    // An unknown name logs a warning once and reads as not pressed.
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // ---- virtual button bindings ----
    // Defaults: Pause = Escape, P; MainAction = Space; Left = LeftArrow, A; Right = RightArrow, D;
    // Up = UpArrow, W; Down = DownArrow, S.
    void BindButton(std::string name, std::vector<Key> keys);
    bool HasButton(std::string_view name) const;
    // The keys bound to a button (empty for an unknown name).
    const std::vector<Key>& ButtonKeys(std::string_view name) const;
    void ResetButtonBindings();

    // ---- platform feed ----
    void PushTouchDown(int fingerId, Vec2 screenPos);
    void PushTouchMove(int fingerId, Vec2 screenPos);
    void PushTouchUp(int fingerId, Vec2 screenPos);
    void PushTouchCancel(int fingerId);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    void PushMouseMove(Vec2 screenPos);
    void PushMouseButtonDown(int button, Vec2 screenPos);
    void PushMouseButtonUp(int button, Vec2 screenPos);
    void PushMouseWheel(Vec2 delta);
    // The window lost focus: every key, mouse button and finger is released (fingers are cancelled).
    void PushFocusLost();

    // The pointer follows the first finger on a touch screen (on by default).
    bool simulateMouseWithTouches = true;
    // A left-button drag of the mouse is also a finger (desktop play with a mouse; off by default).
    bool simulateTouchWithMouse = false;
    static constexpr int kMouseFingerId = 0;

    // Sees every pushed event first, with the number of the frame that will apply it; returning false drops
    // the event (a replay shuts out live input). None by default.
    std::function<bool(const FeedEvent&, long frame)> feedObserver;
    // Input phases run so far: events pushed now are applied in frame number frameCount().
    long frameCount() const { return frames_; }

    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    // The Input phase: sources are polled, then the queued events are applied. Called by the frame loop.
    void ProcessFrame();
    // Events waiting for a later frame.
    size_t pendingEventCount() const { return queue_.size(); }

private:
    enum class EventType {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel
    };
    struct RawEvent {
        EventType type;
        int id = 0;  // finger, key or mouse button
        Vec2 position{};
        bool fromMouse = false;
    };
    struct Binding {
        std::string name;
        std::vector<Key> keys;
        bool held = false, down = false, up = false;
    };

    bool Apply(const RawEvent& e);  // false: the event waits for the next frame
    int FindTouch(int fingerId) const;
    void SimulateMouse();
    void UpdateButtons();
    const Binding* FindBinding(std::string_view name) const;
    static size_t KeyIndex(Key k) { return static_cast<size_t>(k); }
    static bool ValidButton(int b) { return b >= 0 && b < 3; }

    bool Admit(FeedEvent::Type type, int id = 0, Vec2 position = {});

    long frames_ = 0;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> eventsScratch_;
    std::vector<InputSource*> sourcesScratch_;
    std::vector<std::pair<int, int>> waitingScratch_;
    std::vector<InputSource*> sources_;
    int hook_ = 0;

    std::vector<Touch> touches_;
    std::vector<bool> touchFromMouse_;

    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    std::array<bool, kKeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePosition_{};
    Vec2 wheel_{};
    int mouseTouchFinger_ = -1;  // the finger the pointer follows
    bool mousePresent_ = false;

    double lastTapTime_ = -1e9;
    Vec2 lastTapPosition_{};
    int lastTapCount_ = 0;

    std::vector<Binding> bindings_;
    mutable std::vector<std::string> warnedButtons_;
};

}  // namespace engine
