#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ads/AdBackend.h"

namespace engine::ads {

enum class AdCall { Initialize, SetRequestConfiguration, SetMetaData, Load, Show, Destroy };
const char* AdCallName(AdCall call);

// One thing the platform was asked to do.
struct AdLogEntry {
    AdCall call = AdCall::Load;
    AdFormat format = AdFormat::Banner;
    std::string unit;    // ad unit or placement; for SetMetaData "category/key"
    std::string detail;  // metadata value, test mode, banner size
    int64_t frame = 0;
    double realTime = 0;
};

// The headless ad backend: records every request and answers it as told, so tests can inject no fill,
// load errors, an offline network and failing shows, and decide how a shown ad ends. It answers inside
// the call; the service delivers the answer on the next frame.
class AdRecorder : public AdBackend {
public:
    enum class LoadOutcome { Fill, NoFill, LoadError, Offline, Pending };
    // How a shown full-screen ad ends: watched to its end, closed early, or left open until FinishShow.
    enum class ShowOutcome { Complete, Skip, Pending };

    // Starts from the process's simulated behaviour (`--ads`).
    AdRecorder();

    std::string_view name() const override { return "recorder"; }
    void Initialize(const AdInit& init, std::function<void(std::optional<AdError>)> done) override;
    void SetRequestConfiguration(const RequestConfiguration& config) override;
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
    void Load(AdFormat format, const std::string& unit, const LoadOptions& options, LoadListener listener) override;
    void Show(AdFormat format, const std::string& unit, ShowListener listener) override;
    void Destroy(AdFormat format, const std::string& unit) override;
    // A phone's banner of the size it was loaded with, on the screen as it is now.
    std::optional<Rect> BannerRect() const override;

    // Failure injection.
    void SetLoadOutcome(LoadOutcome o);  // every format
    void SetLoadOutcome(AdFormat format, LoadOutcome o) { loadOutcome_[format] = o; }
    void SetShowFailure(bool fails) { showFails_ = fails; }
    void SetShowOutcome(ShowOutcome o) { showOutcome_ = o; }
    // Initialisation answers at once unless held; a held one waits for CompleteInitialization.
    void HoldInitialization(bool hold) { holdInit_ = hold; }
    bool CompleteInitialization(std::optional<AdError> error = std::nullopt);

    // Answers a Pending load of `unit` (the newest of that format and unit). False when none waits.
    bool FinishLoad(AdFormat format, const std::string& unit, std::optional<AdError> error = std::nullopt);
    // Ends the ad that is open (Pending shows): Completed pays a rewarded ad first. False when none is open.
    bool FinishShow(ShowCompletion how);
    bool showing() const { return open_.has_value(); }
    std::optional<AdFormat> showingFormat() const;

    // The record.
    const std::vector<AdLogEntry>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    size_t Count(AdCall call) const;
    size_t Count(AdCall call, AdFormat format) const;
    const AdLogEntry* Last(AdCall call, std::optional<AdFormat> format = std::nullopt) const;
    // Metadata rows in the order written: category, key, value.
    std::vector<std::tuple<std::string, std::string, std::string>> metadata() const;
    const std::optional<RequestConfiguration>& lastRequestConfiguration() const { return lastConfig_; }
    const std::optional<AdInit>& lastInit() const { return lastInit_; }
    bool initialized() const { return initialized_; }
    bool loaded(AdFormat format, const std::string& unit) const;
    bool bannerVisible() const { return bannerVisible_; }

    static std::string Describe(const AdLogEntry& e);
    std::string Describe() const;

private:
    void Record(AdCall call, AdFormat format, std::string unit, std::string detail = {});
    static AdError ErrorFor(LoadOutcome o);

    std::vector<AdLogEntry> log_;
    std::map<AdFormat, LoadOutcome> loadOutcome_;
    bool showFails_ = false;
    ShowOutcome showOutcome_ = ShowOutcome::Complete;
    bool holdInit_ = false;
    std::function<void(std::optional<AdError>)> pendingInit_;
    bool initialized_ = false;
    std::map<std::pair<AdFormat, std::string>, LoadListener> pendingLoads_;
    std::map<std::pair<AdFormat, std::string>, bool> loaded_;
    struct Open {
        AdFormat format;
        std::string unit;
        ShowListener listener;
    };
    std::optional<Open> open_;
    bool bannerVisible_ = false;
    std::map<std::string, BannerSize> bannerSizes_;  // as each banner unit was loaded
    BannerSize shownBannerSize_ = BannerSize::Adaptive;
    std::optional<RequestConfiguration> lastConfig_;
    std::optional<AdInit> lastInit_;
};

}  // namespace engine::ads
