#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "runstate/GameEvent.h"

namespace engine::ui {
class RichText;
class Text;
class Image;
class Slider;
}  // namespace engine::ui

namespace Trevik::Kelvor {

// The on-screen controller of the main scene: points, coins, hearts, the route gauge, the invincibility
// gauge, the countdown, the pause screen, centre messages and popups, and the full-screen fader.
class GUIManager : public engine::Component, public engine::SingleInstance<GUIManager>, public GameEventListener {
public:
    engine::Ref<engine::GameObject> PauseScreen;
    engine::Ref<engine::GameObject> GameOverScreen;
    engine::Ref<engine::GameObject> StageClearScreen;
    engine::Ref<engine::GameObject> HeartsContainer;
    engine::Ref<engine::ui::RichText> PointsText;
    engine::Ref<engine::ui::RichText> CountdownText;
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Image> Fader;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> Tutorial;
    engine::Ref<engine::GameObject> PointsAdd;
    engine::Ref<engine::GameObject> TrickMessage;
    std::string TrickColor1 = "NiceSafe";
    std::string TrickColor2 = "Excellent";
    engine::Ref<engine::GameObject> MessageText;
    engine::Ref<engine::ui::Slider> distSli;
    engine::Ref<engine::GameObject> gaugeObj;
    float gaugeValue = 0;
    float gaugeMaxValue = 100;
    float gaugeMaxDistance = 0;
    engine::Ref<engine::GameObject> InvGaugeObj;
    float InvGaugeValue = 0;
    bool blinkFlg = false;
    static int& showHintCount;  // kept with the progress

    engine::Ref<engine::GameObject> HintPanel;
    // The reward popup; its child "RewardText" shows the amount.
    engine::Ref<engine::GameObject> rewardUI;
    // A rewarded ad of that screen was watched to the end; the main loop pays it in the next frame.
    bool gettedGoRewardRestart = false;
    bool gettedClearRewardRestart = false;
    // Length of one track panel in world units: a stretch is its panel count times this.
    float PanelWidth = 60.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(const GameEvent& e) override;
    void Update() override;
    void RefreshAdButtons();

    virtual void Initialize();
    virtual void InitializeLives();
    virtual void OnGameStart();
    virtual void SetPause(bool state);
    virtual void SetCountdownActive(bool state);
    virtual void SetCountdownText(const std::string& newText);
    virtual void SetCountdownScale();
    virtual void SetGameOverScreen(bool state);
    virtual void SetStageClearScreen(bool state);
    virtual void RefreshPoints();
    virtual void RefreshCoins();
    virtual void RefreshDistance();
    virtual void SetLevelName(const std::string& name);
    virtual void FaderOn(bool state, float duration);
    virtual void FaderTo(engine::Color color, float duration);
    virtual void ResetDistanceGauge();
    virtual void UpdateDistanceGauge();
    virtual void ResetInvGauge();
    virtual void UpdateInvGauge();

    void ShowMessage(const std::string& message, float seconds);
    void DisplayTutorial();
    void OnHintOKClick();

    // ---- end screens ----
    void ShowRewardUI(int reward);
    void OnAdGameOverClick();
    void OnAdStageClearClick();
    void OnAdGameOverRewarded();
    void OnAdStageClearRewarded();
    void OnContinueNext();

    static constexpr int kWelcomeReward = 100;
    static constexpr int kGameOverAdReward = 50;
    static constexpr int kStageClearAdReward = 100;

    // The gauge runs toward a next station; false on the last one, where the stretch is endless.
    bool gaugeHasGoal() const { return gaugeMaxDistance > 0; }

private:
    engine::Sequence HideMessageLater(float seconds);
    int pointsShown_ = -1;

    engine::Sequence WelcomeRewardLater();
    engine::Sequence HintLater();
    void RequestAd(bool gameOver);
    // Each screen's ad pays once, however often its reward action runs.
    bool goAdPaid_ = false;
    bool clearAdPaid_ = false;
    bool welcomePending_ = false;
    bool hintPending_ = false;
};

}  // namespace Trevik::Kelvor
