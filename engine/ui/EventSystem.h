#pragma once
#include <climits>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class UISystem;

// Routes the pointer to the widgets: in the Input phase of every frame, each finger (or, without touches,
// a real mouse's left button) is hit-tested against the canvases, and the topmost raycast-target widget
// under it, or the nearest parent that handles the event, gets press, release, click, enter/exit and the
// begin-drag / drag / end-drag events. A press that turns into a drag of another object (a button inside a
// scroll view) is released without a click.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Get();

    bool enabled = true;
    int pixelDragThreshold = 10;  // screen pixels from the press before a drag begins
    double multiClickSeconds = 0.3;

    static constexpr int kAnyPointer = INT_MIN;
    // A pointer (finger id, PointerEventData::kMousePointerId, or any) is over a raycast-target widget.
    bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // The live state of a pointer, or nullptr when it is not down / not known.
    const PointerEventData* GetPointer(int pointerId) const;

    // The Input phase's work; called by the frame loop.
    void Process();

private:
    void ProcessTouch(const Touch& t);
    void ProcessMouse();
    void ProcessPress(PointerEventData& d, bool pressed, bool released, bool cancelled);
    void ProcessMove(PointerEventData& d);
    void ProcessDrag(PointerEventData& d);
    void HandleEnterExit(PointerEventData& d, GameObject* newEnter);
    void Hit(PointerEventData& d);

    UISystem* ui_ = nullptr;  // made before this, gone after it
    int hook_ = 0;
    std::map<int, PointerEventData> pointers_;
    // Entries of lifted fingers, reused for the next touches: a tap or a swipe costs no heap.
    std::vector<std::map<int, PointerEventData>::node_type> sparePointers_;
    static constexpr int kFingerRoom = 10;
    bool mouseSeen_ = false;
    // Kept between frames so that routing does not allocate.
    std::vector<Touch> touches_;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui
