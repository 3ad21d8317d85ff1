/*
 * Keeps a queue of input events by frame number and pushes those that are due into the Input
 * service at each Poll. Gestures are broken into raw events, which all enter the queue through
 * Schedule. Timed script actions wait in a list of their own until the clock reaches them; Poll
 * then turns them into gestures starting in the current frame, before it delivers that frame's
 * events. The object adds itself to Input as a source when constructed and removes itself when
 * destroyed.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

std::function<std::optional<Vec2>(std::string_view)> ScriptedInput::widgetLocator;
namespace {
// The variable exists for its initialiser, which registers the reset function during static
// initialisation.
const bool registered = ProcessState::Register("ScriptedInput", &ScriptedInput::ResetClassState);
}
// The locator is static and so outlives an instance. While it is empty, a tap-on action finds no
// widget and only logs a warning.
void ScriptedInput::ResetClassState() { widgetLocator = nullptr; }

ScriptedInput::ScriptedInput() : input_(&Input::Get()) {
    input_->AddSource(this);
    // Entries for the frames of a few gestures ahead, and the first fingers (free: busy until before the
    // first frame), made now: the first swipes of a run cost no heap either.
    spareFrames_.reserve(kFrameRoom);
    // Map entries can only be made inside a map, so each is inserted and taken out again, leaving
    // events_ empty. The key f is a placeholder that Schedule overwrites.
    for (int f = 0; f < kFrameRoom; ++f) {
        auto node = events_.extract(events_.try_emplace(f).first);
        node.mapped().reserve(4);
        spareFrames_.push_back(std::move(node));
    }
    // The first frame is 0, so -1 already counts as past in FreeFinger.
    for (int finger = 0; finger < 4; ++finger) fingerBusyUntil_[finger] = -1;
}

// The Input service was made first, so it is destroyed after this one.
ScriptedInput::~ScriptedInput() { input_->RemoveSource(this); }

ScriptedInput& ScriptedInput::Get() { return Engine::Current().Service<ScriptedInput>(); }

// Replaces the timed actions of an earlier script, but events already scheduled stay queued. The
// actions must be in ascending time order, as InputScript::Parse returns them.
void ScriptedInput::Play(std::vector<InputScriptAction> actions) {
    timed_ = std::move(actions);
    nextTimed_ = 0;
    clock_ = 0;
    clockRunning_ = false;
    playing_ = true;
}

// Load runs first, so a file that fails to parse throws before the current script is touched.
void ScriptedInput::PlayFile(const std::filesystem::path& path) { Play(InputScript::Load(path)); }

void ScriptedInput::TouchDown(int f, int finger, Vec2 p) {
    Schedule(f, {Type::TouchDown, finger, p});
    auto& busy = fingerBusyUntil_[finger];
    // The later frame wins, so scheduling an earlier touch doesn't shorten the time the finger is
    // taken.
    busy = std::max(busy, f);
}
void ScriptedInput::TouchMove(int f, int finger, Vec2 p) { Schedule(f, {Type::TouchMove, finger, p}); }
void ScriptedInput::TouchUp(int f, int finger, Vec2 p) {
    Schedule(f, {Type::TouchUp, finger, p});
    auto& busy = fingerBusyUntil_[finger];
    busy = std::max(busy, f);
}
void ScriptedInput::TouchCancel(int f, int finger) { Schedule(f, {Type::TouchCancel, finger, {}}); }
// Key events carry the key's number in the id field; Poll casts it back to Key.
void ScriptedInput::KeyDown(int f, Key k) { Schedule(f, {Type::KeyDown, static_cast<int>(k), {}}); }
void ScriptedInput::KeyUp(int f, Key k) { Schedule(f, {Type::KeyUp, static_cast<int>(k), {}}); }
void ScriptedInput::MouseMove(int f, Vec2 p) { Schedule(f, {Type::MouseMove, 0, p}); }
void ScriptedInput::MouseDown(int f, int button, Vec2 p) { Schedule(f, {Type::MouseDown, button, p}); }
void ScriptedInput::MouseUp(int f, int button, Vec2 p) { Schedule(f, {Type::MouseUp, button, p}); }

void ScriptedInput::Drag(int f, Vec2 from, Vec2 to, int frames, int finger) {
    // At least two frames, so that down and up fall in different ones and the division by frames -
    // 1 below is never by zero.
    if (frames < 2) frames = 2;
    TouchDown(f, finger, from);
    // With f = 10 and frames = 5 the finger comes down in frame 10, moves in 11, 12 and 13 to 1/4,
    // 2/4 and 3/4 of the way, and lifts at the end point in 14.
    for (int i = 1; i < frames - 1; ++i)
        TouchMove(f + i, finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames - 1)));
    TouchUp(f + frames - 1, finger, to);
}

void ScriptedInput::Tap(int f, Vec2 p, int finger) {
    TouchDown(f, finger, p);
    TouchUp(f + 1, finger, p);
}

void ScriptedInput::Swipe(int f, SwipeDirection dir, int finger) {
    Vec2 d{};
    switch (dir) {
        case SwipeDirection::Left:
            d = {-1, 0};
            break;
        case SwipeDirection::Right:
            d = {1, 0};
            break;
        case SwipeDirection::Up:
            d = {0, 1};
            break;
        case SwipeDirection::Down:
            d = {0, -1};
            break;
    }
    // The finger comes down, moves over the swipe's frames to the full length, and lifts in the frame
    // after: every movement frame is seen as Moved, so a small window (where the same swipe covers fewer
    // screen pixels) still sees its full length before the finger lifts.
    Vec2 from = Screen::ReferenceToScreen(kSwipeStart);
    // Both ends are converted with the screen size at the time of this call; a later resize
    // doesn't move events already scheduled.
    Vec2 to = Screen::ReferenceToScreen(kSwipeStart + d * InputScript::kSwipeLength);
    // Three swipe frames give two moves. A swipe to the right from frame 10 starts at x = 540 in
    // canvas pixels, is at 640 in frame 11 and 740 in frame 12, and lifts in frame 13.
    const int moves = InputScript::kSwipeFrames - 1;
    TouchDown(f, finger, from);
    for (int i = 1; i <= moves; ++i)
        TouchMove(f + i, finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    TouchUp(f + moves + 1, finger, to);
}

void ScriptedInput::KeyPress(int f, Key k) {
    KeyDown(f, k);
    KeyUp(f + 1, k);
}

// Schedules nothing when no key is bound to the name. Start relies on the false result to try the
// name as a plain key instead.
bool ScriptedInput::ButtonPress(int f, std::string_view name) {
    const auto& keys = input_->ButtonKeys(name);
    if (keys.empty()) return false;
    KeyPress(f, keys.front());
    return true;
}

// Events of one frame are played in the order they were scheduled. An entry for a new frame comes
// from the spares if there are any, otherwise from the heap.
void ScriptedInput::Schedule(int frame, Event e) {
    auto it = events_.find(frame);
    if (it == events_.end() && !spareFrames_.empty()) {
        auto node = std::move(spareFrames_.back());
        spareFrames_.pop_back();
        // A node's key may be changed only while it is outside a map. The insert can't meet a
        // duplicate, as the find above came up empty.
        node.key() = frame;
        it = events_.insert(std::move(node)).position;
    } else if (it == events_.end()) {
        it = events_.try_emplace(frame).first;
        it->second.reserve(4);  // a gesture's few events a frame, so a reused entry never grows
    }
    it->second.push_back(e);
}

// Drops everything still waiting and marks all fingers free. frame_ and clock_ keep their values,
// so frame numbers go on from where they were.
void ScriptedInput::Clear() {
    events_.clear();
    timed_.clear();
    nextTimed_ = 0;
    fingerBusyUntil_.clear();
}

// Finds the lowest finger whose last scheduled frame is past, so overlapping gestures get
// different ids. If a swipe holds finger 0 up to frame 13, a tap due in frame 12 gets finger 1,
// and one due in frame 14 gets finger 0 again.
int ScriptedInput::FreeFinger() const {
    for (int finger = 0;; ++finger) {
        auto it = fingerBusyUntil_.find(finger);
        if (it == fingerBusyUntil_.end() || it->second < frame_) return finger;
    }
}

// Called from Poll before frame_ goes up, so a gesture begun here has its first event delivered in
// the same Poll.
void ScriptedInput::Start(const InputScriptAction& a) {
    switch (a.kind) {
        case InputScriptAction::Kind::Swipe:
            Swipe(frame_, a.direction, FreeFinger());
            break;
        case InputScriptAction::Kind::Tap:
            Tap(frame_, Screen::ReferenceToScreen(a.point), FreeFinger());
            break;
        case InputScriptAction::Kind::TapOn: {
            // Looked up as the action comes due: the widget may only exist from then on.
            const auto at = widgetLocator ? widgetLocator(a.target) : std::nullopt;
            if (at)
                Tap(frame_, *at, FreeFinger());
            else
                Debug::LogWarning("input script line " + std::to_string(a.line) + ": no active widget named '" +
                                  a.target + "' to tap");
            break;
        }
        case InputScriptAction::Kind::Key:
            // The same order as in InputScript::Parse: a virtual button first, then a key name.
            if (!ButtonPress(frame_, a.key)) {
                if (auto k = KeyFromName(a.key))
                    KeyPress(frame_, *k);
                else
                    Debug::LogWarning("input script line " + std::to_string(a.line) + ": no key for '" + a.key + "'");
            }
            break;
        case InputScriptAction::Kind::Background:
            // Headless, the script stands in for the platform.
            Application::EnterBackground();
            break;
    }
}

void ScriptedInput::Poll(Input& input) {
    if (playing_) {
        // The first Poll after Play only starts the clock, so actions at time 0 play in that
        // frame. The small tolerance below absorbs rounding in the summed frame times: a clock at
        // 1.9999999 still starts an action set for 2. Several actions can start in one frame.
        if (clockRunning_)
            clock_ += Time::unscaledDeltaTime;
        else
            clockRunning_ = true;
        while (nextTimed_ < timed_.size() && timed_[nextTimed_].time <= clock_ + 1e-6) Start(timed_[nextTimed_++]);
    }
    // The map is ordered by frame, so its first entry tells whether anything is due.
    if (auto it = events_.begin(); it != events_.end() && it->first <= frame_) {
        // Events scheduled for frames already past are played now rather than lost.
        while (it != events_.end() && it->first <= frame_) {
            for (auto& e : it->second) {
                switch (e.type) {
                    case Type::TouchDown:
                        input.PushTouchDown(e.id, e.position);
                        break;
                    case Type::TouchMove:
                        input.PushTouchMove(e.id, e.position);
                        break;
                    case Type::TouchUp:
                        input.PushTouchUp(e.id, e.position);
                        break;
                    case Type::TouchCancel:
                        input.PushTouchCancel(e.id);
                        break;
                    case Type::KeyDown:
                        input.PushKeyDown(static_cast<Key>(e.id));
                        break;
                    case Type::KeyUp:
                        input.PushKeyUp(static_cast<Key>(e.id));
                        break;
                    case Type::MouseMove:
                        input.PushMouseMove(e.position);
                        break;
                    case Type::MouseDown:
                        input.PushMouseButtonDown(e.id, e.position);
                        break;
                    case Type::MouseUp:
                        input.PushMouseButtonUp(e.id, e.position);
                        break;
                }
            }
            // The iterator steps on before its entry is taken out, since extracting would leave it
            // outside the map. Clearing the list keeps its capacity for the next use by Schedule.
            auto node = events_.extract(it++);
            node.mapped().clear();
            spareFrames_.push_back(std::move(node));
        }
    }
    // Counted last, so the actions started and the events played above saw the same number. From
    // here on frame() names the next frame.
    ++frame_;
}

}  // namespace engine
