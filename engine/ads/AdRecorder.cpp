/*
 * Logs what it is asked to do and answers from switches set beforehand, with no network or real
 * screen behind it. A load either answers at once by its format's outcome or parks its listener
 * until FinishLoad. A show needs the loaded flag its load left, and a full-screen one fills the
 * single open slot until FinishShow empties it. Loads, shows and destroys meet through the same
 * format and unit, so callers must pass both unchanged. Counts, metadata and descriptions are
 * worked out from the log alone: clearing it empties them but leaves the ads' state as it was.
 */
#include "engine/ads/AdRecorder.h"

#include <sstream>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace engine::ads {

const char* AdCallName(AdCall call) {
    switch (call) {
        case AdCall::Initialize: return "Initialize";
        case AdCall::SetRequestConfiguration: return "SetRequestConfiguration";
        case AdCall::SetMetaData: return "SetMetaData";
        case AdCall::Load: return "Load";
        case AdCall::Show: return "Show";
        case AdCall::Destroy: return "Destroy";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new call is left out.
    return "Load";
}

AdRecorder::AdRecorder() {
    // Read once, here: a later change of the simulated behaviour reaches only recorders made after
    // it.
    switch (AdSimulation::behaviour) {
        case AdBehaviour::Ok: SetLoadOutcome(LoadOutcome::Fill); break;
        case AdBehaviour::NoFill: SetLoadOutcome(LoadOutcome::NoFill); break;
        case AdBehaviour::Offline: SetLoadOutcome(LoadOutcome::Offline); break;
    }
}

void AdRecorder::SetLoadOutcome(LoadOutcome o) {
    // A format left out of this list would count as Fill, the enum's zero value, when Load indexes
    // the map.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) loadOutcome_[f] = o;
}

void AdRecorder::Record(AdCall call, AdFormat format, std::string unit, std::string detail) {
    // The stamp is the moment of the request. FinishLoad, FinishShow and CompleteInitialization
    // add no entry of their own.
    log_.push_back({call, format, std::move(unit), std::move(detail), Time::frameCount, Time::realtimeSinceStartup});
}

AdError AdRecorder::ErrorFor(LoadOutcome o) {
    switch (o) {
        case LoadOutcome::NoFill: return {AdErrorCode::NoFill, "No fill."};
        case LoadOutcome::Offline: return {AdErrorCode::NetworkError, "Network error: the device is offline."};
        default: return {AdErrorCode::InternalError, "Internal error."};
    }
}

void AdRecorder::Initialize(const AdInit& init, std::function<void(std::optional<AdError>)> done) {
    // Initialisation has no format, so Banner only fills the field. The per-format Count and Last
    // therefore find this entry under Banner, while Describe leaves the format out.
    Record(AdCall::Initialize, AdFormat::Banner, init.appId, init.testMode ? "test" : "live");
    lastInit_ = init;
    if (holdInit_) {
        pendingInit_ = std::move(done);
        return;
    }
    initialized_ = true;
    if (done) done(std::nullopt);
}

bool AdRecorder::CompleteInitialization(std::optional<AdError> error) {
    if (!pendingInit_) return false;
    // Taken out before the call, because the callback may start another held initialisation;
    // clearing the member afterwards would wipe that one. The explicit null is needed since a
    // moved-from std::function has no guaranteed state.
    auto done = std::move(pendingInit_);
    pendingInit_ = nullptr;
    if (!error) initialized_ = true;
    done(error);
    return true;
}

void AdRecorder::SetRequestConfiguration(const RequestConfiguration& config) {
    std::ostringstream d;
    d << "childDirected=" << config.tagForChildDirectedTreatment << " underAge=" << config.tagForUnderAgeOfConsent
      << " rating=" << MaxAdContentRatingName(config.maxAdContentRating) << " sameAppKey=" << config.sameAppKeyEnabled
      << " testDevices=";
    for (size_t i = 0; i < config.testDeviceIds.size(); ++i) d << (i ? "," : "") << config.testDeviceIds[i];
    Record(AdCall::SetRequestConfiguration, AdFormat::Banner, {}, d.str());
    lastConfig_ = config;
}

void AdRecorder::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    Record(AdCall::SetMetaData, AdFormat::Banner, category + "/" + key, value);
}

void AdRecorder::Load(AdFormat format, const std::string& unit, const LoadOptions& options, LoadListener listener) {
    Record(AdCall::Load, format, unit,
           format == AdFormat::Banner ? (options.bannerSize == BannerSize::Standard ? "standard" : "adaptive") : "");
    const auto key = std::make_pair(format, unit);
    // The unit counts as not loaded until this load is answered, and a listener parked by an
    // earlier load is dropped without a call.
    loaded_[key] = false;
    pendingLoads_.erase(key);
    // Show is not told the size, so it is kept here by unit for the banner's frame.
    if (format == AdFormat::Banner) bannerSizes_[unit] = options.bannerSize;
    const LoadOutcome o = loadOutcome_[format];
    if (o == LoadOutcome::Pending) {
        pendingLoads_[key] = std::move(listener);
        return;
    }
    if (o == LoadOutcome::Fill) {
        // Set before the listener runs, so a listener that shows the ad straight away finds it
        // loaded.
        loaded_[key] = true;
        if (listener.loaded) listener.loaded();
    } else if (listener.failed) {
        listener.failed(ErrorFor(o));
    }
}

bool AdRecorder::FinishLoad(AdFormat format, const std::string& unit, std::optional<AdError> error) {
    auto it = pendingLoads_.find({format, unit});
    if (it == pendingLoads_.end()) return false;
    // The entry is removed before any callback: the listener may load the same unit again and park
    // a new listener under this key, which a later erase would take away.
    LoadListener l = std::move(it->second);
    pendingLoads_.erase(it);
    if (!error) {
        loaded_[{format, unit}] = true;
        if (l.loaded) l.loaded();
    } else if (l.failed) {
        l.failed(*error);
    }
    return true;
}

void AdRecorder::Show(AdFormat format, const std::string& unit, ShowListener listener) {
    Record(AdCall::Show, format, unit);
    const auto key = std::make_pair(format, unit);
    // The injected failure is tested first, then a missing load, then an open ad, and the reason
    // follows that order. A banner skips the last test, so it can appear while a full-screen ad is
    // open. A refused show leaves the loaded flag as it was.
    if (showFails_ || !loaded_[key] || (format != AdFormat::Banner && open_)) {
        const char* why = showFails_ ? "The ad could not be shown." : !loaded_[key] ? "No ad is loaded." : "Another ad is open.";
        if (listener.failed) listener.failed({showFails_ ? AdErrorCode::ShowFailure : AdErrorCode::NotReady, why});
        return;
    }
    if (format == AdFormat::Banner) {
        bannerVisible_ = true;
        // Copied at the show, so reloading the unit with another size changes BannerRect only
        // after the next show.
        shownBannerSize_ = bannerSizes_[unit];
        if (listener.opened) listener.opened();
        return;
    }
    loaded_[key] = false;
    if (listener.opened) listener.opened();
    // The listener is moved only after its opened callback has run. With a Pending outcome it
    // waits here for FinishShow; otherwise the ad ends within this same call.
    open_ = Open{format, unit, std::move(listener)};
    if (showOutcome_ == ShowOutcome::Complete) FinishShow(ShowCompletion::Completed);
    else if (showOutcome_ == ShowOutcome::Skip) FinishShow(ShowCompletion::Skipped);
}

bool AdRecorder::FinishShow(ShowCompletion how) {
    if (!open_) return false;
    // The slot is emptied before the callbacks, so a listener can show the next ad from closed
    // without being told that another is open.
    Open o = std::move(*open_);
    open_.reset();
    if (how == ShowCompletion::Completed && o.format == AdFormat::Rewarded && o.listener.rewarded)
        o.listener.rewarded(AdReward{});
    if (o.listener.closed) o.listener.closed(how);
    return true;
}

std::optional<AdFormat> AdRecorder::showingFormat() const {
    if (!open_) return std::nullopt;
    return open_->format;
}

void AdRecorder::Destroy(AdFormat format, const std::string& unit) {
    Record(AdCall::Destroy, format, unit);
    // An ad already open is not touched: FinishShow still ends it and calls its listener.
    loaded_[{format, unit}] = false;
    pendingLoads_.erase({format, unit});
    if (format == AdFormat::Banner) bannerVisible_ = false;
}

std::optional<Rect> AdRecorder::BannerRect() const {
    if (!bannerVisible_) return std::nullopt;
    return BannerFrame(shownBannerSize_, Screen::width);
}

bool AdRecorder::loaded(AdFormat format, const std::string& unit) const {
    auto it = loaded_.find({format, unit});
    return it != loaded_.end() && it->second;
}

size_t AdRecorder::Count(AdCall call) const {
    size_t n = 0;
    for (const auto& e : log_) n += e.call == call;
    return n;
}

size_t AdRecorder::Count(AdCall call, AdFormat format) const {
    size_t n = 0;
    for (const auto& e : log_) n += e.call == call && e.format == format;
    return n;
}

const AdLogEntry* AdRecorder::Last(AdCall call, std::optional<AdFormat> format) const {
    // Searched from the back, so the newest match wins. The pointer leads into the log's vector
    // and is good only until the next recorded call or ClearLog.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->call == call && (!format || it->format == *format)) return &*it;
    return nullptr;
}

std::vector<std::tuple<std::string, std::string, std::string>> AdRecorder::metadata() const {
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (const auto& e : log_) {
        if (e.call != AdCall::SetMetaData) continue;
        // Splits at the first slash: "a/b/c" gives category "a" and key "b/c", so a category must
        // not contain a slash.
        const auto slash = e.unit.find('/');
        rows.emplace_back(e.unit.substr(0, slash), e.unit.substr(slash + 1), e.detail);
    }
    return rows;
}

std::string AdRecorder::Describe(const AdLogEntry& e) {
    std::ostringstream o;
    // A banner load of unit "home" reads, for example, "frame 12 t=0.5 Load banner home
    // [adaptive]".
    o << "frame " << e.frame << " t=" << e.realTime << " " << AdCallName(e.call);
    if (e.call == AdCall::Load || e.call == AdCall::Show || e.call == AdCall::Destroy) o << " " << AdFormatName(e.format);
    if (!e.unit.empty()) o << " " << e.unit;
    if (!e.detail.empty()) o << " [" << e.detail << "]";
    return o.str();
}

std::string AdRecorder::Describe() const {
    std::string out;
    for (const auto& e : log_) out += Describe(e) + "\n";
    return out;
}

}  // namespace engine::ads
