#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "menus/PanelStack.h"

namespace engine::ui {
class TextBase;
}
class RewardPopup;
class ShareUIController;

namespace Pomral {

class DailyRewardController;

// The title screen's controller: the selected character standing on a preview of the current station's
// stretch, the coin total and the main menu; it opens and closes every menu panel, drives the daily reward,
// the rewarded ad for coins, the sound, music and shadow switches, the outside links and the debug panel.
class TitleUIManager : public engine::Component, public engine::SingleInstance<TitleUIManager> {
public:
    static constexpr int kAdCoins = 50;
    static constexpr int kDebugCoins = 2000;
    static constexpr int kDebugPresses = 10;
    static constexpr float kCarouselShadowDistance = 150;
    static constexpr int kRankingBoard = 0;

    // ---- scene references ----
    engine::Ref<engine::GameObject> mainCanvas, header, title, titleObject, menuButtons;
    // accessUI: the comfort settings, a page opened from the settings panel.
    engine::Ref<engine::GameObject> accessUI;
    engine::Ref<engine::GameObject> settingsUI, infoUI, stageSelectUI, storeUI, OtherUI, shareUI, loadingUI, rewardUI,
        DebugUI;
    engine::Ref<engine::GameObject> characterSelectionUI, characterSelectionObject, characterSelectionCamera;
    engine::Ref<engine::GameObject> charactorScroller;
    engine::Ref<engine::GameObject> AdButton, watchRewardedAdBtn, shareBtn;
    engine::Ref<ShareUIController> shareUIController;
    engine::Ref<engine::GameObject> dailyRewardBtn, dailyRewardBtnImg;
    engine::Ref<engine::ui::TextBase> dailyRewardBtnText;
    engine::Ref<engine::GameObject> soundOnBtn, soundOffBtn, musicOnBtn, musicOffBtn, tapOnBtn, swipeOnBtn;
    engine::Ref<engine::GameObject> StartingPosition;
    engine::Ref<engine::GameObject> _stage, _stage2;
    engine::Ref<DailyRewardController> dailyReward;

    // ---- state ----
    float shadowDistance = 0;
    // A rewarded-ad reward waits to be granted. The ad's reward handler, which may run on another thread,
    // hands the setting to the main thread.
    bool gettedRewardRestart = false;
    int debugCnt = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ReleaseInstance(this); }

    // Panels.
    void Reset();
    void ShowStartUI();
    void ShowSettingsUI();
    void HideSettingsUI();
    void ShowAccessUI();
    void HideAccessUI();
    void ShowInfoUI();
    void HideInfoUI();
    void ShowStoreUI();
    void HideStoreUI();
    void ShowOtherUI();
    void HideOtherUI();
    void HideShareUI();
    void ShowLoadingUI();
    void ShowStageSelectUI();
    void HideStageSelectUI(bool change);
    void ShowCharacterSelectionScene(bool hideMenuBtns);
    void CloseCharacterSelectionScene();

    // The route preview.
    void ChangeMaps();
    void ChangeMap(engine::GameObject* stage, std::int32_t drawMapIndex);

    void SpawnCharacter();

    // Rewards.
    void GrabDailyReward();
    void ShowRewardUI(std::int32_t reward);
    void HideRewardUI();
    void OnAd();
    void OnAdCallBack();

    // Switches and links.
    void ToggleSound();
    void ToggleMusic();
    void ToggleInput();
    // The comfort settings: each press moves the setting to its next value and stores it.
    void CycleSwipeSensitivity();
    void ToggleReduceMotion();
    void ToggleHighContrast();
    void ToggleColorSafe();
    void ToggleLeftHanded();
    // System, Japanese, English in turn. When the shown language changes the title scene loads again, so
    // every text on it (station names too) is made in the new language, and the page opens again there.
    void CycleLanguage();
    // The comfort page opens again when the title scene starts (after a language change).
    static bool reopenAccessUI;
    // The advertising consent form again (the settings panel's privacy choices).
    void ShowPrivacyChoices();
    void ButtonClickSound();
    void RateApp();
    void OpenTwitterPage();
    void OpenFacebookPage();
    void ShowLeaderboardUI();
    void ShowShareUI();

    // Debug panel.
    void ShowDebugUI();
    void HideDebugUI();
    void OnDebugReset();
    void OnDebugCoin();
    void OnDebugStage();
    void OnDebugKills(engine::GameObject* toggleObject);
    void OnDebugShort(engine::GameObject* toggleObject);
    void OnUmpReset();

    // Start: the main scene loads at the end of the frame.
    void StartGame();

    // The panel in front, for reports: "settings", "stageSelect", ..., or "menu" with none.
    const char* OpenPanelName() const;

    // The back button on the title (Escape, a phone's back): the panel in front does what its own back or
    // close button does; a page goes back to its panel; the loading cover and a reward still counting keep
    // the press. False with no panel open: the press goes on to the quit control.
    bool Back();
    // The open panels, in the order they were opened.
    PanelStack& panels() { return panels_; }

private:
    void RefreshDailyButton();
    void RefreshToggles();
    void RefreshAdButton();
    bool adButtonSpent_ = false;
    RewardPopup* rewardPopup() const;
    // Mutable: asking which panel is in front drops those that hid by themselves.
    mutable PanelStack panels_;
    int backHandler_ = 0;
};

}  // namespace Pomral
