#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/BackButton.h"
#include "engine/input/InputAll.h"

using namespace engine;

namespace {

struct BackButtonTest : ::testing::Test {
    Engine eng;
    BackButton& back = BackButton::Get();
    std::vector<std::string> asked;

    void SetUp() override { ProcessState::ResetAll(); }
    // A handler that notes it was asked and answers `takes`.
    BackButton::Handler Note(std::string name, bool takes) {
        return [this, name, takes] {
            asked.push_back(name);
            return takes;
        };
    }
    void Press() {
        auto& script = ScriptedInput::Get();
        script.KeyPress(script.frame(), Key::Escape);
        eng.Run(2);
    }
};

// One press goes to one handler: the highest layer first, the newest within a layer; one that declines lets
// it go on down.
TEST_F(BackButtonTest, OnePressGoesToTheFrontHandlerOnly) {
    using L = BackButton::Layer;
    back.Add(L::Quit, nullptr, Note("quit", true));
    back.Add(L::Dialog, nullptr, Note("old dialog", true));
    back.Add(L::Screen, nullptr, Note("screen", true));
    back.Add(L::Dialog, nullptr, Note("new dialog, declines", false));
    Press();
    EXPECT_EQ(asked, (std::vector<std::string>{"new dialog, declines", "old dialog"}));
    EXPECT_EQ(back.presses(), 1);
}

TEST_F(BackButtonTest, OwnedHandlersAreAskedWhileTheirObjectIsShownAndGoWithIt) {
    GameObject* panel = GameObject::Create("Panel");
    back.Add(BackButton::Layer::Quit, nullptr, Note("quit", true));
    back.Add(BackButton::Layer::Screen, panel, Note("panel", true));
    Press();
    panel->SetActive(false);
    Press();
    panel->SetActive(true);
    GameObject::Destroy(panel);
    eng.Run(1);
    Press();
    EXPECT_EQ(asked, (std::vector<std::string>{"panel", "quit", "quit"}));
}

// A handler may close its dialog and with it remove itself, or open another: the press still ends with it.
TEST_F(BackButtonTest, HandlerThatRemovesItselfOrAddsAnother) {
    int id = 0;
    back.Add(BackButton::Layer::Quit, nullptr, Note("quit", true));
    id = back.Add(BackButton::Layer::Dialog, nullptr, [this, &id] {
        asked.push_back("dialog");
        back.Remove(id);
        back.Add(BackButton::Layer::Blocking, nullptr, Note("opened by the dialog", true));
        return true;
    });
    Press();
    Press();
    EXPECT_EQ(asked, (std::vector<std::string>{"dialog", "opened by the dialog"}));
}

// Nothing on screen takes it: the press is counted and nothing happens.
TEST_F(BackButtonTest, UnclaimedPress) {
    Press();
    EXPECT_EQ(back.presses(), 1);
    EXPECT_EQ(back.unclaimed(), 1);
    // A held key is one press; another key is none.
    auto& script = ScriptedInput::Get();
    script.KeyDown(script.frame(), Key::Escape);
    script.KeyDown(script.frame(), Key::P);
    eng.Run(10);
    EXPECT_EQ(back.presses(), 2);
}

}  // namespace
