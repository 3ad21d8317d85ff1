#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

class Input;

// Plays touches, drags and key presses into the Input service, frame by frame: for headless runs (bots
// with an input script) and for tests. A script's "background" action stands in for the platform's
// notice that the application goes to the background.
//
// Frame numbers count this source's frames: frame() is the number the next frame will have, so
// `TouchDown(s.frame(), ...)` shows in the next stepped frame. Screen positions are pixels, origin
// bottom-left, y up.
class ScriptedInput : public InputSource {
public:
    ScriptedInput();
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    static ScriptedInput& Get();

    // ---- timed script actions ----
    // Plays the actions by their times, in real seconds from the next frame on (that frame is second 0).
    void Play(std::vector<InputScriptAction> actions);
    // Parses and plays a script file; throws InputScriptError.
    void PlayFile(const std::filesystem::path& path);
    double clock() const { return clock_; }

    // ---- raw events at a frame ----
    int frame() const { return frame_; }
    void TouchDown(int frame, int fingerId, Vec2 screenPos);
    void TouchMove(int frame, int fingerId, Vec2 screenPos);
    void TouchUp(int frame, int fingerId, Vec2 screenPos);
    void TouchCancel(int frame, int fingerId);
    void KeyDown(int frame, Key key);
    void KeyUp(int frame, Key key);
    void MouseMove(int frame, Vec2 screenPos);
    void MouseDown(int frame, int button, Vec2 screenPos);
    void MouseUp(int frame, int button, Vec2 screenPos);

    // ---- gestures ----
    // Down at `from` in `frame`, evenly spaced moves, up at `to` in frame + frames - 1 (frames >= 2).
    void Drag(int frame, Vec2 from, Vec2 to, int frames, int fingerId = 0);
    // Down in `frame`, up in the next one, without moving.
    void Tap(int frame, Vec2 screenPos, int fingerId = 0);
    // The script's swipe: 200 reference-canvas pixels from the canvas centre over three frames (Began at
    // the centre, Moved halfway, Moved to the end), lifted (Ended) in the frame after.
    void Swipe(int frame, SwipeDirection direction, int fingerId = 0);
    // Key down in `frame`, up in the next one.
    void KeyPress(int frame, Key key);
    // The first key bound to the virtual button, pressed as KeyPress. False for an unknown button.
    bool ButtonPress(int frame, std::string_view buttonName);

    // Nothing left to play (timed actions or scheduled events).
    bool idle() const { return nextTimed_ >= timed_.size() && events_.empty(); }
    void Clear();

    void Poll(Input& input) override;

    static constexpr Vec2 kSwipeStart{540, 960};  // reference-canvas pixels

    // Where a script's "tap-on NAME" taps: the screen point of the active widget named NAME, or nothing. The
    // UI's WidgetLocator::ScreenCentre, set by the program (and by tests).
    static std::function<std::optional<Vec2>(std::string_view name)> widgetLocator;
    static void ResetClassState();

private:
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp };
    struct Event {
        Type type;
        int id = 0;
        Vec2 position{};
    };
    void Schedule(int frame, Event e);
    void Start(const InputScriptAction& a);
    int FreeFinger() const;

    Input* input_ = nullptr;
    std::map<int, std::vector<Event>> events_;
    // Entries of frames already played, their lists emptied but keeping their room, reused for frames
    // scheduled later: a bot swiping through a run costs no heap once it has swiped a few times.
    std::vector<std::map<int, std::vector<Event>>::node_type> spareFrames_;
    static constexpr int kFrameRoom = 32;
    std::vector<InputScriptAction> timed_;
    size_t nextTimed_ = 0;
    double clock_ = 0;
    bool clockRunning_ = false;
    bool playing_ = false;
    int frame_ = 0;
    std::map<int, int> fingerBusyUntil_;  // finger -> last frame of its scheduled gesture
};

}  // namespace engine
