#include "MainSceneFixture.h"
#include "engine/ads/Consent.h"

namespace sdtest {
namespace {

// During a run the back button (Escape, a phone's back) is the pause key: it pauses, and again resumes.
struct BackKey : MainSceneFixture {
    void Back(engine::Key key = engine::Key::Escape) {
        auto& input = engine::ScriptedInput::Get();
        input.KeyPress(input.frame(), key);
        Frames(2);
    }
};

TEST_F(BackKey, PausesTheRunAndResumesIt) {
    StartAtOnce();
    Back();
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    EXPECT_TRUE(hud->PauseScreen->activeSelf());
    Back();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_FALSE(hud->PauseScreen->activeSelf());
}

// The consent form asks for a choice over a held run: back neither answers it nor lets the run go on under it.
TEST_F(BackKey, LeavesTheRunHeldUnderTheConsentForm) {
    StartAtOnce();
    auto& consent = engine::ads::ConsentService::Get();
    consent.recorder()->answer.reset();  // the form stays until it is answered
    gm->Pause();                         // as the ads' routing holds a run under the form
    consent.ShowPrivacyOptionsForm({});
    ASSERT_TRUE(consent.formOpen());
    for (engine::Key key : {engine::Key::Escape, engine::Key::P}) {  // the pause key's other key too
        Back(key);
        EXPECT_EQ(gm->Status, GameStatus::Paused);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        EXPECT_TRUE(consent.recorder()->formOpen());
    }

    consent.recorder()->Answer(engine::ads::ConsentStatus::Obtained);
    Frames(1);
    EXPECT_FALSE(consent.formOpen());
    Back();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
}

// Home from the pause screen fades out and then loads: back pressed during the fade must not pause the run
// there, which stopped the fade's wait with the screen black and the scene never loading.
TEST_F(BackKey, DuringTheFadeToAnotherSceneDoesNotHoldTheLoad) {
    StartAtOnce();
    Back();
    ASSERT_EQ(gm->Status, GameStatus::Paused);
    engine::Ref<LevelManager> old(lm);
    lm->GotoLevel("TitleScene");
    Frames(5);
    Back();
    EXPECT_NE(gm->Status, GameStatus::Paused);
    Frames(2 * 30);
    EXPECT_FALSE(old.alive());
    EXPECT_EQ(eng.activeSceneName(), "TitleScene");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace sdtest
