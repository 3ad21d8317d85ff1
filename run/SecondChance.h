#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/Singleton.h"

namespace Trevik::Kelvor {

// "Continue?" between the last life and the game-over screen: the run goes on for a rewarded ad or for
// coins, at most kMaxContinues times a run. The progress was saved before the offer comes up, so a process
// killed while it shows loses nothing; a continue that is paid for once goes on once.
//
// One per main scene, on the HUD. Its panel (the offer with its buttons and countdown) is built by the
// scene; without one the offer never shows and the run ends as it always did.
class SecondChance : public engine::Component,
                     public engine::SingleInstance<SecondChance>,
                     public engine::EventListener<engine::ApplicationWillEnterBackground> {
public:
    static constexpr int kMaxContinues = 2;
    // What the n-th continue of a run costs in coins (the first is index 0).
    static constexpr std::int32_t kPrices[kMaxContinues] = {150, 300};
    static constexpr float kOfferSeconds = 6;
    // Obstacles this far ahead of the runner (world units) are cleared when the run goes on.
    static constexpr float kClearAhead = 90;
    static constexpr float kGraceSeconds = 3;
    static constexpr float kSafeSpeed = 0.5f;

    enum class Pay { Ad, Coins };

    // Asks the started network for a rewarded ad: `rewarded` when watched to the end, `closed` when it goes
    // (possibly both, in either order, possibly from the ad service's callback). Pointed at the ad
    // controllers by the program; while empty, no ad is offered.
    static std::function<void(std::function<void()> rewarded, std::function<void()> closed)> ShowRewardedAd;
    static std::function<bool()> AdReady;
    // False holds every offer back (the title's demo run spends nothing).
    static std::function<bool()> OfferAllowed;

    // Since the process started, for the report.
    struct Tally {
        static int& offered;
        static int& byAd;
        static int& byCoins;
    };

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> adButton;
    engine::Ref<engine::GameObject> coinsButton;
    // Shows the seconds left.
    engine::Ref<engine::GameObject> countdownText;
    engine::Ref<engine::GameObject> priceText;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Gone to the background with the offer up: the countdown stands until the player is back and touches.
    void OnEvent(const engine::ApplicationWillEnterBackground&) override;

    // The last life has gone and the progress is saved: puts up the offer and returns true, or returns
    // false when there is none to make (switched off by the remote settings, used up, nothing to pay with) and the game-over
    // screen should follow.
    bool Offer();
    void TakeWithAd();
    void TakeWithCoins();
    // "No thanks", a tap beside the buttons, or the countdown running out.
    void Decline();

    // The run's points join the score history once a run: the end after a continue raises the entry the
    // first end made, where a second entry would count one run twice.
    void SaveRunScore(double points);
    // The points start again from 0 (a new run, the stretch after a station): its end is a new entry.
    void ForgetRunEntry() { runEntry_ = 0; }
    // This run's score beat the high score it started with (saved already).
    bool newRecord() const { return newRecord_; }

    bool offerUp() const { return offerUp_; }
    bool adShowing() const { return adShowing_; }
    int taken() const { return taken_; }
    float secondsLeft() const { return secondsLeft_; }
    std::int32_t price() const { return taken_ < kMaxContinues ? kPrices[taken_] : 0; }

    static void ResetClassState();

private:
    bool CanPayWithCoins() const;
    bool CanPayWithAd() const;
    void GoOn(Pay how);
    void Close();
    void RefreshPanel();

    bool offerUp_ = false;
    bool adShowing_ = false;
    bool away_ = false;
    int taken_ = 0;
    float secondsLeft_ = 0;
    int shownSeconds_ = -1;
    // The score history entry of this run, 0 before its first end.
    std::int32_t runEntry_ = 0;
    std::int32_t recordBefore_ = 0;
    bool newRecord_ = false;
};

}  // namespace Trevik::Kelvor
