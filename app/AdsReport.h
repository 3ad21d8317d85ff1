#pragma once
#include "engine/core/Json.h"

namespace app {

// The report's ad figures: remoteOrigin (0 default, 1 cached, 2 remote), adType, adNetworkStarted
// ("admob", "orvoads" or null), consent (the stored consent status, 0 to 3), consentChoice ("none",
// "personalized", "nonPersonalized") and ads (banner shown, interstitials shown, rewarded ads completed,
// whether requests ask for non-personalised ads, whether a rewarded ad of the started network is ready).
void AddAdFigures(engine::Json& report);

}  // namespace app
