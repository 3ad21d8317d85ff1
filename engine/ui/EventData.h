#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class Graphic;

enum class PointerButton { Left, Right, Middle };

// A widget found under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = -1;        // draw order: higher is on top
    int sortingOrder = 0;  // of its canvas
    Vec2 screenPosition{};
    bool valid() const { return gameObject.alive(); }
};

// What a pointer (a finger, or the mouse) is doing, handed to every pointer handler.
// Positions and deltas are screen pixels, origin bottom-left, y up.
class PointerEventData {
public:
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;  // the finger's id for touches
    PointerButton button = PointerButton::Left;
    Vec2 position{};
    Vec2 delta{};  // movement since the previous frame
    Vec2 pressPosition{};
    Vec2 scrollDelta{};
    int clickCount = 0;
    double clickTime = 0;  // real time of the last press
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a handler of the potential drag may clear it to drag at once

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object under the pointer that got the enter event
    Ref<GameObject> pointerPress;     // the object that handled the press (and may get the click)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object that handles dragging for this press
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
};

}  // namespace engine::ui
