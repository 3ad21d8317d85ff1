#pragma once
#include <functional>
#include <string>
#include <string_view>

// Where the game's ad requests go. The network is chosen once per process, when the remote settings start
// it (RemoteConfigManager::adNetworkStarted); a remote answer that arrives later may change AD_Type, but
// only the started network has ever been initialised and loaded anything, so every request goes there.
struct AdRouting {
    // The started network ("admob", "orvoads"), empty before the start or when none was started.
    static const std::string& Network();
    // A rewarded ad of the started network is loaded and rewarded ads are on: an ad button can show one now.
    static bool RewardedReady();
    // A rewarded ad or an interstitial of `network`; false when that network has no controller to ask (the
    // callbacks are then not kept).
    static bool ShowRewarded(std::string_view network, std::function<void()> onRewarded,
                             std::function<void()> onClosed);
    static bool ShowInterstitial(std::string_view network, std::function<void()> closed);
    // Points the run's, the end screens', the title's and the carousel's ad requests and the consent doors
    // at the ad controllers. It sees every one of those features, so it is defined with the scenes, above them
    // all (scenes/AdConnect.cpp); the program calls it once at start-up.
    static void Connect();
};
