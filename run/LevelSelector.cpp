#include "run/LevelSelector.h"

#include "ads/AdRouting.h"
#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "runstate/GameEvent.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "state/SceneIds.h"

namespace Trevik::Kelvor {

LevelSelector::InterstitialShower LevelSelector::ShowInterstitial;

namespace {
const bool registered = engine::ProcessState::Register("LevelSelector", &LevelSelector::ResetClassState);

void GotoLevel(const std::string& name) {
    if (LevelManager* level = LevelManager::Instance())
        level->GotoLevel(name);
    else
        engine::Engine::Current().LoadScene(name);
}

void GoHomeNow() { GotoLevel(SceneId::kTitle); }
}  // namespace

void LevelSelector::ResetClassState() { ShowInterstitial = nullptr; }

void LevelSelector::GoToLevel() {
    MyGame::SoundManager::SEPlayOpen();
    GotoLevel(LevelName);
}

void LevelSelector::GoToHome() {
    MyGame::SoundManager::SEPlayOpen();
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    // A missing or non-positive rate means no interstitial: a range of 0 would draw 0 on every press.
    const int rate = config ? config->AD_InterRate : 0;
    const bool interstitials = config && config->AD_InterEnabled && rate > 0;
    const bool draw = interstitials && engine::Random::Range(0, rate) == 0;
    // The network started for this launch, whatever a later answer says AD_Type is: only that one has an
    // interstitial loaded. None started (or another name) has nothing to show: home at once.
    const std::string& adType = AdRouting::Network();
    const bool knownNetwork = adType == RemoteConfigManager::AD_Type_admob || adType == RemoteConfigManager::AD_Type_orvoads;
    if (draw && interstitials && knownNetwork && ShowInterstitial) {
        // The ad closes outside the frame and maybe after the scene has gone: the closing action only asks the
        // run controller that is live then.
        ShowInterstitial(adType, [] { GoHomeNow(); });
        return;
    }
    GoHomeNow();
}

void LevelSelector::RestartLevel() {
    MyGame::SoundManager::SEPlayOpen();
    GotoLevel(engine::Engine::Current().activeSceneName());
}

void LevelSelector::Resume() {
    if (GameManager* gm = GameManager::Instance()) gm->UnPause();
}

void LevelSelector::ResetScore() {
    engine::Preferences::DeleteKey(kHighScoreKey);
    GameEvent::Trigger("HighScoreReset");
}

void LevelSelector::StartLevelCaller() {
    MyGame::SoundManager::SEPlayOpen();
    engine::Engine::Current().LoadScene(SceneId::kMain);
}

}  // namespace Trevik::Kelvor
