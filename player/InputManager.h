#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace Trevik::Kelvor {

// The input service of the run: button presses (on-screen controls, swipes through TouchAction, and the
// keyboard through the named virtual buttons read every frame) become actions of every playable character
// the run controller placed. One per scene, reachable as Instance().
class InputManager : public engine::Component, public engine::SingleInstance<InputManager> {
public:
    void Awake() override;
    void OnDestroy() override;
    // Reads the virtual buttons "Pause", "MainAction", "Left", "Right", "Up" and "Down".
    void Update() override;

    // Pauses, or unpauses when paused, through the run's game-state service.
    virtual void PauseButtonDown();
    virtual void MainActionButtonDown();
    // With the left/right-button controls the left button also answers the end of a run: after game over
    // it asks for the run controller's game-over action, after a lost life for its life-lost action.
    virtual void LeftButtonDown();
    virtual void RightButtonDown();
    virtual void UpButtonDown();
    virtual void DownButtonDown();
    virtual void JumpButtonDown();
};

}  // namespace Trevik::Kelvor
