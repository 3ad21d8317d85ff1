#pragma once
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

// The platform side of advertising. Callbacks may come from any thread and at any time after the call,
// even inside it: AdService hands them to the main thread and drops those of a replaced or destroyed ad.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual std::string_view name() const = 0;

    virtual void Initialize(const AdInit& init, std::function<void(std::optional<AdError>)> done) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;

    // Loads the ad of `unit` (an ad unit or placement); a new load of the same format and unit replaces
    // the one before it.
    virtual void Load(AdFormat format, const std::string& unit, const LoadOptions& options, LoadListener listener) = 0;
    // Shows the loaded ad of `unit`; a full-screen ad is used up by its show, a banner stays.
    virtual void Show(AdFormat format, const std::string& unit, ShowListener listener) = 0;
    // Forgets the ad of `unit` (a banner leaves the screen).
    virtual void Destroy(AdFormat format, const std::string& unit) = 0;
    // The screen's pixels (origin bottom-left, y up) the banner covers now, as it stands on the screen as it
    // is now; none while no banner is on screen.
    virtual std::optional<Rect> BannerRect() const { return std::nullopt; }
};

}  // namespace engine::ads
