#include "MainSceneFixture.h"
#include "ads/AdRouting.h"
#include "ads/GoogleAds.h"
#include "engine/ads/Consent.h"

namespace sdtest {
namespace {

// The consent form covers the whole screen, and can come up 3 seconds after launch, when a quick player is
// already running: the run stands still under it and goes on as it was once it is answered.
class ConsentOverARun : public MainSceneFixture {
protected:
    engine::ads::ConsentRecorder* consent = nullptr;
    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        AdRouting::Connect();
        consent = engine::ads::ConsentService::Get().recorder();
        ASSERT_NE(consent, nullptr);
        consent->answer.reset();  // the form stays open until the test answers it
        ASSERT_NE(GoogleAds::instance(), nullptr);
    }
    void OpenForm() {
        GoogleAds::instance()->ShowPrivacyOptionsForm();
        Frames(1);
        ASSERT_TRUE(consent->formOpen());
    }
    void AnswerForm() {
        ASSERT_TRUE(consent->Answer(engine::ads::ConsentStatus::Obtained));
        Frames(2);
    }
};

TEST_F(ConsentOverARun, ARunningRunPausesUnderTheFormAndGoesOnAfter) {
    StartAtOnce();
    Frames(10);
    OpenForm();
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    const float distance = lm->DistanceTraveled;
    Frames(30);
    EXPECT_EQ(lm->DistanceTraveled, distance) << "nothing moves under the form";
    AnswerForm();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    Frames(10);
    EXPECT_GT(lm->DistanceTraveled, distance);
}

TEST_F(ConsentOverARun, ARunThePlayerPausedStaysPausedAfterTheForm) {
    StartAtOnce();
    gm->Pause();
    ASSERT_EQ(gm->Status, GameStatus::Paused);
    OpenForm();
    AnswerForm();
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    EXPECT_TRUE(hud->PauseScreen->activeSelf());
}

}  // namespace
}  // namespace sdtest
