#include "run/SecondChance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/TextBase.h"
#include "state/ScoreHistory.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/LaneRunner.h"
#include "player/PlayableCharacter.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "state/GameManager.h"
#include "state/Progress.h"

namespace Trevik::Kelvor {

std::function<void(std::function<void()>, std::function<void()>)> SecondChance::ShowRewardedAd;
std::function<bool()> SecondChance::AdReady;
std::function<bool()> SecondChance::OfferAllowed;
int& SecondChance::Tally::offered = MyGame::Progress::current.tallies.secondChanceOffered;
int& SecondChance::Tally::byAd = MyGame::Progress::current.tallies.secondChanceByAd;
int& SecondChance::Tally::byCoins = MyGame::Progress::current.tallies.secondChanceByCoins;

namespace {
const bool registered = engine::ProcessState::Register("SecondChance", &SecondChance::ResetClassState);

void SetLabel(engine::GameObject* g, std::string_view text) {
    if (!g) return;
    if (auto* t = g->GetComponent<engine::ui::TextBase>()) t->SetText(text);
}
}  // namespace

void SecondChance::ResetClassState() {
    ShowRewardedAd = nullptr;
    AdReady = nullptr;
    OfferAllowed = nullptr;
}

void SecondChance::Awake() {
    ClaimInstance(this, false);
    engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(this);
}

void SecondChance::OnDestroy() {
    engine::EventBus<engine::ApplicationWillEnterBackground>::Unsubscribe(this);
    ReleaseInstance(this);
}

void SecondChance::OnEvent(const engine::ApplicationWillEnterBackground&) {
    if (offerUp_) away_ = true;
}

bool SecondChance::CanPayWithCoins() const {
    const auto* wallet = Pomral::CoinManager::Instance();
    return wallet && taken_ < kMaxContinues && wallet->Coins >= price();
}

bool SecondChance::CanPayWithAd() const { return ShowRewardedAd && AdReady && AdReady(); }

bool SecondChance::Offer() {
    if (offerUp_) return true;
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    if ((config && !config->RUN_ContinueOn) || !panel || taken_ >= kMaxContinues) return false;
    if (OfferAllowed && !OfferAllowed()) return false;
    if (!CanPayWithCoins() && !CanPayWithAd()) return false;
    offerUp_ = true;
    adShowing_ = false;
    secondsLeft_ = kOfferSeconds;
    shownSeconds_ = -1;
    Tally::offered += 1;
    panel->SetActive(true);
    RefreshPanel();
    return true;
}

void SecondChance::RefreshPanel() {
    if (!panel) return;
    // The ad goes out of reach while it is being watched (or when none is loaded), the coins when the
    // wallet is short: the buttons follow every frame.
    if (adButton) {
        const bool show = !adShowing_ && CanPayWithAd();
        if (adButton->activeSelf() != show) adButton->SetActive(show);
    }
    if (coinsButton) {
        const bool show = CanPayWithCoins();
        if (coinsButton->activeSelf() != show) coinsButton->SetActive(show);
    }
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft_)));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%d", seconds);
        SetLabel(countdownText.get(), digits);
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(price()));
        SetLabel(priceText.get(), digits);
    }
}

void SecondChance::Update() {
    if (!offerUp_) return;
    // The countdown is the player's time to decide: it stands while the game is paused or an ad plays.
    const GameManager* gm = GameManager::Instance();
    const bool paused = gm && gm->Status == GameStatus::Paused;
    // A run does not pause under the offer, so the app going away is told by its own event; the player's
    // first touch or key on coming back starts the seconds again.
    if (away_ && (engine::Input::touchCount() > 0 || engine::Input::GetMouseButtonDown(0) || engine::Input::anyKeyDown()))
        away_ = false;
    if (!paused && !adShowing_ && !away_) secondsLeft_ -= engine::Time::unscaledDeltaTime;
    if (secondsLeft_ <= 0) {
        Decline();
        return;
    }
    RefreshPanel();
}

void SecondChance::TakeWithCoins() {
    if (!offerUp_ || adShowing_ || !CanPayWithCoins()) return;
    auto* wallet = Pomral::CoinManager::Instance();
    // The wallet saves the new total at once: the price is paid before the run goes on.
    wallet->RemoveCoins(price());
    engine::Preferences::Save();
    Tally::byCoins += 1;
    GoOn(Pay::Coins);
}

void SecondChance::TakeWithAd() {
    if (!offerUp_ || adShowing_ || !CanPayWithAd()) return;
    adShowing_ = true;
    RefreshPanel();
    engine::Ref<SecondChance> self(this);
    // One watched ad is one continue: a reward reported twice, or after the offer has gone, pays nothing.
    // A close without a reward gives the offer back with its seconds left (some networks report the
    // reward after the close).
    ShowRewardedAd(
        [self] {
            if (!self || !self->offerUp_) return;
            Tally::byAd += 1;
            self->GoOn(Pay::Ad);
        },
        [self] {
            if (self) self->adShowing_ = false;
        });
}

void SecondChance::Decline() {
    if (!offerUp_) return;
    Close();
    if (LevelManager* lm = LevelManager::Instance()) lm->ShowGameOver();
}

void SecondChance::Close() {
    offerUp_ = false;
    away_ = false;
    adShowing_ = false;
    if (panel) panel->SetActive(false);
}

void SecondChance::GoOn(Pay) {
    Close();
    taken_ += 1;
    LevelManager* lm = LevelManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!lm || !gm) return;
    PlayableCharacter* pc = lm->CurrentPlayableCharacters.empty() ? nullptr : lm->CurrentPlayableCharacters.front().get();
    // The stretch just ahead is cleared: going on into the obstacle that ended the run would end it again.
    if (pc) {
        const float x = pc->transform().position().x;
        for (KillsPlayerOnTouch* k : engine::GameObject::FindObjectsOfType<KillsPlayerOnTouch>()) {
            const float ox = k->transform().position().x;
            if (ox > x - 3 && ox < x + kClearAhead) k->gameObject().SetActive(false);
        }
        if (auto* lane = pc->gameObject().GetComponent<LaneRunner>()) lane->StartSequence(lane->DamagedBlink(kGraceSeconds));
    }
    // Obstacles let the runner through while the time since the last lost life is below their grace.
    lm->RespawnTime = KillsPlayerOnTouch::kGraceSeconds - kGraceSeconds;
    lm->Speed = kSafeSpeed;
    gm->SetLives(1);
    MyGame::SoundManager::SEPlayTrainBell_wait();
    lm->LevelStart();
}

void SecondChance::SaveRunScore(double points) {
    if (runEntry_ != 0 && MyGame::ScoreHistory::RaiseRunScore(runEntry_, points)) {
        newRecord_ = MyGame::GameManager::high_score > recordBefore_;
        return;
    }
    recordBefore_ = MyGame::GameManager::high_score;
    MyGame::ScoreHistory::AddRunScore(points);
    newRecord_ = MyGame::GameManager::high_score > recordBefore_;
    runEntry_ = 0;
    for (const MyGame::ScoreList& e : MyGame::GameManager::scoreLists) runEntry_ = std::max(runEntry_, e.no);
}

}  // namespace Trevik::Kelvor
