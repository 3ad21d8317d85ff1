#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Trevik::Kelvor {

// "+123": built by appending, since GCC 12 at -O3 reports a false overlap in "+" + std::to_string(n).
inline std::string PlusNumber(long long n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

// The two doors of the end screens to the rest of the game: the reward popup and the rewarded ads.

// Credits `amount` coins to the wallet, once, and shows them on the HUD's reward popup (`rewardUI`).
void ShowReward(int amount);

// Shows a rewarded ad of the network `adType` ("admob" or "orvoads"); `onReward` runs when it was watched to
// the end, possibly from the ad service's callback. Pointed at the ad controllers by the program; while it is
// empty no ad is ready and nothing happens.
using RewardedAdShower = std::function<void(std::string_view adType, std::function<void()> onReward)>;
extern RewardedAdShower ShowRewardedAd;
void RequestRewardedAd(std::string_view adType, std::function<void()> onReward);

// What the end of this run paid, for the bot report: the bonus last counted up (-1 before any) and
// whether the welcome reward was credited. Kept with the progress.
struct EndScreenTally {
    static int& bonus;
    static bool& firstBonus;
};

}  // namespace Trevik::Kelvor
