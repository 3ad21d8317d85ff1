#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Singleton.h"
#include "state/Progress.h"

namespace engine::ui {
class TextBase;
}

namespace Pomral {

// The coin wallet: the saved total and the run's coins. A view reads the figures (the HUD's counters poll
// them); widgets handed to the wallet are written by it, and a gain of two or more counts them up. One live
// wallet survives scene loads; a later scene's wallet hands its widgets over and goes.
class CoinManager : public engine::Component, public engine::SingleInstance<CoinManager> {
public:
    static constexpr const char* PPK_COINS = "COINS";
    static constexpr float kCountUpSeconds = 0.7f;

    CoinManager();

    // The figures live in the progress value. A wallet made while another one lives is about to go: it
    // keeps figures of its own, which no one reads.
    std::int32_t& Coins;
    std::int32_t& stageCoins;
    std::vector<engine::Ref<engine::ui::TextBase>> coinTextArray;
    std::vector<engine::Ref<engine::ui::TextBase>> stageCoinTextArray;

    // The last gain or loss of a figure through AddCoins / AddStageCoins, for a view that reads the figures:
    // it counts up a change of two or more, as the wallet does its own widgets. A load or a reset is no gain.
    struct Change {
        std::uint32_t count = 0;
        std::int64_t amount = 0;
    };
    const Change& totalChange() const { return totalChange_; }
    const Change& runChange() const { return runChange_; }

    // Raised with the new total after every change of the total.
    static engine::Signal<std::int32_t>& CoinsUpdated();

    void Awake() override;
    void Start() override;
    void OnDestroy() override { ReleaseInstance(this); }

    // Sums are taken in 64 bits and wrapped to the 32-bit total, as the total's plain 32-bit arithmetic would.
    void AddCoins(std::int32_t amount) { ChangeCoins(amount); }
    void RemoveCoins(std::int32_t amount) { ChangeCoins(-static_cast<std::int64_t>(amount)); }
    void AddStageCoins(std::int32_t amount);
    void ResetStageCoin();
    void DisplayCoins();
    void DisplayStageCoins();
    void DisplayCoinsAnime();
    void DisplayStageCoinsAnime();
    void Reset();
    // Readies what a coin's save needs, before play: the stored total's entry (a new player has none; a
    // missing one reads as 0, as the total written here does) and the notification's listener list.
    void PrepareSave();

private:
    void ChangeCoins(std::int64_t amount);
    MyGame::Progress::Wallet own_;
    Change totalChange_, runChange_;
    static void Write(std::vector<engine::Ref<engine::ui::TextBase>>& widgets, std::int32_t value);
    static void CountUp(std::vector<engine::Ref<engine::ui::TextBase>>& widgets, std::int32_t value);
};

}  // namespace Pomral
