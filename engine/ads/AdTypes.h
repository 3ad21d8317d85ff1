#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ads {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
const char* AdFormatName(AdFormat format);

enum class AdErrorCode { NoFill, InternalError, NetworkError, InvalidRequest, NotReady, ShowFailure, NotInitialized };
// Upper-case names, as the ad networks print them ("NO_FILL").
const char* AdErrorName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

// How a shown full-screen ad ended.
enum class ShowCompletion { Skipped = 0, Completed = 1, Unknown = 2 };
const char* ShowCompletionName(ShowCompletion c);  // "SKIPPED", "COMPLETED", "UNKNOWN"

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
const char* MaxAdContentRatingName(MaxAdContentRating r);

// The global settings of every later ad request.
struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    bool sameAppKeyEnabled = false;
    std::vector<std::string> testDeviceIds;
    // The player refused personalised ads: requests ask for ads that use no data about them.
    bool nonPersonalizedAds = false;
    bool operator==(const RequestConfiguration&) const = default;
};

enum class BannerSize { Adaptive, Standard };  // adaptive: the full width of the screen; standard: 320 x 50
enum class BannerPosition { Bottom };

// The screen's pixels (origin bottom-left, y up) a banner of `size` takes on a screen `screenWidth` wide:
// along the bottom edge, centred. Adaptive: the full width, 170/1080 of it high (about 57 points on a
// 360-point phone); standard: 320 x 50 points as a 360-point phone shows them, 8/9 of the width.
Rect BannerFrame(BannerSize size, int screenWidth);

struct AdInit {
    std::string network;  // "admob", "orvoads": the desktop shows it on its test ads
    std::string appId;    // the game's identifier at the network, where it takes one
    bool testMode = false;
};

struct LoadOptions {
    BannerSize bannerSize = BannerSize::Adaptive;
    BannerPosition bannerPosition = BannerPosition::Bottom;
};

// What a load tells. One of the two runs, once, unless the ad is loaded again or destroyed first.
struct LoadListener {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed;
};

// What a show tells, in order: opened (the ad is on screen), clicked, rewarded (a rewarded ad ran to its
// end), closed; or failed alone when it could not be shown. A banner only opens (or fails).
struct ShowListener {
    std::function<void()> opened;
    std::function<void()> clicked;
    std::function<void(const AdReward&)> rewarded;
    std::function<void(ShowCompletion)> closed;
    std::function<void(const AdError&)> failed;
};

// How the simulated ad networks (headless and desktop) behave for the whole process: `--ads`.
enum class AdBehaviour { Ok, NoFill, Offline };
struct AdSimulation {
    static AdBehaviour behaviour;
};
const char* AdBehaviourName(AdBehaviour b);
std::optional<AdBehaviour> AdBehaviourFromName(const std::string& name);

}  // namespace engine::ads
