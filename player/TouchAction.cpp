/*
 * Polls the classified swipe in LateUpdate, maps a direction to the matching button press and then
 * sends ScreenInput a reset request. ScreenInput owns the classification; this class only reads
 * it.
 */
#include "player/TouchAction.h"

#include "engine/core/Log.h"
#include "player/InputManager.h"

namespace Trevik::Kelvor {

void TouchAction::Awake() {
    if (!screenInput) screenInput = GetComponent<ScreenInput>();
}

void TouchAction::LateUpdate() {
    tapFlag = false;
    ScreenInput* input = screenInput.get();
    if (!input) return;
    using Swipe = ScreenInput::SwipeDirection;
    const Swipe swipe = input->GetNowSwipe();
    // A tap returns before the reset request, so it stays classified until ScreenInput itself
    // changes it.
    if (swipe == Swipe::TAP) {
        tapFlag = true;
        return;
    }
    if (swipe == Swipe::NONE) return;
    InputManager* buttons = InputManager::Instance();
    if (!buttons) {
        engine::Debug::LogWarning("TouchAction: no InputManager in the scene, the swipe is dropped");
    } else {
        switch (swipe) {
            case Swipe::UP: buttons->UpButtonDown(); break;
            case Swipe::RIGHT: buttons->RightButtonDown(); break;
            case Swipe::DOWN: buttons->DownButtonDown(); break;
            case Swipe::LEFT: buttons->LeftButtonDown(); break;
            default: break;
        }
    }
    // Requested even when the press was dropped, so an undelivered swipe is not held back for
    // later.
    input->ResetParameter();
}

}  // namespace Trevik::Kelvor
