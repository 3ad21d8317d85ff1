/*
 * Checks the question asked before quitting, on a scene built by hand from a RateGame object and a
 * hidden window. A quit request reaches RateGame by a direct call, by the application's close or
 * by the Escape key, and the tests read the application's quit flag to see whether it was held
 * back or let through. That flag stays set until it is cleared, so a test that wants to see a
 * second quit must clear it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "menus/RateGame.h"

namespace {

struct RateGameTest : ::testing::Test {
    engine::Engine eng;
    RateGame* rate = nullptr;
    engine::GameObject* window = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        engine::Input::Get();
        engine::BuildScope build;
        window = engine::GameObject::Create("RateWindow");
        window->SetActive(false);
        rate = engine::GameObject::Create("RateGame")->AddComponent<RateGame>();
        rate->rateWindow = window;
    }
    void TearDown() override { engine::Debug::enabled = true; }
    static bool Quit() { return engine::Application::quitRequested(); }
};

// Closing the window starts the count afresh: open, close, open still asks, and the next open
// without a close between them quits.
TEST_F(RateGameTest, SecondQuitRequestQuitsUnlessTheWindowWasClosedBetween) {
    rate->OpenWindow();
    EXPECT_FALSE(Quit());
    eng.Step(1.0 / 30);
    EXPECT_TRUE(window->activeSelf());
    rate->CloseWindow();
    eng.Step(1.0 / 30);
    EXPECT_FALSE(window->activeSelf());
    rate->OpenWindow();
    EXPECT_FALSE(Quit());
    rate->OpenWindow();
    EXPECT_TRUE(Quit());
}

TEST_F(RateGameTest, AfterRatingEveryQuitRequestQuits) {
    rate->Rate();
    EXPECT_TRUE(Quit());
    EXPECT_EQ(engine::Preferences::GetInt(RateGame::kRatedKey), 1);
    ASSERT_EQ(engine::Application::openedURLs().size(), 1u);
    // A result of 0 from rfind with start 0 means the address begins with this text.
    EXPECT_EQ(engine::Application::openedURLs()[0].rfind("https://", 0), 0u);
    EXPECT_NE(engine::Application::openedURLs()[0].find(rate->packageName), std::string::npos);
    // Rate has already set the flag; cleared here, it can be set again by OpenWindow alone.
    engine::Application::ClearQuitRequest();
    rate->OpenWindow();
    EXPECT_TRUE(Quit());
}

// The window's close and the Escape key (a phone's back button) are the quit control.
TEST_F(RateGameTest, WindowCloseAndEscapeAsk) {
    eng.Step(1.0 / 30);
    engine::Application::RequestQuit();
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(rate->rateGameOpened);
    auto& input = engine::ScriptedInput::Get();
    // The close above was the first request and opened the question, so this key press is the
    // second and quits.
    input.KeyPress(input.frame(), engine::Key::Escape);
    eng.Run(2);
    EXPECT_TRUE(Quit());

    // Without the window in the scene, a close quits at once.
    engine::Application::ClearQuitRequest();
    // The RateGame object is what goes, at once and without a frame; the window object stays, but
    // nothing holds the request back.
    engine::GameObject::DestroyImmediate(&rate->gameObject());
    engine::Application::RequestQuit();
    EXPECT_TRUE(Quit());
}

}  // namespace
