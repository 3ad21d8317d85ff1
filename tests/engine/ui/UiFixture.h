#pragma once
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputAll.h"
#include "engine/ui/UI.h"

// A world with one 1080 x 1920 screen canvas and scripted input.
struct UiFixture : ::testing::Test {
    engine::Engine eng;
    engine::ScriptedInput& input = engine::ScriptedInput::Get();
    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Screen::Reset();
        canvasObject = engine::ui::UIFactory::CreateCanvas("Canvas");
        canvas = canvasObject->GetComponent<engine::ui::Canvas>();
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::Transform* root() { return &canvasObject->transform(); }
    void Step(int frames = 1) { eng.Run(frames); }
    // A tap at a screen point, played to its end.
    void TapAt(engine::Vec2 screen) {
        input.Tap(input.frame(), screen);
        Step(3);
    }
};
