/*
 * Turns each frame's touches or mouse state into events on the widgets. The constructor hooks
 * Process into the Input phase; Process refreshes the layout, then hit-tests each finger, or the
 * mouse when nothing touches, and handles its press or release before hover and drag. These steps
 * share the pointer's PointerEventData: the press picks pointerPress and pointerDrag, and later
 * frames send up, click and drag events to them. Fingers take their entry from a pool and give it
 * back when lifted.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
// The nearest object that holds both, either of them included: for a label inside a button it is
// the button. Null when one is missing or they share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t1 = &a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = &b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return &t1->gameObject();
    return nullptr;
}
}  // namespace

EventSystem::EventSystem() {
    // Made before the hook so that the input is built (and the layout exists) before it is routed.
    Input::Get();
    ui_ = &UISystem::Get();
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Process(); });
    // Room for more fingers than a screen takes, made now: the first touches of a run cost no heap.
    touches_.reserve(kFingerRoom);
    hits_.reserve(32);
    sparePointers_.reserve(kFingerRoom);
    for (int id = 0; id < kFingerRoom; ++id) {
        // The ids are placeholders: extracting leaves pointers_ empty, and ProcessTouch gives the
        // node its real finger id.
        auto node = pointers_.extract(pointers_.try_emplace(id).first);
        node.mapped().hovered.reserve(16);
        sparePointers_.push_back(std::move(node));
    }
}

EventSystem::~EventSystem() {
    // The hook captures this, so it must not outlive the object.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

EventSystem& EventSystem::Get() { return Engine::Current().Service<EventSystem>(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Answers from the last Process. A destroyed widget stops counting at once, since its
    // reference is no longer alive.
    for (auto& [id, d] : pointers_)
        if ((pointerId == kAnyPointer || id == pointerId) && d.pointerEnter.alive()) return true;
    return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) { return ui_->Raycast(screenPoint); }

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into the map: a finger's entry leaves it on lifting, so don't keep the pointer across
    // frames.
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
    if (!enabled) return;
    const auto& now = Input::touches();
    touches_.assign(now.begin(), now.end());  // a handler may change the input
    // A press goes to what stands under it now, even if it changed since the last frame was drawn; a
    // pointer only moving meets the layout it was drawn with.
    bool press = Input::mousePresent() && touches_.empty() && Input::GetMouseButtonDown(0);
    for (const Touch& t : touches_) press = press || t.phase == TouchPhase::Began;
    if (press)
        ui_->UpdateLayout();
    else
        ui_->UpdateLayoutIfRebuilt();
    if (!touches_.empty()) {
        for (auto& t : touches_) ProcessTouch(t);
    } else if (Input::mousePresent()) {
        ProcessMouse();
    }
}

void EventSystem::Hit(PointerEventData& d) {
    ui_->Raycast(d.position, hits_);
    // With nothing hit, the empty result also wipes last frame's target, so the later steps see a
    // null object.
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::ProcessTouch(const Touch& t) {
    auto it = pointers_.find(t.fingerId);
    const bool fresh = it == pointers_.end();
    if (fresh && !sparePointers_.empty()) {
        auto node = std::move(sparePointers_.back());
        sparePointers_.pop_back();
        // A map key can be changed only while its node is outside the map. The failed find above
        // means the insert cannot meet a duplicate.
        node.key() = t.fingerId;
        it = pointers_.insert(std::move(node)).position;
    } else if (fresh) {
        it = pointers_.try_emplace(t.fingerId).first;
    }
    PointerEventData& d = it->second;
    d.pointerId = t.fingerId;
    d.button = PointerButton::Left;
    d.scrollDelta = {};
    bool pressed = t.phase == TouchPhase::Began;
    bool cancelled = t.phase == TouchPhase::Canceled;
    bool released = t.phase == TouchPhase::Ended || cancelled;
    // A finger first seen without a Began phase has no earlier position. Subtracting the pooled
    // entry's zero would report a jump to (500, 800) as movement.
    if (pressed || fresh) {
        d.delta = {};
    } else {
        d.delta = t.position - d.position;
    }
    d.position = t.position;
    Hit(d);
    ProcessPress(d, pressed, released, cancelled);
    if (!released) {
        ProcessMove(d);
        ProcessDrag(d);
    } else {
        // A lifted finger hovers over nothing, so everything it entered hears the exit before the
        // entry is reset.
        HandleEnterExit(d, nullptr);
        if (auto gone = pointers_.find(t.fingerId); gone != pointers_.end()) {
            auto node = pointers_.extract(gone);
            // A new finger starts from nothing, as a new entry did; the hover list keeps its room.
            auto hovered = std::move(node.mapped().hovered);
            hovered.clear();
            node.mapped() = PointerEventData{};
            node.mapped().hovered = std::move(hovered);
            sparePointers_.push_back(std::move(node));
        }
    }
}

void EventSystem::ProcessMouse() {
    // Unlike a finger's entry, this one stays after release, so lastPress and clickTime are there
    // to count a double click.
    PointerEventData& d = pointers_[PointerEventData::kMousePointerId];
    d.pointerId = PointerEventData::kMousePointerId;
    d.button = PointerButton::Left;
    Vec2 pos = Input::mousePosition();
    d.delta = mouseSeen_ ? pos - d.position : Vec2{};
    mouseSeen_ = true;
    d.position = pos;
    Hit(d);
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    ProcessPress(d, pressed, released, false);
    if (released) {
        GameObject* over = d.pointerCurrentRaycast.gameObject.get();
        // Leaves the old chain completely and enters the new one, so shared parents hear exit and
        // enter too. ProcessMove then finds nothing to change.
        if (over != d.pointerEnter.get()) {
            HandleEnterExit(d, nullptr);
            HandleEnterExit(d, over);
        }
    }
    ProcessMove(d);
    ProcessDrag(d);
    Vec2 wheel = Input::mouseScrollDelta();
    d.scrollDelta = wheel;
    if (wheel.x != 0 || wheel.y != 0)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get(), d,
                                                        &IScrollHandler::OnScroll);
}

void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool cancelled) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    // Press comes before release because a quick mouse click can report both in one frame.
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        if (d.pointerEnter.get() != over) HandleEnterExit(d, over);

        GameObject* handler =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
        // An object that only handles clicks must still become pointerPress, or the release would
        // have nothing to click.
        if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        double now = Time::realtimeSinceStartup;
        // Time runs from press to press. With 0.3 seconds, presses on one object at 5.0, 5.2 and
        // 5.6 count 1, 2, 1.
        if (handler && handler == d.lastPress.get() && now - d.clickTime < multiClickSeconds)
            ++d.clickCount;
        else
            d.clickCount = 1;
        d.clickTime = now;
        d.pointerPress = handler;
        d.rawPointerPress = over;
        // Chosen once, at the press, so the drag stays with this object when the pointer leaves
        // it.
        d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        // The pressed object hears the release wherever the pointer is now, and also on a cancel.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        GameObject* press = d.pointerPress.get();
        // A click needs the release to resolve to the object that was pressed; sliding off a
        // button first gives only the up event. A cancel gives neither click nor drop.
        if (!cancelled && press && press == clickHandler && d.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
        else if (!cancelled && d.pointerDrag.alive() && d.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
        d.eligibleForClick = false;
        d.lastPress = d.pointerPress;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        // Runs after any drop, and on a cancel too, so a begun drag gets its end while its object
        // lives.
        if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
        d.dragging = false;
        d.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessMove(PointerEventData& d) { HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get()); }

void EventSystem::ProcessDrag(PointerEventData& d) {
    if (!d.IsPointerMoving() || !d.pointerDrag.alive()) return;
    if (!d.dragging) {
        Vec2 moved = d.position - d.pressPosition;
        float t = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag, while (5, 8) gives 89 and waits.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // The drag belongs to another object, such as a scroll view around a button: the button is
    // released now and can no longer be clicked.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.lastPress = d.pointerPress;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, because the handlers above may have destroyed the object.
    if (GameObject* drag = d.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    // When the old widget is gone its parents can't be walked from it, so the exits come from the
    // hovered list.
    if (!newEnter || !d.pointerEnter.alive()) {
        // A copy, so a handler that changes d.hovered can't upset the loop.
        auto hovered = d.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), d, &IPointerExitHandler::OnPointerExit);
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter.get() == newEnter) return;
    // Exits climb from the old widget and enters from the new one, both stopping below the shared
    // parent. Moving between two buttons of a panel sends the panel nothing.
    GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter);
    if (GameObject* old = d.pointerEnter.get()) {
        for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent()) {
            ExecuteEvents::Execute<IPointerExitHandler>(&t->gameObject(), d, &IPointerExitHandler::OnPointerExit);
            std::erase_if(d.hovered, [&](const Ref<GameObject>& r) { return r.get() == &t->gameObject(); });
        }
    }
    d.pointerEnter = newEnter;
    for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(&t->gameObject(), d, &IPointerEnterHandler::OnPointerEnter);
        // Listed whether or not it has an enter handler, since it may still have an exit handler.
        d.hovered.emplace_back(&t->gameObject());
    }
}

}  // namespace engine::ui
