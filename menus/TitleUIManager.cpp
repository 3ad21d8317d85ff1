/*
 * Runs the title screen as one component. Start shows the menu, draws the route preview and places
 * the character. Update then polls shared state, so the switch methods only flip a setting and the
 * matching buttons follow on a refresh. Panels go through panels_, whose stored actions answer the
 * back button. Station and draw mode choices live in GameManager's static fields, while an ad
 * reward waits in gettedRewardRestart until Update turns it into coins. Work on ads, consent, the
 * carousel and the gate goes through TitleServices hooks, which are tested before use because they
 * may be unset.
 */
#include "menus/TitleUIManager.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "ads/AdRouting.h"
#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/BackButton.h"
#include "engine/prefs/Preferences.h"
#include "engine/ranking/Ranking.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/TextBase.h"
#include "menus/DailyRewardController.h"
#include "menus/Links.h"
#include "widgets/RewardPopup.h"
#include "menus/ScreenshotShare.h"
#include "menus/TitleServices.h"
#include "player/Jumper.h"
#include "player/LaneRunner.h"
#include "route/StageInfoManager.h"
#include "state/AccessSettings.h"
#include "state/GameManager.h"
#include "state/SceneIds.h"
#include "state/SettingsManager.h"

namespace Pomral {

namespace {
using engine::GameObject;
using MyGame::GameManager;

// Accepts an empty reference, so a scene that leaves one of the optional objects unset loses that
// element and nothing else.
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}

// Null in gives null out, so lookups can be chained: a missing StationPanel child just makes the
// later SetText calls do nothing.
GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void SetText(GameObject* panel, std::string_view path, std::string text) {
    if (GameObject* g = Child(panel, path))
        if (auto* t = g->GetComponent<engine::ui::TextBase>()) t->SetText(std::move(text));
}

// Null when the number has no index. ChangeMap relies on this when it asks for the neighbours num
// - 1 and num + 1 at either end of the route.
const StageInfo* Station(std::int32_t number) {
    const auto index = StageInfoManager::getIndexByNumber(number);
    if (index < 0) return nullptr;
    return StageInfoManager::Instance().StageInfos[static_cast<size_t>(index)].get();
}

void ShowImageOn(GameObject* toggleObject, bool on) {
    if (GameObject* image = Child(toggleObject, "ImageOn")) image->SetActive(on);
}

// The station landmarks that stand where a ground's masks are, and the masks they hide. Maibara's lake has
// no row here: the title's preview keeps that ground whole.
struct MaskRule {
    // Compared with the name ChangeMap builds from the station number, an underscore and the
    // English name, so 13 and "Nagoya" give "13_Nagoya". A change to either part in the station
    // data needs the same change here, or the rule silently stops matching.
    std::string_view landmark;
    bool hidesMask1;
    bool hidesMask2;
};
constexpr MaskRule kMaskRules[] = {
    {"1_Tokyo", false, true},       {"3_Shin-Yokohama", true, true}, {"4_Odawara", true, false},
    {"5_Atami", true, false},       {"13_Nagoya", false, true},      {"16_Kyoto", true, true},
    {"17_Shin-Osaka", true, false},
};

// ChangeMap switches all of these off before it turns one on. A ground for a new stage type has to
// be listed here too, otherwise it stays visible when the preview moves to another type.
constexpr const char* kGroundNames[] = {"GroundMegaCity", "GroundCity",  "GroundTown",   "GroundMountain",
                                        "GroundSeaSide",  "GroundField", "GroundTunnel", "GroundRiver"};
}  // namespace

bool TitleUIManager::reopenAccessUI = false;
namespace {
// The variable exists for its initializer, which registers the reset of the static flag while the
// program's globals are set up. The flag belongs to the process and not to a scene, so destroying
// the controller does not clear it.
const bool registered =
    engine::ProcessState::Register("TitleUIManager", [] { TitleUIManager::reopenAccessUI = false; });
}

void TitleUIManager::Awake() { ClaimInstance(this, false); }

// The handler captures a Ref and not the bare pointer, and answers false once the controller is
// gone. The returned id is kept because OnDisable needs it to remove the same handler.
void TitleUIManager::OnEnable() {
    engine::Ref<TitleUIManager> self(this);
    backHandler_ = engine::BackButton::Get().Add(engine::BackButton::Layer::Screen, &gameObject(), [self] {
        TitleUIManager* t = self.get();
        return t && t->Back();
    });
}

void TitleUIManager::OnDisable() { engine::BackButton::RemoveFromCurrent(backHandler_); }

bool TitleUIManager::Back() { return panels_.Back(); }

void TitleUIManager::Start() {
    Reset();
    ShowStartUI();
    // Read before anything here changes it: the character carousel writes its own distance, and
    // CloseCharacterSelectionScene puts this value back.
    shadowDistance = engine::QualitySettings::shadowDistance();
    ChangeMaps();
    SpawnCharacter();
    if (auto* wallet = CoinManager::Instance()) wallet->DisplayCoins();
    MyGame::SoundManager::BGMPlayTitle();
    // Set by CycleLanguage just before it reloads the title. It is cleared first so the page opens
    // once, and settings open before the access page so that back leads from the page to the
    // settings under it.
    if (reopenAccessUI) {
        reopenAccessUI = false;
        ShowSettingsUI();
        ShowAccessUI();
    }
}

void TitleUIManager::Update() {
    // The flag is cleared before the payout, so one reward is paid once. The refreshes below wait
    // for the next frame.
    if (gettedRewardRestart) {
        gettedRewardRestart = false;
        OnAdCallBack();
        return;
    }
    RefreshDailyButton();
    if (settingsUI && settingsUI->activeInHierarchy()) RefreshToggles();
    if (characterSelectionUI && characterSelectionUI->activeSelf()) RefreshAdButton();
}

// The carousel's ad button shows only while a press can show an ad (the started network has a rewarded
// ad loaded), and no more once its last reward of the visit was paid.
void TitleUIManager::RefreshAdButton() {
    const bool show = !adButtonSpent_ && AdRouting::RewardedReady();
    if (GameObject* b = AdButton.get(); b && b->activeSelf() != show) b->SetActive(show);
}

void TitleUIManager::RefreshDailyButton() {
    DailyRewardController* daily = dailyReward.get();
    // Skips the clock while the button is hidden, since nothing would show the result.
    if (!daily || daily->disable || !dailyRewardBtn || !dailyRewardBtn->activeInHierarchy()) return;
    const std::int64_t remaining = daily->RemainingTicks();
    const bool due = remaining <= 0;
    // The buffer starts as the text for a reward that is due, and FormatRemaining overwrites it
    // while time remains. The label is set only when the text differs, as this runs on each frame
    // the button is visible.
    char text[16] = "DAILY";
    if (!due) DailyRewardController::FormatRemaining(remaining, text);
    if (auto* label = dailyRewardBtnText.get(); label && label->text != text) label->SetText(text);
    SetActive(dailyRewardBtnImg, due);
}

// Each pair of buttons shows exactly one of its two, chosen from the current setting. The Toggle
// methods therefore never touch the buttons, and a change made elsewhere shows up here as well.
void TitleUIManager::RefreshToggles() {
    const bool soundOff = MyGame::SoundManager::IsSoundOff();
    SetActive(soundOffBtn, soundOff);
    SetActive(soundOnBtn, !soundOff);
    const bool musicOff = MyGame::SoundManager::IsMusicOff();
    SetActive(musicOffBtn, musicOff);
    SetActive(musicOnBtn, !musicOff);
    // The swipe and tap buttons stand for the draw mode here: std shows swipeOnBtn and any other
    // mode shows tapOnBtn.
    const bool hardShadows = GameManager::drawMode == MyGame::DrawMode::std;
    SetActive(swipeOnBtn, hardShadows);
    SetActive(tapOnBtn, !hardShadows);
}

// ---- panels ----

// Every panel opens and closes through the stack. Back does what the panel's own back or close button does,
// with its sound where that button has one.

namespace {
// A back action that calls `fn` on the controller while it lives.
template <class Fn>
PanelStack::Action Backs(TitleUIManager* t, Fn fn) {
    // The action is stored in the panel stack and runs later, so it holds a Ref and does nothing
    // if the controller has gone by then.
    engine::Ref<TitleUIManager> ref(t);
    return [ref, fn] {
        if (TitleUIManager* ui = ref.get()) fn(*ui);
    };
}
}  // namespace

// Leaves the header, title and menu buttons off, so the caller has to switch on what its own view
// needs, as ShowStartUI and ShowCharacterSelectionScene do.
void TitleUIManager::Reset() {
    SetActive(mainCanvas, true);
    for (auto* g : {&header, &title, &menuButtons, &watchRewardedAdBtn}) SetActive(*g, false);
    for (auto* g : {&storeUI, &settingsUI, &shareUI, &loadingUI}) panels_.Close(g->get());
}

void TitleUIManager::ShowStartUI() {
    SetActive(header, true);
    SetActive(title, true);
    SetActive(menuButtons, true);
    panels_.Close(settingsUI.get());
    SetActive(shareBtn, false);
}

void TitleUIManager::ShowSettingsUI() {
    panels_.Open(settingsUI.get(), Backs(this, [](TitleUIManager& t) {
                     t.ButtonClickSound();
                     t.HideSettingsUI();
                 }));
}
void TitleUIManager::HideSettingsUI() { panels_.Close(settingsUI.get()); }
// A page of the settings: back returns to the settings panel under it.
void TitleUIManager::ShowAccessUI() {
    panels_.Open(accessUI.get(), Backs(this, [](TitleUIManager& t) {
                     t.ButtonClickSound();
                     t.HideAccessUI();
                 }));
}
void TitleUIManager::HideAccessUI() { panels_.Close(accessUI.get()); }
void TitleUIManager::ShowInfoUI() {
    panels_.Open(infoUI.get(), Backs(this, [](TitleUIManager& t) {
                     t.ButtonClickSound();
                     t.HideInfoUI();
                 }));
}
void TitleUIManager::HideInfoUI() { panels_.Close(infoUI.get()); }
void TitleUIManager::ShowStoreUI() {
    panels_.Open(storeUI.get(), Backs(this, [](TitleUIManager& t) { t.HideStoreUI(); }));
}
void TitleUIManager::HideStoreUI() { panels_.Close(storeUI.get()); }
void TitleUIManager::ShowOtherUI() {
    panels_.Open(OtherUI.get(), Backs(this, [](TitleUIManager& t) {
                     t.ButtonClickSound();
                     t.HideOtherUI();
                 }));
}
void TitleUIManager::HideOtherUI() { panels_.Close(OtherUI.get()); }
void TitleUIManager::HideShareUI() { panels_.Close(shareUI.get()); }
// The cover over a scene on its way: back has nothing to go back to, and must not reach the quit control.
void TitleUIManager::ShowLoadingUI() { panels_.Open(loadingUI.get(), nullptr); }

void TitleUIManager::ShowStageSelectUI() {
    // Back keeps the current station, as the panel's back button does.
    panels_.Open(stageSelectUI.get(), Backs(this, [](TitleUIManager& t) {
                     t.ButtonClickSound();
                     t.HideStageSelectUI(false);
                 }));
    // The pending choice starts at the current station, so confirming without picking another one
    // changes nothing.
    GameManager::selectingStageNumber = GameManager::currentStageNumber;
}

// Only a true argument commits the pending choice. With current 3 and selecting 5, true stores 5,
// saves and redraws the preview, while false leaves 3 in place, and the 5 is overwritten the next
// time the panel opens.
void TitleUIManager::HideStageSelectUI(bool change) {
    panels_.Close(stageSelectUI.get());
    if (!change) return;
    GameManager::currentStageNumber = GameManager::selectingStageNumber;
    GameManager::SaveGameData();
    ChangeMaps();
}

void TitleUIManager::ShowCharacterSelectionScene(bool /*hideMenuBtns*/) {
    // Applies only while the carousel is open; CloseCharacterSelectionScene must run to bring back
    // the distance that Start recorded.
    engine::QualitySettings::shadowDistance() = kCarouselShadowDistance;
    Reset();
    SetActive(header, true);
    panels_.Open(characterSelectionUI.get(),
                 Backs(this, [](TitleUIManager& t) { t.CloseCharacterSelectionScene(); }));
    for (auto* g : {&characterSelectionObject, &characterSelectionCamera}) SetActive(*g, true);
    if (GameObject* scroller = charactorScroller.get(); scroller && TitleServices::InitializeCarousel)
        TitleServices::InitializeCarousel(*scroller);
    // Cleared before RefreshAdButton reads it, so a new visit can offer the button again.
    adButtonSpent_ = false;
    RefreshAdButton();
    SetActive(titleObject, false);
    SetActive(menuButtons, false);
}

void TitleUIManager::CloseCharacterSelectionScene() {
    panels_.Close(characterSelectionUI.get());
    for (auto* g : {&characterSelectionObject, &characterSelectionCamera}) SetActive(*g, false);
    engine::QualitySettings::shadowDistance() = shadowDistance;
    // Reset hid the title when the carousel opened, so closing has to show it again along with the
    // two objects switched off there.
    SetActive(title, true);
    SetActive(titleObject, true);
    SetActive(menuButtons, true);
}

// Finds the name by comparing the front panel's pointer with each reference. A panel opened
// through the stack but absent from this list would be reported as "menu", the same as no panel at
// all.
const char* TitleUIManager::OpenPanelName() const {
    const GameObject* top = panels_.Top();
    if (!top) return "menu";
    struct Named {
        const engine::Ref<GameObject>* panel;
        const char* name;
    };
    const Named names[] = {
        {&DebugUI, "debug"},
        {&rewardUI, "reward"},
        {&loadingUI, "loading"},
        {&shareUI, "share"},
        {&stageSelectUI, "stageSelect"},
        {&accessUI, "access"},
        {&settingsUI, "settings"},
        {&infoUI, "info"},
        {&storeUI, "store"},
        {&OtherUI, "results"},
        {&characterSelectionUI, "characters"},
    };
    for (const Named& n : names)
        if (n.panel->get() == top) return n.name;
    return "menu";
}

// ---- route preview ----

void TitleUIManager::ChangeMaps() {
    const std::int32_t index = StageInfoManager::getStationMapList(GameManager::currentStageNumber);
    if (index < 0) {
        engine::Debug::LogWarning("Title preview: station " + std::to_string(GameManager::currentStageNumber) +
                                  " is not on the route");
        return;
    }
    // The two stage pieces show neighbouring map entries, so index 4 draws entries 4 and 5. When
    // the station is the last entry, ChangeMap returns at once for the second piece and leaves it
    // as it was.
    ChangeMap(_stage.get(), index);
    ChangeMap(_stage2.get(), index + 1);
}

// Redraws a reused stage piece: it first clears what the previous entry left and then shows the
// ground, station panel, landmark and masks of the new one. Child objects are found by name, and a
// missing one is skipped.
void TitleUIManager::ChangeMap(GameObject* stage, std::int32_t drawMapIndex) {
    const auto& map = StageInfoManager::Instance().stageMapList;
    // The index is the caller's, used as given: outside the map there is nothing to draw.
    if (!stage || drawMapIndex < 0 || drawMapIndex >= static_cast<std::int32_t>(map.size())) return;
    const StageMap& entry = map[static_cast<size_t>(drawMapIndex)];

    if (GameObject* gate = Child(stage, "GateCollider"); gate && TitleServices::SetGateMapIndex)
        TitleServices::SetGateMapIndex(*gate, drawMapIndex);

    for (const char* name : kGroundNames)
        if (GameObject* g = Child(stage, name)) g->SetActive(false);
    // The type's name must complete one of kGroundNames. If the stage has no such child, ground
    // stays null and the masks below are skipped with it.
    GameObject* ground = Child(stage, "Ground" + std::string(StageTypeName(entry.type)));
    if (ground) ground->SetActive(true);

    // Null for an entry that is not a station, which hides the panel here and ends the method
    // before any landmark is shown.
    const StageInfo* station = entry.isStation ? entry.stageInfo.get() : nullptr;
    if (GameObject* sp = Child(stage, "StationPanel")) {
        sp->SetActive(station != nullptr);
        if (station) {
            GameObject* panel = Child(sp, "Panel");
            // Neighbours are found by station number and not by map entry, because entries between
            // stations carry no name. At an end of the route the missing neighbour's text becomes
            // empty.
            const StageInfo* next = Station(station->num + 1);
            const StageInfo* prev = Station(station->num - 1);
            if (MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese) {
                SetText(panel, "StationName", StageInfoManager::editName(station->name));
                SetText(panel, "KanaName", station->kana + " / " + station->eng);
                SetText(panel, "NextName", next ? next->name : "");
                SetText(panel, "PrevName", prev ? prev->name : "");
            } else {
                SetText(panel, "StationName", station->eng);
                SetText(panel, "KanaName", station->eng);
                SetText(panel, "NextName", next ? next->eng : "");
                SetText(panel, "PrevName", prev ? prev->eng : "");
            }
            // Written after both language branches so that it replaces the next name they set.
            if (station->num == StageInfoManager::getLastStationNum()) SetText(panel, "NextName", "∞");
        }
    }

    GameObject* mask1 = ground ? Child(ground, "LandmarkMask1") : nullptr;
    GameObject* mask2 = ground ? Child(ground, "LandmarkMask2") : nullptr;
    // Both masks come back on first, since the rules below only ever hide them. Without this, a
    // mask hidden for Kyoto would stay hidden at the next station that uses the same ground.
    if (mask1) mask1->SetActive(true);
    if (mask2) mask2->SetActive(true);
    GameObject* landmarks = Child(stage, "Landmark");
    if (landmarks)
        for (engine::Transform* c : landmarks->transform().children()) c->gameObject().SetActive(false);
    // Stretches between stations stop here with the masks on and the landmarks off.
    if (!station) return;
    const std::string landmarkName = std::to_string(station->num) + "_" + station->eng;
    if (landmarks)
        for (engine::Transform* c : landmarks->transform().children())
            if (c->gameObject().name == landmarkName) {
                c->gameObject().SetActive(true);
                break;
            }
    for (const MaskRule& rule : kMaskRules) {
        if (rule.landmark != landmarkName) continue;
        if (mask1 && rule.hidesMask1) mask1->SetActive(false);
        if (mask2 && rule.hidesMask2) mask2->SetActive(false);
    }
}

// ---- title character ----

void TitleUIManager::SpawnCharacter() {
    CharacterManager* registry = CharacterManager::Instance();
    if (!registry) return;
    // The old copy goes before the new template is looked up. If there is no current template or
    // it cannot be built, the reference stays empty and the title shows no character.
    if (GameObject* old = registry->currentCharacterObject.get()) GameObject::DestroyImmediate(old);
    registry->currentCharacterObject.reset();
    const CharacterTemplate* tmpl = registry->CurrentTemplate();
    if (!tmpl || !engine::Engine::HasTemplate(tmpl->templateName)) return;
    GameObject* copy = nullptr;
    {
        // The copy stands still from its first frame: its runner and jump parts go before anything wakes.
        engine::BuildScope build;
        copy = GameObject::Instantiate(tmpl->templateName);
        if (!copy) return;
        if (auto* runner = copy->GetComponent<Trevik::Kelvor::LaneRunner>()) GameObject::DestroyImmediate(runner);
        if (auto* jumper = copy->GetComponent<Trevik::Kelvor::Jumper>()) GameObject::DestroyImmediate(jumper);
        if (GameObject* start = StartingPosition.get()) {
            copy->transform().SetPosition(start->transform().position());
            copy->transform().SetParent(&start->transform());
        }
    }
    registry->currentCharacterObject = copy;
}

// ---- rewards ----

RewardPopup* TitleUIManager::rewardPopup() const {
    GameObject* ui = rewardUI.get();
    return ui ? ui->GetComponent<RewardPopup>() : nullptr;
}

void TitleUIManager::GrabDailyReward() {
    DailyRewardController* daily = dailyReward.get();
    if (!daily || !daily->IsRewardDue()) return;
    // Integer division rounds the draw down to a multiple of 5: 48 becomes 45, and a draw below 5
    // becomes 0.
    const int reward = daily->DrawReward() / 5 * 5;
    ShowRewardUI(reward);
    // Moves the due time on, so another press fails the IsRewardDue check above until the new time
    // comes.
    daily->SetNextRewardTime();
}

void TitleUIManager::ShowRewardUI(std::int32_t reward) {
    // Back closes it as its close button does: not while the amount still counts up.
    panels_.Open(rewardUI.get(), Backs(this, [](TitleUIManager& t) { t.HideRewardUI(); }));
    if (RewardPopup* popup = rewardPopup()) popup->ShowReward(reward);
}

// Asks the popup to close and does not close the panel through the stack as the other Hide methods
// do, because the popup may refuse. Once it has hidden itself, the stack drops it the next time
// the front panel is asked for.
void TitleUIManager::HideRewardUI() {
    if (RewardPopup* popup = rewardPopup()) popup->Close();
}

void TitleUIManager::OnAd() {
    // Counts the press before any check, so presses that lead to no ad count towards the limit in
    // OnAdCallBack too.
    GameManager::AdDispCount += 1;
    const auto* config = RemoteConfigManager::instance();
    // With no config, or with rewarded ads switched off in it, the press is paid without an ad,
    // through the same flag and on the next Update.
    if (!config || !config->AD_RewardEnabled) {
        gettedRewardRestart = true;
        return;
    }
    const std::string& type = AdRouting::Network();
    if (type != RemoteConfigManager::AD_Type_admob && type != RemoteConfigManager::AD_Type_orvoads) return;
    if (!TitleServices::ShowRewardedAd) return;
    // The network may call back from its own thread: the flag is set on the main thread, at the start of the
    // next frame, and only while this title screen still exists.
    engine::Engine* world = &engine::Engine::Current();
    engine::Ref<TitleUIManager> self(this);
    TitleServices::ShowRewardedAd(
        type,
        [world, self] {
            // The Ref is looked at only inside the posted task, so the check that the controller
            // lives and the write to the flag happen on the thread that runs Update.
            world->Post([self] {
                if (TitleUIManager* t = self.get()) t->gettedRewardRestart = true;
            });
        },
        [] {});
}

void TitleUIManager::OnAdCallBack() {
    if (auto* wallet = CoinManager::Instance()) wallet->AddCoins(kAdCoins);
    engine::Preferences::Save();
    if (GameObject* scroller = charactorScroller.get(); scroller && TitleServices::ChangePlayBtnState)
        TitleServices::ChangePlayBtnState(*scroller);
    MyGame::SoundManager::SEPlayGetCoins();
    // With AdDispCount counted from 0, the reward for the third press finds 3 and removes the
    // button. The flag is needed as well as the hiding, or RefreshAdButton would show the button
    // again on the next frame that has an ad ready.
    if (GameManager::AdDispCount > 2) {
        adButtonSpent_ = true;
        SetActive(AdButton, false);
    }
}

// ---- switches and links ----

void TitleUIManager::ToggleSound() { MyGame::SoundManager::ToggleSound(); }
void TitleUIManager::ToggleMusic() { MyGame::SoundManager::ToggleMusic(); }

void TitleUIManager::ToggleInput() {
    GameManager::drawMode =
        GameManager::drawMode == MyGame::DrawMode::light ? MyGame::DrawMode::std : MyGame::DrawMode::light;
}

void TitleUIManager::CycleSwipeSensitivity() {
    using S = MyGame::AccessSettings::SwipeSensitivity;
    const S now = MyGame::AccessSettings::Swipe();
    // Steps Low, Normal, High and back to Low.
    MyGame::AccessSettings::SetSwipe(now == S::Low ? S::Normal : now == S::Normal ? S::High : S::Low);
}
void TitleUIManager::ToggleReduceMotion() {
    MyGame::AccessSettings::SetReduceMotion(!MyGame::AccessSettings::ReduceMotion());
}
void TitleUIManager::ToggleHighContrast() {
    MyGame::AccessSettings::SetHighContrast(!MyGame::AccessSettings::HighContrast());
}
void TitleUIManager::ToggleColorSafe() { MyGame::AccessSettings::SetColorSafe(!MyGame::AccessSettings::ColorSafe()); }
void TitleUIManager::ToggleLeftHanded() {
    MyGame::AccessSettings::SetLeftHanded(!MyGame::AccessSettings::LeftHanded());
}

void TitleUIManager::CycleLanguage() {
    using L = MyGame::AccessSettings::LanguageChoice;
    const L now = MyGame::AccessSettings::Language();
    MyGame::AccessSettings::SetLanguage(now == L::System ? L::Japanese : now == L::Japanese ? L::English : L::System);
    // Kept from before Initialize works the language out again, because only a change in the shown
    // language needs a reload. If System already resolves to Japanese, moving on to Japanese
    // returns below without loading the scene.
    const engine::SystemLanguage shown = MyGame::SettingsManager::systemLanguage;
    MyGame::SettingsManager::Initialize();
    if (MyGame::SettingsManager::systemLanguage == shown) return;
    reopenAccessUI = true;
    engine::Engine::Current().LoadScene(SceneId::kTitle);
}

void TitleUIManager::ShowPrivacyChoices() {
    if (TitleServices::OpenPrivacyChoices) TitleServices::OpenPrivacyChoices();
}

void TitleUIManager::ButtonClickSound() { MyGame::SoundManager::SEPlayOpen(); }

void TitleUIManager::RateApp() {
    switch (Links::CurrentPlatform()) {
        case Links::RuntimePlatform::Android:
            Links::Open(Links::AppStorePage());
            break;
        case Links::RuntimePlatform::IPhone:
            Links::Open(Links::AppStorePageIos());
            break;
        // Desktop has no store page to open, so the press does nothing.
        case Links::RuntimePlatform::Desktop:
            break;
    }
}

void TitleUIManager::OpenTwitterPage() { Links::Open(Links::TwitterPage()); }
void TitleUIManager::OpenFacebookPage() { Links::Open(Links::FacebookPage()); }

void TitleUIManager::ShowLeaderboardUI() {
    auto& ranking = engine::ranking::Ranking::Get();
    ranking.SendScore(1, kRankingBoard);
    ranking.ShowRanking(kRankingBoard);
}

void TitleUIManager::ShowShareUI() {
    if (ScreenshotShare::disableSharing) return;
    // The picture is requested before the share panel opens, so the panel is not yet up when
    // Capture is called.
    if (ShareUIController* share = shareUIController.get()) share->SetScreenshot(ScreenshotShare::Capture());
    panels_.Open(shareUI.get(), Backs(this, [](TitleUIManager& t) { t.HideShareUI(); }));
}

// ---- debug panel ----

void TitleUIManager::ShowDebugUI() {
    if (debugCnt >= kDebugPresses) return;  // open, or refused at its tenth press: wait for HideDebugUI
    debugCnt += 1;
    // Presses one to nine only count. The tenth consults the config, and if the panel is not
    // allowed the count stays at ten, which makes the check at the top ignore further presses.
    if (debugCnt != kDebugPresses) return;
    const auto* config = RemoteConfigManager::instance();
    if (config && config->DEBUG_PanelOn)
        panels_.Open(DebugUI.get(), Backs(this, [](TitleUIManager& t) { t.HideDebugUI(); }));
}

void TitleUIManager::HideDebugUI() {
    panels_.Close(DebugUI.get());
    // Starts the count over, so opening the panel again takes another ten presses.
    debugCnt = 0;
}

void TitleUIManager::OnDebugReset() {
    if (TitleServices::DeleteAllData) {
        TitleServices::DeleteAllData();
    } else {
        engine::Preferences::DeleteAll();
        engine::Preferences::Save();
    }
    // What the process holds was read from the store at start: left as it is, the next save would write it
    // all back. Read again from the empty store, and the title starts again as on a fresh install.
    GameManager::LoadGameData();
    MyGame::SettingsManager::Initialize();
    if (auto* wallet = CoinManager::Instance()) wallet->Reset();
    if (auto* registry = CharacterManager::Instance()) registry->SetCurrentCharacterIndex(0);
    // IsMusicOff and SetMusicOn have opposite senses, hence the negation; the sound switch below
    // works the same way. Both run after the store was emptied and the settings were read again.
    MyGame::SoundManager::SetMusicOn(!MyGame::SoundManager::IsMusicOff());
    MyGame::SoundManager::SetSoundOn(!MyGame::SoundManager::IsSoundOff());
    // Cleared before the reload, so the title comes back at its main menu and not on the access
    // page.
    reopenAccessUI = false;
    engine::Engine::Current().LoadScene(SceneId::kTitle);
}

void TitleUIManager::OnDebugCoin() {
    if (auto* wallet = CoinManager::Instance()) wallet->AddCoins(kDebugCoins);
}

void TitleUIManager::OnDebugStage() { GameManager::highStageNumber = 17; }

void TitleUIManager::OnDebugKills(GameObject* toggleObject) {
    if (GameManager::killMode == MyGame::KillMode::none) {
        GameManager::killMode = MyGame::KillMode::kill;
        ShowImageOn(toggleObject, true);
    } else {
        GameManager::killMode = MyGame::KillMode::none;
        ShowImageOn(toggleObject, false);
    }
}

void TitleUIManager::OnDebugShort(GameObject* toggleObject) {
    if (GameManager::shortMode == 1) {
        GameManager::shortMode = 0;
        ShowImageOn(toggleObject, false);
    } else {
        GameManager::shortMode = 1;
        ShowImageOn(toggleObject, true);
    }
    // Called after shortMode has its new value, whichever way it was switched.
    StageInfoManager::Instance().EditMapReal();
}

void TitleUIManager::OnUmpReset() {
    if (TitleServices::ResetConsent) TitleServices::ResetConsent();
}

void TitleUIManager::StartGame() {
    ButtonClickSound();
    // The cover opens before the load is requested. It has no back action and keeps the press, so
    // back cannot reach the quit control while the main scene is on its way.
    ShowLoadingUI();
    engine::Engine::Current().LoadScene(SceneId::kMain);
}

}  // namespace Pomral
