#include "run/LevelSelector.h"

#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "run/GameEvent.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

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

void GoHomeNow() { GotoLevel("TitleScene"); }
}  // namespace

void LevelSelector::ResetClassState() { ShowInterstitial = nullptr; }

void LevelSelector::GoToLevel() {
    MyGame::SoundManager::SEPlayOpen();
    GotoLevel(LevelName);
}

void LevelSelector::GoToHome() {
    MyGame::SoundManager::SEPlayOpen();
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    const int rate = config ? config->AD_InterRate : 1;
    const bool interstitials = config && config->AD_InterEnabled;
    const bool draw = engine::Random::Range(0, rate) == 0;
    const std::string adType = config ? config->AD_Type : std::string{};
    // A network other than the two (a fetched setting without "AD_Type" reads as empty) has no interstitial
    // to show: home at once, or the button would do nothing for that press.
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
    engine::Engine::Current().LoadScene("MainScene");
}

}  // namespace Trevik::Kelvor
