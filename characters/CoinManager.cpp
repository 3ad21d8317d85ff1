#include "characters/CoinManager.h"

#include <charconv>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"
#include "state/MyCrptPlayerPrefs.h"
#include "widgets/RewardPopup.h"

namespace Pomral {

namespace {
// The reward popups below credit the live wallet.
const bool rewardsWired = (RewardPopup::creditCoins = [](std::int32_t amount) {
    if (auto* wallet = CoinManager::Instance()) wallet->AddCoins(amount);
}, true);
std::string Format(std::int32_t v) { return std::to_string(v); }

// The sum wrapped to 32 bits: adding past the limit of a signed 32-bit int directly is undefined.
std::int32_t WrappedSum(std::int32_t value, std::int64_t amount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value) + amount));
}

// The whole number a widget shows; a text that is not one (a placeholder from the scene) counts from 0.
std::int32_t Shown(const std::string& text) {
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return 0;
    return v;
}
}  // namespace

engine::Signal<std::int32_t>& CoinManager::CoinsUpdated() {
    static engine::Signal<std::int32_t> signal = [] {
        engine::Signal<std::int32_t> s;
        s.Add([](std::int32_t) {});  // never empty
        return s;
    }();
    return signal;
}
namespace {
const bool registered = engine::ProcessState::Register("CoinManager", [] {
    CoinManager::CoinsUpdated().Clear();
    CoinManager::CoinsUpdated().Add([](std::int32_t) {});  // never empty, as at start
});
}

CoinManager::CoinManager()
    : Coins(HasInstance() ? own_.coins : MyGame::Progress::current.wallet.coins),
      stageCoins(HasInstance() ? own_.stageCoins : MyGame::Progress::current.wallet.stageCoins) {}

void CoinManager::Awake() {
    if (CoinManager* live = Instance(); live && live != this) {
        // The live wallet shows both numbers on this scene's widgets from now on: the widgets it had belong to
        // the scene just unloaded and would never show a change again.
        live->coinTextArray = coinTextArray;
        live->stageCoinTextArray = stageCoinTextArray;
        engine::GameObject::DestroyImmediate(&gameObject());
        return;
    }
    ClaimInstance(this, true);
}

void CoinManager::Start() { Reset(); }

void CoinManager::ChangeCoins(std::int64_t amount) {
    Coins = WrappedSum(Coins, amount);
    totalChange_ = {totalChange_.count + 1, amount};
    MyCrptPlayerPrefs::SetInt(PPK_COINS, Coins);
    if (amount > 1)
        DisplayCoinsAnime();
    else
        DisplayCoins();
    CoinsUpdated().Raise(Coins);
}

void CoinManager::AddStageCoins(std::int32_t amount) {
    stageCoins = WrappedSum(stageCoins, amount);
    runChange_ = {runChange_.count + 1, amount};
    if (amount > 1)
        DisplayStageCoinsAnime();
    else
        DisplayStageCoins();
}

void CoinManager::ResetStageCoin() {
    stageCoins = 0;
    DisplayCoins();
}

// A count-up still running on the widget gives way: it would end on the figure it was started for.
void CoinManager::Write(std::vector<engine::Ref<engine::ui::TextBase>>& widgets, std::int32_t value) {
    for (auto& w : widgets)
        if (engine::ui::TextBase* t = w.get(); t && t->enabled()) {
            engine::KillTweensOf(t);
            t->SetText(Format(value));
        }
}

void CoinManager::CountUp(std::vector<engine::Ref<engine::ui::TextBase>>& widgets, std::int32_t value) {
    for (auto& w : widgets) {
        engine::ui::TextBase* t = w.get();
        if (!t || !t->enabled()) continue;
        std::string target = Format(value);
        if (t->text != target) {
            // The widget is reached only while it lives: the tween's target check guards every call.
            engine::TweenIntInPlace(Shown(t->text), value, [t](int v) { t->SetText(Format(v)); }, kCountUpSeconds)
                .SetTarget(t);
        }
        t->SetText(std::move(target));
    }
}

void CoinManager::DisplayCoins() {
    Write(coinTextArray, Coins);
    Write(stageCoinTextArray, stageCoins);
}

void CoinManager::DisplayStageCoins() { Write(stageCoinTextArray, stageCoins); }
void CoinManager::DisplayCoinsAnime() { CountUp(coinTextArray, Coins); }
void CoinManager::DisplayStageCoinsAnime() { CountUp(stageCoinTextArray, stageCoins); }

void CoinManager::PrepareSave() {
    CoinsUpdated();
    if (!engine::Preferences::HasKey(PPK_COINS)) MyCrptPlayerPrefs::SetInt(PPK_COINS, Coins);
}

void CoinManager::Reset() {
    Coins = MyCrptPlayerPrefs::GetInt(PPK_COINS);
    DisplayCoins();
}

}  // namespace Pomral
