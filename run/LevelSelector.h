#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// The button handlers of the end screens and menus: go to a level, go home (one time in "AD_InterRate"
// through an interstitial), restart, resume, reset the framework's high score.
class LevelSelector : public engine::Component {
public:
    // The scene GoToLevel loads.
    std::string LevelName;

    // Shows an interstitial of the network `adType` ("admob" or "orvoads") and calls `onClosed` once it has
    // closed, or at once when none can be shown. Pointed at the ad controllers when they are set up; while
    // it is empty no ad can be shown and home comes at once.
    using InterstitialShower = std::function<void(std::string_view adType, std::function<void()> onClosed)>;
    static InterstitialShower ShowInterstitial;
    static void ResetClassState();

    void GoToLevel();
    void GoToHome();
    void RestartLevel();
    void Resume();
    void ResetScore();
    void DisplayRanking() {}
    void StartLevelCaller();

    // The framework's own high-score record, which nothing else in the game reads.
    static constexpr const char* kHighScoreKey = "highscore";
};

}  // namespace Trevik::Kelvor
