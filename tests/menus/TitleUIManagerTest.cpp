/*
 * Drives the title screen through its manager object and checks the result on the objects of the
 * loaded scene: which panels are active, what their texts say, and what reaches the preferences. A
 * test sets stored or static state first, lets a frame run so that the title starts with it, then
 * calls the manager's handlers or taps buttons by name. Effects that the title applies per frame,
 * such as ad coins or switch images, need another frame before they are checked. Outside services
 * are replaced through assignable functions in TitleServices, which count calls or keep the
 * callbacks they receive. Much of the game state is static and outlives a scene, so several tests
 * compare it with what is stored.
 */
#include <memory>
#include <vector>

#include "ads/AdRouting.h"
#include "ads/GoogleAds.h"
#include "engine/ads/Consent.h"
#include "audio/SoundManager.h"
#include "menus/Links.h"
#include "menus/ScreenshotShare.h"
#include "menus/TitleServices.h"
#include "engine/ranking/Ranking.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture2D.h"
#include "player/Jumper.h"
#include "player/LaneRunner.h"
#include "run/Missions.h"
#include "state/MyCrptPlayerPrefs.h"
#include "TitleFixture.h"

namespace sdtest {
namespace {

using MyGame::GameManager;
using Pomral::DailyRewardController;
using Pomral::TitleUIManager;

// Adds the two helpers these tests share to the title fixture: a started ad network, and short
// access to the station preview's texts.
struct TitleTest : TitleFixture {
    // The first ad network started as the remote settings start it; its rewarded ad loads at once.
    void StartFirstNetwork() {
        // The title picks the network to show an ad from by this name, so it is set along with
        // starting the network itself.
        RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
        ASSERT_NE(GoogleAds::instance(), nullptr);
        GoogleAds::instance()->StartAd();
        Frames(3);
        // An ASSERT in a helper leaves only the helper, not the calling test, so the checks after
        // the call still run if the ad did not load.
        ASSERT_TRUE(GoogleAds::instance()->rewardedLoaded());
    }
    // The stage object is passed in because the preview is read from its StationPanel, whose texts
    // differ only in the last part of the path.
    std::string Preview(const engine::Ref<engine::GameObject>& stage, const char* text) {
        return TextAt(stage.get(), std::string("StationPanel/Panel/") + text);
    }
};

TEST_F(TitleTest, SceneStartShowsTheMenuTheTrainAndTheCoins) {
    // Stored before the first frame, so the header has to pick the amount up from the preferences
    // when the title starts.
    MyCrptPlayerPrefs::SetInt("COINS", 120);
    Frames(1);
    for (auto* g : {&ui->header, &ui->title, &ui->menuButtons, &ui->titleObject}) EXPECT_TRUE(Active(*g));
    for (auto* g : {&ui->settingsUI, &ui->shareBtn, &ui->watchRewardedAdBtn, &ui->loadingUI, &ui->stageSelectUI,
                    &ui->DebugUI, &ui->rewardUI, &ui->characterSelectionUI})
        EXPECT_FALSE(Active(*g));
    EXPECT_EQ(ui->OpenPanelName(), std::string("menu"));
    // The title remembers the normal shadow distance at start. Closing the character carousel
    // later restores the quality setting from this field.
    EXPECT_FLOAT_EQ(ui->shadowDistance, engine::QualitySettings::shadowDistance());
    EXPECT_EQ(TextAt(ui->header.get(), "CoinPill/Coins"), "120");
    EXPECT_EQ(Log().Count({engine::AudioEvent::Play, engine::AudioPlayerKind::Music, "BGM/title"}), 1u);

    // The chosen train stands on its place, still: no runner, no jump.
    auto* registry = Pomral::CharacterManager::Instance();
    engine::GameObject* train = registry->currentCharacterObject.get();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->transform().parent(), &ui->StartingPosition->transform());
    EXPECT_EQ(train->GetComponent<Trevik::Kelvor::LaneRunner>(), nullptr);
    EXPECT_EQ(train->GetComponent<Trevik::Kelvor::Jumper>(), nullptr);
    // Sixty frames give a train that is falling or driven time to leave its place; the 0.05
    // tolerance lets it settle slightly.
    Frames(60);
    EXPECT_NEAR(train->transform().position().y, ui->StartingPosition->transform().position().y, 0.05f);

    // A second spawn replaces the first.
    engine::Ref<engine::GameObject> first(train);
    ui->SpawnCharacter();
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(registry->currentCharacterObject.alive());
    // The child count shows that the old train has left the starting place as well, not just the
    // registry.
    EXPECT_EQ(ui->StartingPosition->transform().childCount(), 1);
}

TEST_F(TitleTest, StageSelectClosedWithAndWithoutChange) {
    GameManager::highStageNumber = 17;
    Frames(1);
    ASSERT_EQ(Preview(ui->_stage, "StationName"), "東  京");
    ui->ShowStageSelectUI();
    // Opening the panel copies the current stage into the selection, so a choice abandoned earlier
    // does not come back.
    EXPECT_EQ(GameManager::selectingStageNumber, 1);
    GameManager::selectingStageNumber = 13;
    // With false the selection is dropped: stage 1 stays current, the preview keeps its text and
    // no key is written.
    ui->HideStageSelectUI(false);
    EXPECT_FALSE(Active(ui->stageSelectUI));
    EXPECT_EQ(GameManager::currentStageNumber, 1);
    EXPECT_EQ(Preview(ui->_stage, "StationName"), "東  京");
    EXPECT_FALSE(engine::Preferences::HasKey("CURRENT_STAGE_NUM"));

    ui->ShowStageSelectUI();
    GameManager::selectingStageNumber = 13;
    // With true the selection becomes the current stage, is saved at once and redraws the preview:
    // 13 gives 名古屋, with station 12, 三河安城, as the previous one.
    ui->HideStageSelectUI(true);
    EXPECT_EQ(GameManager::currentStageNumber, 13);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("CURRENT_STAGE_NUM"), 13);
    EXPECT_EQ(Preview(ui->_stage, "StationName"), "名古屋");
    EXPECT_EQ(Preview(ui->_stage, "PrevName"), "三河安城");
}

// One row of expected preview texts. The first station has an empty previous name, and the last
// one shows ∞ as its next.
struct PreviewCase {
    int station;
    engine::SystemLanguage language;
    const char* name;
    const char* kana;
    const char* next;
    const char* prev;
};

// The Korean row shows that a language other than Japanese gets the English names, in the kana
// line too.
TEST_F(TitleTest, PreviewTextsOfTheFirstAndLastStationInBothLanguages) {
    const PreviewCase cases[] = {
        {1, engine::SystemLanguage::Japanese, "東  京", "とうきょう / Tokyo", "品川", ""},
        {17, engine::SystemLanguage::Japanese, "新大阪", "しんおおさか / Shin-Osaka", "∞", "京都"},
        {1, engine::SystemLanguage::English, "Tokyo", "Tokyo", "Shinagawa", ""},
        {17, engine::SystemLanguage::Korean, "Shin-Osaka", "Shin-Osaka", "∞", "Kyoto"},
    };
    Frames(1);
    for (const PreviewCase& c : cases) {
        // Language and station are static values that ChangeMaps reads when called, so each row
        // needs no frame in between.
        MyGame::SettingsManager::systemLanguage = c.language;
        GameManager::currentStageNumber = c.station;
        ui->ChangeMaps();
        EXPECT_EQ(Preview(ui->_stage, "StationName"), c.name) << c.station;
        EXPECT_EQ(Preview(ui->_stage, "KanaName"), c.kana) << c.station;
        EXPECT_EQ(Preview(ui->_stage, "NextName"), c.next) << c.station;
        EXPECT_EQ(Preview(ui->_stage, "PrevName"), c.prev) << c.station;
    }
}

// The preview draws the entry it is given: the gate gets that index, a station shows its panel and landmark, and
// the title's mask table has no row for Maibara.
TEST_F(TitleTest, PreviewPanelDressing) {
    std::vector<int> gateIndices;
    // The replacement records the index instead of changing a gate. It holds a reference to the
    // local vector, so it is valid only while this test's body runs.
    TitleServices::SetGateMapIndex = [&](engine::GameObject& gate, std::int32_t index) {
        EXPECT_EQ(gate.name, "GateCollider");
        gateIndices.push_back(index);
    };
    Frames(1);
    const auto& map = StageInfoManager::Instance().stageMapList;
    engine::GameObject* stage = ui->_stage.get();
    struct Case {
        int station;
        const char* ground;
        bool mask1, mask2;
    };
    // Expected ground and masks per station: Tokyo (1) has the first mask only, Kyoto (16) has
    // none, and Maibara (15), which has no table row, keeps both on.
    for (Case c : {Case{1, "GroundMegaCity", true, false}, Case{15, "GroundTown", true, true},
                   Case{16, "GroundMegaCity", false, false}}) {
        // Station numbers and map entries are counted differently: the map also holds the
        // stretches between stations, so the number is converted to an index first.
        const int index = StageInfoManager::getStationMapList(c.station);
        // Emptied for each station, so the comparison below also proves that the gate is set
        // exactly once per drawing.
        gateIndices.clear();
        ui->ChangeMap(stage, index);
        EXPECT_EQ(gateIndices, std::vector<int>{index});
        // Checks all eight grounds, so one left on from the station drawn before would be noticed.
        for (const char* g : {"GroundMegaCity", "GroundCity", "GroundTown", "GroundMountain", "GroundSeaSide",
                              "GroundField", "GroundTunnel", "GroundRiver"})
            EXPECT_EQ(Child(stage, g)->activeSelf(), std::string(g) == c.ground) << c.station << " " << g;
        EXPECT_TRUE(Child(stage, "StationPanel")->activeSelf());
        // Landmark objects are matched by name, built as the station number, an underscore and the
        // entry's eng text.
        const std::string landmark = std::to_string(c.station) + "_" + map[index].stageInfo->eng;
        for (engine::Transform* l : Child(stage, "Landmark")->transform().children())
            EXPECT_EQ(l->gameObject().activeSelf(), l->gameObject().name == landmark) << l->gameObject().name;
        // The masks are looked up inside the expected ground, since the same mask names are used
        // under each ground tested here.
        engine::GameObject* ground = Child(stage, c.ground);
        EXPECT_EQ(Child(ground, "LandmarkMask1")->activeSelf(), c.mask1) << c.station;
        EXPECT_EQ(Child(ground, "LandmarkMask2")->activeSelf(), c.mask2) << c.station;
    }

    // Between stations: no station panel, no landmark, both masks.
    const int between = StageInfoManager::getStationMapList(1) + 3;
    ui->ChangeMap(stage, between);
    EXPECT_FALSE(Child(stage, "StationPanel")->activeSelf());
    for (engine::Transform* l : Child(stage, "Landmark")->transform().children())
        EXPECT_FALSE(l->gameObject().activeSelf());

    // Outside the map: the index is not clamped to the last entry; nothing is drawn and nothing breaks.
    gateIndices.clear();
    // The size is the first index past the end and -1 the one before the start. The gate recorder
    // staying empty shows that drawing stops before the gate is touched.
    ui->ChangeMap(stage, static_cast<int>(map.size()));
    ui->ChangeMap(stage, -1);
    EXPECT_TRUE(gateIndices.empty());
    EXPECT_FALSE(Child(stage, "StationPanel")->activeSelf());
}

// Rewarded ads for coins: the button shows with rewarded ads on and hides after the third granted reward; with
// them off the coins come without an ad, in the next frame.
TEST_F(TitleTest, AdButtonRulesAndTheRewardArrivingInTheNextFrame) {
    Frames(1);
    ui->ShowCharacterSelectionScene(true);
    EXPECT_FALSE(Active(ui->AdButton)) << "no network started, no ad to show";
    // The carousel stays open while the helper runs its frames, so the button has to appear by
    // itself once the ad is ready.
    StartFirstNetwork();
    EXPECT_TRUE(Active(ui->AdButton)) << "the ad loaded while the carousel was open";
    ui->CloseCharacterSelectionScene();
    Config().AD_RewardEnabled = false;
    ui->ShowCharacterSelectionScene(true);
    EXPECT_FALSE(Active(ui->AdButton));
    EXPECT_FALSE(Active(ui->title));
    EXPECT_TRUE(Active(ui->header));
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), TitleUIManager::kCarouselShadowDistance);
    // The first of the presses counted below. With rewarded ads off it grants 50 coins without an
    // ad, but only once the next frame runs.
    ui->OnAd();
    EXPECT_EQ(Coins(), 0);
    Frames(1);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Log().Count({engine::AudioEvent::Play, "SE/coin_2"}), 1u);

    int shown = 0;
    // Grants the reward straight away, inside the call that shows the ad, and counts how often an
    // ad was really requested.
    TitleServices::ShowRewardedAd = [&](std::string_view type, std::function<void()> rewarded, std::function<void()>) {
        EXPECT_EQ(type, "admob");
        ++shown;
        rewarded();
    };
    Config().AD_RewardEnabled = true;
    ui->ShowCharacterSelectionScene(true);
    EXPECT_TRUE(Active(ui->AdButton));
    ui->OnAd();  // the second press
    Frames(2);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Active(ui->AdButton));
    ui->OnAd();  // the third: its reward hides the button
    Frames(2);
    // Three presses but only two ads, since the first press paid without one: 3 x 50 makes 150
    // coins.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(GameManager::AdDispCount, 3);
    EXPECT_FALSE(Active(ui->AdButton));
    ui->CloseCharacterSelectionScene();
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), ui->shadowDistance);
    // Hiding after the third reward lasts only for that visit: opening the carousel again shows
    // the button although the count is still 3.
    ui->ShowCharacterSelectionScene(true);
    EXPECT_TRUE(Active(ui->AdButton));

    // An ad that is closed early pays nothing; an unknown network shows nothing.
    TitleServices::ShowRewardedAd = [&](std::string_view, std::function<void()>, std::function<void()> closed) {
        ++shown;
        closed();
    };
    ui->OnAd();
    RemoteConfigManager::adNetworkStarted = "elsewhere";
    ui->OnAd();
    Frames(2);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Coins(), 150);
    // AdDispCount goes up with each press, paid or not: the ad closed early makes it 4 and the
    // press with the unknown network 5, while the coins stay at 150.
    EXPECT_EQ(GameManager::AdDispCount, 5);
}

// The reward handler may run after the title has gone (a late callback): nothing is granted then.
TEST_F(TitleTest, AdRewardAfterTheTitleHasGoneIsDropped) {
    std::function<void()> later;
    TitleServices::ShowRewardedAd = [&](std::string_view, std::function<void()> rewarded, std::function<void()>) {
        later = rewarded;
    };
    Frames(1);
    // Naming the network is enough here, since the replaced ad function never asks it for a loaded
    // ad.
    RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
    ui->OnAd();
    eng.LoadScene("MainScene");
    Frames(1);
    // Calling an empty std::function throws, so the test stops here if the press never reached the
    // ad function.
    ASSERT_TRUE(later);
    later();
    Frames(2);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(TitleTest, DailyButtonTextsAndARewardOfTwentyThreePaidAsTwenty) {
    // Equal limits take the chance out of the draw. The payout is rounded down to a multiple of 5:
    // 23 becomes 20, where rounding to the nearest would give 25.
    ui->dailyReward->minReward = ui->dailyReward->maxReward = 23;
    Frames(1);
    EXPECT_EQ(ui->dailyRewardBtnText->text, "DAILY");
    EXPECT_TRUE(Active(ui->dailyRewardBtnImg));
    ui->GrabDailyReward();
    EXPECT_TRUE(Active(ui->rewardUI));
    EXPECT_EQ(ui->OpenPanelName(), std::string("reward"));
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(engine::Preferences::GetString(DailyRewardController::kNextRewardTimeKey),
              DailyRewardController::ToBinaryText(kMay1 + 6 * DailyRewardController::kTicksPerHour));
    Frames(1);
    EXPECT_EQ(ui->dailyRewardBtnText->text, "06:00");
    EXPECT_FALSE(Active(ui->dailyRewardBtnImg));
    // Six hours less 50 minutes and one tick leaves just under 5:10, and the text drops the
    // unfinished minute: 05:09.
    AdvanceClock(50 * DailyRewardController::kTicksPerMinute + 1);
    Frames(1);
    EXPECT_EQ(ui->dailyRewardBtnText->text, "05:09");

    // Not due: a second grab gives nothing.
    ui->GrabDailyReward();
    EXPECT_EQ(Coins(), 20);

    // The popup stays while it counts, then closes.
    ui->HideRewardUI();
    EXPECT_TRUE(Active(ui->rewardUI));
    // The popup ignores a request to close while its amount is still counting up; these frames let
    // the count finish.
    Frames(40);
    ui->HideRewardUI();
    EXPECT_FALSE(Active(ui->rewardUI));

    // With the service disabled the button is left as it is.
    ui->dailyReward->disable = true;
    ui->dailyRewardBtnText->text = "x";
    Frames(1);
    EXPECT_EQ(ui->dailyRewardBtnText->text, "x");
}

// Two taps on the daily button within one frame pay once.
TEST_F(TitleTest, DoubleTapOnTheDailyButtonPaysOnce) {
    Frames(1);
    // No frame runs between the two grabs, so the refusal cannot depend on the button's per-frame
    // update; the first grab must already have set the next reward time.
    ui->GrabDailyReward();
    const int first = Coins();
    ui->GrabDailyReward();
    EXPECT_EQ(Coins(), first);
    EXPECT_GE(first, 20);
    EXPECT_LE(first, 50);
    EXPECT_EQ(first % 5, 0);
}

// The panel opens when the press count equals ten, not when it is ten or more; hiding the panel
// sets the count back to zero.
TEST_F(TitleTest, DebugPanelOpensOnExactlyTheTenthPress) {
    Frames(1);
    Config().DEBUG_PanelOn = true;
    for (int i = 1; i <= 9; ++i) ui->ShowDebugUI();
    EXPECT_FALSE(Active(ui->DebugUI));
    ui->ShowDebugUI();
    EXPECT_TRUE(Active(ui->DebugUI));
    ui->ShowDebugUI();
    EXPECT_TRUE(Active(ui->DebugUI));
    ui->HideDebugUI();
    EXPECT_EQ(ui->debugCnt, 0);
    for (int i = 1; i <= 9; ++i) ui->ShowDebugUI();
    EXPECT_FALSE(Active(ui->DebugUI));

    // Off at the tenth press: closed until it has been hidden once, whatever the setting does meanwhile.
    ui->HideDebugUI();
    Config().DEBUG_PanelOn = false;
    // The tenth press is used up while the setting is off. The thirty that follow only take the
    // count further past ten, so turning the setting on does not open the panel.
    for (int i = 1; i <= 10; ++i) ui->ShowDebugUI();
    Config().DEBUG_PanelOn = true;
    for (int i = 1; i <= 30; ++i) ui->ShowDebugUI();
    EXPECT_FALSE(Active(ui->DebugUI));
    ui->HideDebugUI();
    for (int i = 1; i <= 10; ++i) ui->ShowDebugUI();
    EXPECT_TRUE(Active(ui->DebugUI));
}

TEST_F(TitleTest, DebugOperations) {
    Frames(1);
    engine::GameObject* kills = engine::GameObject::Find("DebugKillsToggle");
    engine::GameObject* shortRoute = engine::GameObject::Find("DebugShortToggle");
    // Find does not return objects under an inactive parent, so a null result means hidden. Both
    // toggles are looked up again once the panel is open.
    ASSERT_TRUE(kills == nullptr) << "the debug panel starts hidden";
    Config().DEBUG_PanelOn = true;
    for (int i = 0; i < 10; ++i) ui->ShowDebugUI();
    kills = engine::GameObject::Find("DebugKillsToggle");
    shortRoute = engine::GameObject::Find("DebugShortToggle");
    ASSERT_TRUE(kills && shortRoute);
    EXPECT_TRUE(Child(kills, "ImageOn")->activeSelf());

    ui->OnDebugKills(kills);
    EXPECT_EQ(GameManager::killMode, MyGame::KillMode::none);
    EXPECT_FALSE(Child(kills, "ImageOn")->activeSelf());
    ui->OnDebugKills(kills);
    EXPECT_EQ(GameManager::killMode, MyGame::KillMode::kill);
    EXPECT_TRUE(Child(kills, "ImageOn")->activeSelf());

    ui->OnDebugShort(shortRoute);
    // Switching the short mode also rebuilds the map list, 155 entries against 934 for the full
    // route, so indices taken before the switch no longer fit.
    EXPECT_EQ(GameManager::shortMode, 1);
    EXPECT_TRUE(Child(shortRoute, "ImageOn")->activeSelf());
    EXPECT_EQ(StageInfoManager::Instance().stageMapList.size(), 155u);
    ui->OnDebugShort(shortRoute);
    EXPECT_EQ(StageInfoManager::Instance().stageMapList.size(), 934u);
    EXPECT_FALSE(Child(shortRoute, "ImageOn")->activeSelf());

    ui->OnDebugCoin();
    EXPECT_EQ(Coins(), 2000);
    ui->OnDebugStage();
    EXPECT_EQ(GameManager::highStageNumber, 17);
    EXPECT_FALSE(engine::Preferences::HasKey("HIGH_STAGE_NUM"));  // saved with the next save of the game data

    int resets = 0;
    TitleServices::ResetConsent = [&] { ++resets; };
    ui->OnUmpReset();
    EXPECT_EQ(resets, 1);
}

// What the process holds goes with the store: else the next save would write the deleted progress back.
TEST_F(TitleTest, DeleteAllDataStartsTheTitleAgainAsAFreshInstall) {
    Frames(1);
    int deletes = 0;
    // Counts the call and really empties the preferences, so that the restarted title finds a
    // store like that of a first launch.
    TitleServices::DeleteAllData = [&] {
        ++deletes;
        engine::Preferences::DeleteAll();
    };
    ui->OnDebugCoin();
    ui->OnDebugStage();
    GameManager::high_score = 4321;
    // Writes the raised values to the store as well, so the reset has both stored and in-memory
    // progress to clear.
    GameManager::SaveGameData();
    engine::Preferences::SetInt("MusicPreference", 0);
    auto* registry = Pomral::CharacterManager::Instance();
    ASSERT_GT(registry->characters.size(), 1u);
    registry->SetCurrentCharacterIndex(1);
    registry->Save();

    ui->OnDebugReset();
    Frames(2);
    EXPECT_EQ(deletes, 1);
    // The reset loads the title anew, so the manager fetched before it must not be used any more.
    ui = TitleUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->OpenPanelName(), std::string("menu")) << "a fresh title";
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextAt(ui->header.get(), "CoinPill/Coins"), "0");
    EXPECT_LT(GameManager::highStageNumber, 17);
    EXPECT_EQ(GameManager::high_score, 0);
    // The registry is read through the pointer taken before the reset: it outlives the scene
    // change, so its selection has to be reset explicitly.
    EXPECT_EQ(registry->CurrentCharacterIndex(), 0);
    EXPECT_FALSE(MyGame::SoundManager::IsMusicOff());
    // The next save writes the fresh state, not the deleted one.
    GameManager::SaveGameData();
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_STAGE_NUM"), GameManager::highStageNumber);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_SCORE"), 0);
    // Coins may be missing from the store or stored as zero; either counts as a fresh install.
    EXPECT_FALSE(engine::Preferences::HasKey("COINS") && MyCrptPlayerPrefs::GetInt("COINS") != 0);
}

// The goals went with the rest: their progress from before the wipe is neither shown nor saved again.
TEST_F(TitleTest, DeleteAllDataForgetsTheGoals) {
    using Trevik::Kelvor::MissionKind;
    using Trevik::Kelvor::Missions;
    Frames(1);
    TitleServices::DeleteAllData = [] { engine::Preferences::DeleteAll(); };
    // Makes sure the third slot holds a jump goal; otherwise the reported jumps would not show up
    // there.
    ASSERT_EQ(Missions::Goal(Missions::slots()[2].goal).kind, MissionKind::Jumps);
    Missions::Report(MissionKind::Jumps, 12);
    GameManager::SaveGameData();
    // The number after each colon is a slot's progress, so the 12 reported jumps stand in the
    // third pair.
    ASSERT_EQ(MyCrptPlayerPrefs::GetString(Missions::kKeySlots), "0:0,1:0,2:12");

    ui->OnDebugReset();
    Frames(2);
    // Checked before the next save, so this reads the progress held in memory; the stored text is
    // checked after it.
    EXPECT_EQ(Missions::slots()[2].progress, 0);
    GameManager::SaveGameData();
    EXPECT_EQ(MyCrptPlayerPrefs::GetString(Missions::kKeySlots), "0:0,1:0,2:0");
}

// The settings panel's privacy choices open the consent form again, whatever was answered at launch.
TEST_F(TitleTest, ThePrivacyRowOpensTheConsentFormAgain) {
    AdRouting::Connect();
    auto* consent = engine::ads::ConsentService::Get().recorder();
    ASSERT_NE(consent, nullptr);
    // The recorder will answer the form with a refusal of personalized ads, which is the choice
    // expected after the first tap.
    consent->answerPersonalized = false;
    Frames(1);
    ui->ShowSettingsUI();
    Frames(1);
    ASSERT_TRUE(TapOn("PrivacyRow"));
    EXPECT_EQ(consent->privacyOptionShows(), 1);
    EXPECT_EQ(consent->Choice(), engine::ads::ConsentChoice::NonPersonalized);
    ASSERT_TRUE(TapOn("PrivacyRow"));
    EXPECT_EQ(consent->privacyOptionShows(), 2);
}

TEST_F(TitleTest, SwitchesAndTheirImages) {
    Frames(1);
    ui->ShowSettingsUI();
    Frames(1);
    EXPECT_TRUE(Active(ui->soundOnBtn));
    EXPECT_FALSE(Active(ui->soundOffBtn));
    EXPECT_TRUE(Active(ui->tapOnBtn));
    EXPECT_FALSE(Active(ui->swipeOnBtn));
    ui->ToggleSound();
    ui->ToggleMusic();
    ui->ToggleInput();
    // The handlers change the settings at once, but the on and off images follow in the next
    // frame.
    Frames(1);
    EXPECT_TRUE(MyGame::SoundManager::IsSoundOff());
    EXPECT_TRUE(MyGame::SoundManager::IsMusicOff());
    EXPECT_EQ(GameManager::drawMode, MyGame::DrawMode::std);
    EXPECT_TRUE(Active(ui->soundOffBtn));
    EXPECT_FALSE(Active(ui->soundOnBtn));
    EXPECT_TRUE(Active(ui->musicOffBtn));
    EXPECT_TRUE(Active(ui->swipeOnBtn));
    EXPECT_FALSE(Active(ui->tapOnBtn));
    ui->ToggleInput();
    // The input switch goes between two draw modes: light, shown by the tap image, and std, shown
    // by the swipe image. A second press returns to light.
    EXPECT_EQ(GameManager::drawMode, MyGame::DrawMode::light);
}

TEST_F(TitleTest, OutsidePagesOpenOnlyHttpsAddresses) {
    Frames(1);
    ui->OpenTwitterPage();
    ui->OpenFacebookPage();
    ui->RateApp();  // the store pages are for phones: nothing on the desktop
    const auto& urls = engine::Application::openedURLs();
    ASSERT_EQ(urls.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    for (const auto& u : urls) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;
    // Rejected in turn: a wrong scheme, a local file, a space, a line break, and https with no
    // host. The list of opened addresses is held by reference, so the count below would include
    // them.
    for (const char* bad : {"http://example.com", "file:///etc/passwd", "https://a b", "https://x\n", "https://"})
        EXPECT_FALSE(Links::Open(bad)) << bad;
    EXPECT_EQ(urls.size(), 2u);
}

TEST_F(TitleTest, LeaderboardAndShare) {
    Frames(1);
    ui->ShowLeaderboardUI();
    auto& local = engine::ranking::Ranking::Local();
    EXPECT_TRUE(local.windowOpen());
    EXPECT_EQ(local.windowBoard(), 0);
    // Opening the leaderboard also enters the player's score. The size is asserted first because
    // the next line reads element 0.
    ASSERT_EQ(local.Top(0, 10).size(), 1u);
    EXPECT_EQ(local.Top(0, 10)[0].score, 1.0);

    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    ScreenshotShare::capture = [picture] { return picture; };
    ui->ShowShareUI();
    EXPECT_TRUE(Active(ui->shareUI));
    // Compares the pointers, so the share panel must hold the captured picture itself and not a
    // copy.
    EXPECT_EQ(ui->shareUIController->screenshot(), picture);
    ui->HideShareUI();
    ScreenshotShare::disableSharing = true;
    ui->ShowShareUI();
    EXPECT_FALSE(Active(ui->shareUI));
}

}  // namespace
}  // namespace sdtest
