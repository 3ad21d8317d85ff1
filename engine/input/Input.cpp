/*
 * Turns a queue of raw events into a per-frame snapshot of touches, pointer, keys and named
 * buttons, which the static readers return. The Push functions pass an event by the observer and
 * append it; nothing readable changes until ProcessFrame runs. That clears last frame's edges,
 * polls the sources, applies the queue through Apply, and then derives the simulated mouse and the
 * named buttons from the result. An event Apply refuses goes back into the queue, along with later
 * ones of the same finger, key or mouse, so edges stay visible for a full frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
// Two touches count as one multi-tap when the second comes down this soon after the first lifted, this close.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapInches = 0.25f;

const std::vector<Key> kNoKeys;

// A touch in either phase is still listed for the rest of its frame; the next ProcessFrame erases
// it.
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

Input::Input() {
    ResetButtonBindings();
    queue_.reserve(64);
    eventsScratch_.reserve(64);
    touches_.reserve(10);
    touchFromMouse_.reserve(10);
    sourcesScratch_.reserve(8);
    waitingScratch_.reserve(16);
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { ProcessFrame(); });
}

Input::~Input() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

Input& Input::Get() { return Engine::Current().Service<Input>(); }

// ---- reading ----

int Input::touchCount() { return static_cast<int>(Get().touches_.size()); }

// The reference points into the live list, so it must not be kept past the next ProcessFrame,
// which erases, adds and rewrites touches.
const Touch& Input::GetTouch(int index) {
    auto& t = Get().touches_;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(t.size()) + " touches");
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Get().touches_; }
Vec2 Input::mousePosition() { return Get().mousePosition_; }
Vec2 Input::mouseScrollDelta() { return Get().wheel_; }
bool Input::mousePresent() { return Get().mousePresent_; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && Get().mouseDown_[static_cast<size_t>(b)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && Get().mouseHeld_[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && Get().mouseUp_[static_cast<size_t>(b)]; }

bool Input::GetKeyDown(Key k) { return k < Key::Count && Get().keyDown_[KeyIndex(k)]; }
bool Input::GetKey(Key k) { return k < Key::Count && Get().keyHeld_[KeyIndex(k)]; }
bool Input::GetKeyUp(Key k) { return k < Key::Count && Get().keyUp_[KeyIndex(k)]; }

bool Input::anyKey() {
    auto& in = Get();
    return std::any_of(in.keyHeld_.begin(), in.keyHeld_.end(), [](bool b) { return b; }) ||
           std::any_of(in.mouseHeld_.begin(), in.mouseHeld_.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    auto& in = Get();
    return std::any_of(in.keyDown_.begin(), in.keyDown_.end(), [](bool b) { return b; }) ||
           std::any_of(in.mouseDown_.begin(), in.mouseDown_.end(), [](bool b) { return b; });
}

bool Input::GetButtonDown(std::string_view name) {
    auto* b = Get().FindBinding(name);
    return b && b->down;
}
bool Input::GetButton(std::string_view name) {
    auto* b = Get().FindBinding(name);
    return b && b->held;
}
bool Input::GetButtonUp(std::string_view name) {
    auto* b = Get().FindBinding(name);
    return b && b->up;
}

// ---- bindings ----

void Input::BindButton(std::string name, std::vector<Key> keys) {
    for (auto& b : bindings_)
        if (b.name == name) {
            // Only the keys are replaced. The held state survives, so rebinding a held button to
            // keys that are not down gives an up edge at the next UpdateButtons.
            b.keys = std::move(keys);
            return;
        }
    bindings_.push_back({std::move(name), std::move(keys)});
}

bool Input::HasButton(std::string_view name) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.name == name; });
}

const std::vector<Key>& Input::ButtonKeys(std::string_view name) const {
    for (auto& b : bindings_)
        if (b.name == name) return b.keys;
    // A shared static list, so the returned reference stays valid for unknown names too.
    return kNoKeys;
}

void Input::ResetButtonBindings() {
    // The held states go with the old bindings: a key held across a reset makes its button report
    // down again in the next frame.
    bindings_.clear();
    BindButton("Pause", {Key::Escape, Key::P});
    BindButton("MainAction", {Key::Space});
    BindButton("Left", {Key::LeftArrow, Key::A});
    BindButton("Right", {Key::RightArrow, Key::D});
    BindButton("Up", {Key::UpArrow, Key::W});
    BindButton("Down", {Key::DownArrow, Key::S});
}

const Input::Binding* Input::FindBinding(std::string_view name) const {
    for (auto& b : bindings_)
        if (b.name == name) return &b;
    // Remembers the names already warned about, since callers typically ask every frame and would
    // otherwise flood the log.
    if (std::find(warnedButtons_.begin(), warnedButtons_.end(), name) == warnedButtons_.end()) {
        warnedButtons_.emplace_back(name);
        Debug::LogWarning("Input button '" + std::string(name) + "' is not set up");
    }
    return nullptr;
}

// ---- feed ----

bool Input::Admit(FeedEvent::Type type, int id, Vec2 position) {
    // The frame number also holds for events pushed from a source's Poll, because frames_ is
    // raised only at the end of ProcessFrame.
    return !feedObserver || feedObserver(FeedEvent{type, id, position}, frames_);
}

void Input::PushTouchDown(int fingerId, Vec2 p) {
    if (Admit(FeedEvent::Type::TouchDown, fingerId, p)) queue_.push_back({EventType::TouchDown, fingerId, p});
}
void Input::PushTouchMove(int fingerId, Vec2 p) {
    if (Admit(FeedEvent::Type::TouchMove, fingerId, p)) queue_.push_back({EventType::TouchMove, fingerId, p});
}
void Input::PushTouchUp(int fingerId, Vec2 p) {
    if (Admit(FeedEvent::Type::TouchUp, fingerId, p)) queue_.push_back({EventType::TouchUp, fingerId, p});
}
void Input::PushTouchCancel(int fingerId) {
    if (Admit(FeedEvent::Type::TouchCancel, fingerId)) queue_.push_back({EventType::TouchCancel, fingerId, {}});
}
void Input::PushKeyDown(Key k) {
    if (!Admit(FeedEvent::Type::KeyDown, static_cast<int>(k))) return;
    // Apply uses the id as an array index without checking it, so keys out of range must stop
    // here. The observer has seen them by then.
    if (k > Key::None && k < Key::Count) queue_.push_back({EventType::KeyDown, static_cast<int>(k), {}});
}
void Input::PushKeyUp(Key k) {
    if (!Admit(FeedEvent::Type::KeyUp, static_cast<int>(k))) return;
    if (k > Key::None && k < Key::Count) queue_.push_back({EventType::KeyUp, static_cast<int>(k), {}});
}

void Input::PushMouseMove(Vec2 p) {
    if (!Admit(FeedEvent::Type::MouseMove, 0, p)) return;
    queue_.push_back({EventType::MouseMove, 0, p});
    // The derived touch skips the observer. A recording therefore holds just the mouse event, and
    // pushing that again derives the touch anew instead of doubling it. Moves with no such finger
    // down are dropped later in Apply.
    if (simulateTouchWithMouse) queue_.push_back({EventType::TouchMove, kMouseFingerId, p, true});
}

void Input::PushMouseButtonDown(int button, Vec2 p) {
    if (!Admit(FeedEvent::Type::MouseDown, button, p)) return;
    if (!ValidButton(button)) return;
    queue_.push_back({EventType::MouseDown, button, p});
    if (simulateTouchWithMouse && button == 0) queue_.push_back({EventType::TouchDown, kMouseFingerId, p, true});
}

void Input::PushMouseButtonUp(int button, Vec2 p) {
    if (!Admit(FeedEvent::Type::MouseUp, button, p)) return;
    if (!ValidButton(button)) return;
    queue_.push_back({EventType::MouseUp, button, p});
    if (simulateTouchWithMouse && button == 0) queue_.push_back({EventType::TouchUp, kMouseFingerId, p, true});
}

void Input::PushMouseWheel(Vec2 delta) {
    if (Admit(FeedEvent::Type::MouseWheel, 0, delta)) queue_.push_back({EventType::MouseWheel, 0, delta});
}

void Input::PushFocusLost() {
    if (!Admit(FeedEvent::Type::FocusLost)) return;
    // Release what will be held once the queue has been applied, in the order it went down.
    std::array<bool, kKeyCount> keys = keyHeld_;
    std::array<bool, 3> buttons = mouseHeld_;
    std::vector<int> fingers;
    for (auto& t : touches_)
        if (!IsOver(t.phase)) fingers.push_back(t.fingerId);
    for (auto& e : queue_) {
        switch (e.type) {
            case EventType::KeyDown:
                keys[static_cast<size_t>(e.id)] = true;
                break;
            case EventType::KeyUp:
                keys[static_cast<size_t>(e.id)] = false;
                break;
            case EventType::MouseDown:
                buttons[static_cast<size_t>(e.id)] = true;
                break;
            case EventType::MouseUp:
                buttons[static_cast<size_t>(e.id)] = false;
                break;
            case EventType::TouchDown:
                // A repeated down of the same finger must not list it twice, or it would be
                // cancelled twice.
                if (std::find(fingers.begin(), fingers.end(), e.id) == fingers.end()) fingers.push_back(e.id);
                break;
            case EventType::TouchUp:
            case EventType::TouchCancel:
                std::erase(fingers, e.id);
                break;
            default:
                break;
        }
    }
    // These releases go behind everything already queued. A press still waiting is thus seen for
    // one frame before its release is applied.
    for (size_t k = 0; k < kKeyCount; ++k)
        if (keys[k]) queue_.push_back({EventType::KeyUp, static_cast<int>(k), {}});
    for (size_t b = 0; b < 3; ++b)
        if (buttons[b]) queue_.push_back({EventType::MouseUp, static_cast<int>(b), mousePosition_});
    for (int f : fingers) queue_.push_back({EventType::TouchCancel, f, {}});
}

void Input::AddSource(InputSource* s) {
    if (s && std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void Input::RemoveSource(InputSource* s) { std::erase(sources_, s); }

// ---- the frame ----

int Input::FindTouch(int fingerId) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

void Input::ProcessFrame() {
    // What ended last frame leaves; the rest stands still unless an event moves it.
    for (size_t i = touches_.size(); i-- > 0;)
        if (IsOver(touches_[i].phase)) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchFromMouse_.erase(touchFromMouse_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = Time::unscaledDeltaTime;
    }
    keyDown_.fill(false);
    keyUp_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    wheel_ = {};

    // Scratch lists are members so that a frame allocates nothing once they have grown.
    sourcesScratch_.assign(sources_.begin(), sources_.end());
    for (InputSource* s : sourcesScratch_) s->Poll(*this);

    // Once one event of a finger, key or the mouse waits, every later one of the same waits too, so their
    // order is kept.
    std::vector<RawEvent>& events = eventsScratch_;
    events.clear();
    // Leaves queue_ empty to collect the events that have to wait. They end up ahead of anything
    // pushed after this frame, which keeps the overall order.
    events.swap(queue_);
    std::vector<std::pair<int, int>>& waiting = waitingScratch_;
    waiting.clear();
    // Names the stream whose order must hold: each finger and each key has its own, while moves,
    // buttons and wheel of the mouse share one. A move made after a waiting release therefore
    // waits as well, and the release keeps its position.
    auto channel = [](const RawEvent& e) -> std::pair<int, int> {
        switch (e.type) {
            case EventType::TouchDown:
            case EventType::TouchMove:
            case EventType::TouchUp:
            case EventType::TouchCancel:
                return {0, e.id};
            case EventType::KeyDown:
            case EventType::KeyUp:
                return {1, e.id};
            default:
                return {2, 0};
        }
    };
    for (auto& e : events) {
        auto ch = channel(e);
        // For example, down, up, down of one key in a single batch takes three frames. The first
        // down applies, the up is refused because keyDown_ is set, and the second down waits
        // behind it. The next frame applies the up and refuses the down because keyUp_ is set; the
        // third applies it.
        if (std::find(waiting.begin(), waiting.end(), ch) != waiting.end() || !Apply(e)) {
            queue_.push_back(e);
            if (std::find(waiting.begin(), waiting.end(), ch) == waiting.end()) waiting.push_back(ch);
        }
    }

    // Both steps read the state the events left behind, so they come after the loop.
    SimulateMouse();
    UpdateButtons();
    ++frames_;
}

bool Input::Apply(const RawEvent& e) {
    switch (e.type) {
        case EventType::TouchDown: {
            int i = FindTouch(e.id);
            if (i >= 0) {
                Touch& t = touches_[static_cast<size_t>(i)];
                if (IsOver(t.phase)) return false;  // the next finger with this id comes down next frame
                // A second down for a finger that is already down counts as a move, and a touch
                // that began this frame stays Began.
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                return true;
            }
            Touch t;
            t.fingerId = e.id;
            t.position = t.rawPosition = e.position;
            t.deltaTime = Time::unscaledDeltaTime;
            t.phase = TouchPhase::Began;
            double now = Time::realtimeSinceStartup;
            // Falls back to 160 dots per inch when the screen reports none, which makes the radius
            // 0.25 * 160 = 40 pixels.
            float nearPixels = kMultiTapInches * (Screen::dpi > 0 ? Screen::dpi : 160);
            bool again =
                now - lastTapTime_ <= kMultiTapSeconds && (e.position - lastTapPosition_).Length() <= nearPixels;
            // With that radius, a finger lifted at 10.0 s with count 1 and put down at 10.3 s, 20
            // pixels away, gives 2; at 10.6 s it would give 1. The time runs from lift to touch,
            // so how long the earlier finger stayed down does not matter.
            t.tapCount = again ? lastTapCount_ + 1 : 1;
            touches_.push_back(t);
            touchFromMouse_.push_back(e.fromMouse);
            return true;
        }
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchCancel: {
            int i = FindTouch(e.id);
            if (i < 0) return true;  // no such finger: stale, dropped
            Touch& t = touches_[static_cast<size_t>(i)];
            if (IsOver(t.phase)) return true;
            if (t.phase == TouchPhase::Began) return false;  // keep the Began frame's position
            // A cancel carries no position, so the touch keeps its last one. Moves add up within a
            // frame: from x = 10 to 14 and then 17 gives a delta of 4 + 3 = 7.
            if (e.type != EventType::TouchCancel) {
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
            }
            if (e.type == EventType::TouchMove) {
                t.phase = TouchPhase::Moved;
            } else if (e.type == EventType::TouchUp) {
                t.phase = TouchPhase::Ended;
                // Only a real lift is remembered for multi-taps; a cancelled touch leaves the
                // earlier record alone.
                lastTapTime_ = Time::realtimeSinceStartup;
                lastTapPosition_ = t.position;
                lastTapCount_ = t.tapCount;
            } else {
                t.phase = TouchPhase::Canceled;
            }
            return true;
        }
        case EventType::KeyDown: {
            auto k = static_cast<size_t>(e.id);
            if (keyUp_[k]) return false;
            if (keyHeld_[k]) return true;  // auto-repeat
            keyHeld_[k] = keyDown_[k] = true;
            return true;
        }
        case EventType::KeyUp: {
            auto k = static_cast<size_t>(e.id);
            if (keyDown_[k]) return false;
            // A release of a key that is not held is used up without an up edge.
            if (!keyHeld_[k]) return true;
            keyHeld_[k] = false;
            keyUp_[k] = true;
            return true;
        }
        case EventType::MouseMove:
            mousePresent_ = true;
            mousePosition_ = e.position;
            return true;
        case EventType::MouseDown: {
            auto b = static_cast<size_t>(e.id);
            if (mouseUp_[b]) return false;
            mousePresent_ = true;
            mousePosition_ = e.position;
            if (mouseHeld_[b]) return true;
            mouseHeld_[b] = mouseDown_[b] = true;
            return true;
        }
        case EventType::MouseUp: {
            auto b = static_cast<size_t>(e.id);
            if (mouseDown_[b]) return false;
            // Unlike a press, this does not mark a mouse as present: PushFocusLost also queues
            // releases for a button that a finger was holding.
            mousePosition_ = e.position;
            if (!mouseHeld_[b]) return true;
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
            return true;
        }
        case EventType::MouseWheel:
            mousePresent_ = true;
            // The wheel's delta travels in the position field, and several turns in one frame add
            // up.
            wheel_ += e.position;
            return true;
    }
    return true;
}

void Input::SimulateMouse() {
    if (!simulateMouseWithTouches) return;
    if (mouseTouchFinger_ >= 0) {
        int i = FindTouch(mouseTouchFinger_);
        // The finger can be missing altogether if simulation was switched off while it lifted; the
        // button is released then too, with the pointer left where it was.
        if (i < 0 || IsOver(touches_[static_cast<size_t>(i)].phase)) {
            if (i >= 0) mousePosition_ = touches_[static_cast<size_t>(i)].position;
            mouseHeld_[0] = false;
            mouseUp_[0] = true;
            mouseTouchFinger_ = -1;
        } else {
            mousePosition_ = touches_[static_cast<size_t>(i)].position;
        }
        // No new finger is picked up in the frame of a release, so button 0 does not get an up and
        // a down edge from fingers at once.
        return;
    }
    if (mouseHeld_[0] || mouseUp_[0]) return;  // the real mouse is using the button
    for (size_t i = 0; i < touches_.size(); ++i) {
        // Only a finger that has just come down can take the pointer, so one already resting on
        // the screen does not inherit it when the leading finger lifts. Touches made from the
        // mouse are skipped, since the mouse events have already moved the pointer.
        if (touches_[i].phase != TouchPhase::Began || touchFromMouse_[i]) continue;
        mouseTouchFinger_ = touches_[i].fingerId;
        mousePosition_ = touches_[i].position;
        mouseHeld_[0] = mouseDown_[0] = true;
        return;
    }
}

void Input::UpdateButtons() {
    for (auto& b : bindings_) {
        bool now = std::any_of(b.keys.begin(), b.keys.end(),
                               [&](Key k) { return k > Key::None && k < Key::Count && keyHeld_[KeyIndex(k)]; });
        // Edges come from comparing with the previous frame, not from key edges. If Escape is
        // released in the frame P goes down, "Pause" stays held and reports neither up nor down.
        b.down = now && !b.held;
        b.up = !now && b.held;
        b.held = now;
    }
}

}  // namespace engine
