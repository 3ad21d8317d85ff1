/*
 * Passes ad requests straight to a replaceable backend and brings its answers back as tasks posted
 * to the engine. Each format and unit has a slot with a loaded flag and a generation number. Load,
 * Destroy and a change of backend raise that number, and a load's answer counts only if it still
 * carries the current one. Answers to a show carry no number and are delivered for as long as the
 * service lives. A shared token, cleared on destruction, keeps queued tasks from reaching a
 * service that is gone.
 */
#include "engine/ads/AdService.h"

#include <algorithm>

#include "engine/ads/AdRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace engine::ads {

AdBehaviour AdSimulation::behaviour = AdBehaviour::Ok;

namespace {
// The constant exists so that the registration runs during static initialisation; the registered
// function puts the behaviour back to its starting value.
const bool registered = ProcessState::Register("AdSimulation", [] { AdSimulation::behaviour = AdBehaviour::Ok; });
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

const char* AdErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill: return "NO_FILL";
        case AdErrorCode::InternalError: return "INTERNAL_ERROR";
        case AdErrorCode::NetworkError: return "NETWORK_ERROR";
        case AdErrorCode::InvalidRequest: return "INVALID_REQUEST";
        case AdErrorCode::NotReady: return "NOT_READY";
        case AdErrorCode::ShowFailure: return "SHOW_FAILURE";
        case AdErrorCode::NotInitialized: return "NOT_INITIALIZED";
    }
    return "INTERNAL_ERROR";
}

const char* ShowCompletionName(ShowCompletion c) {
    switch (c) {
        case ShowCompletion::Skipped: return "SKIPPED";
        case ShowCompletion::Completed: return "COMPLETED";
        case ShowCompletion::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

const char* MaxAdContentRatingName(MaxAdContentRating r) {
    switch (r) {
        case MaxAdContentRating::Unspecified: return "";
        case MaxAdContentRating::G: return "G";
        case MaxAdContentRating::PG: return "PG";
        case MaxAdContentRating::T: return "T";
        case MaxAdContentRating::MA: return "MA";
    }
    return "";
}

const char* AdBehaviourName(AdBehaviour b) {
    switch (b) {
        case AdBehaviour::Ok: return "ok";
        case AdBehaviour::NoFill: return "nofill";
        case AdBehaviour::Offline: return "offline";
    }
    return "ok";
}

// The inverse of AdBehaviourName. The match is exact and case-sensitive, and any other text gives
// no value, leaving the choice of a fallback to the caller.
std::optional<AdBehaviour> AdBehaviourFromName(const std::string& name) {
    if (name == "ok") return AdBehaviour::Ok;
    if (name == "nofill") return AdBehaviour::NoFill;
    if (name == "offline") return AdBehaviour::Offline;
    return std::nullopt;
}

Rect BannerFrame(BannerSize size, int screenWidth) {
    const float w = static_cast<float>(std::max(screenWidth, 0));
    const bool standard = size == BannerSize::Standard;
    // Both sizes scale with the screen's width alone. At 1080 pixels a standard banner is 960 by
    // 150 and starts at x = 60, while the other is 1080 by 170 from x = 0; at 540 the standard one
    // is 480 by 75 from x = 30. A negative width gives an empty frame.
    const float width = standard ? w * 960 / 1080 : w;
    const float height = w * (standard ? 150.0f : 170.0f) / 1080;
    return {(w - width) / 2, 0, width, height};
}

AdService& AdService::Get() { return Engine::Current().Service<AdService>(); }

// The service starts on a recorder, and SetBackend puts one in for null, so backend_ can be used
// without a null check.
AdService::AdService() : engine_(&Engine::Current()), backend_(std::make_shared<AdRecorder>()) {}

AdService::~AdService() { *alive_ = false; }

void AdService::SetBackend(std::shared_ptr<AdBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<AdRecorder>();
    // What the old backend had loaded is gone with it.
    for (auto& [key, slot] : slots_) {
        // Answers to loads made through the old backend carry the earlier number, so they can no
        // longer mark a slot loaded or reach their listeners.
        ++slot.generation;
        slot.loaded = false;
    }
}

// Null while a backend of another type is set.
AdRecorder* AdService::recorder() { return dynamic_cast<AdRecorder*>(backend_.get()); }

AdService::Poster AdService::MakePoster() const {
    return Poster{engine_, alive_};
}

void AdService::Poster::operator()(std::function<void()> fn) const {
    // Only the engine and the token are touched here: this may run on any thread, even after the service.
    engine->Post([alive = alive, fn = std::move(fn)] {
        // Tested when the task runs, not when it is posted, since the service may go in between.
        // The lock fails once the token is freed, and the flag covers a token that outlives the
        // start of destruction.
        if (auto a = alive.lock(); a && *a) fn();
    });
}

void AdService::Initialize(const AdInit& init, std::function<void(std::optional<AdError>)> done) {
    ++initializeCalls_;
    backend_->Initialize(init, [this, post = MakePoster(), done = std::move(done)](std::optional<AdError> error) {
        post([this, done, error] {
            // An error leaves the flag as it was, so a failed repeat does not undo an earlier
            // success.
            if (!error) initialized_ = true;
            if (done) done(error);
        });
    });
}

void AdService::SetRequestConfiguration(const RequestConfiguration& config) {
    config_ = config;
    backend_->SetRequestConfiguration(config);
}

void AdService::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    backend_->SetMetaData(category, key, value);
}

void AdService::Load(AdFormat format, const std::string& unit, LoadListener listener, const LoadOptions& options) {
    Key key{format, unit};
    Slot& slot = slots_[key];
    // If a first load takes number 1 and a second starts before the answer, the slot stands at 2.
    // The answer carrying 1 is then dropped without calling its listener, and only the one
    // carrying 2 can set the flag.
    const uint64_t generation = ++slot.generation;
    slot.loaded = false;
    LoadListener wrapped;
    const Poster post = MakePoster();
    wrapped.loaded = [this, post, key, generation, fn = listener.loaded] {
        post([this, key, generation, fn] {
            Slot& s = slots_[key];
            if (s.generation != generation) return;
            // Set before the listener is called, so it can check IsLoaded or show the ad at once.
            s.loaded = true;
            if (fn) fn();
        });
    };
    wrapped.failed = [this, post, key, generation, fn = listener.failed](const AdError& error) {
        post([this, key, generation, fn, error] {
            Slot& s = slots_[key];
            if (s.generation != generation) return;
            s.loaded = false;
            // Counted after the generation test, so failures of replaced loads do not appear in
            // the figures.
            ++figures_.loadFailures;
            if (fn) fn(error);
        });
    };
    backend_->Load(format, unit, options, std::move(wrapped));
}

bool AdService::IsLoaded(AdFormat format, const std::string& unit) const {
    // Uses find rather than indexing, so asking about an unknown unit answers false and creates no
    // slot.
    auto it = slots_.find(KeyLess::View{format, unit});
    return it != slots_.end() && it->second.loaded;
}

void AdService::Show(AdFormat format, const std::string& unit, ShowListener listener) {
    // A full-screen ad is used up by its show; a banner stays loaded while it is on screen.
    if (format != AdFormat::Banner)
        if (auto it = slots_.find(Key{format, unit}); it != slots_.end()) it->second.loaded = false;
    // The flag cleared above stays cleared even if the show fails: IsLoaded is then false until a
    // new load is filled.
    ShowListener wrapped;
    const Poster post = MakePoster();
    wrapped.opened = [this, post, format, fn = listener.opened] {
        post([this, format, fn] {
            if (format == AdFormat::Banner) figures_.bannerShown = true;
            if (format == AdFormat::Interstitial) ++figures_.interstitialsShown;
            if (fn) fn();
        });
    };
    // No figure is kept for clicks, so this wrapper needs no pointer to the service, though the
    // poster still drops the call once the service is gone.
    wrapped.clicked = [post, fn = listener.clicked] {
        post([fn] {
            if (fn) fn();
        });
    };
    wrapped.rewarded = [this, post, fn = listener.rewarded](const AdReward& reward) {
        post([this, fn, reward] {
            // Counted when the reward is paid, not when the ad opens, so a rewarded ad closed
            // early adds nothing.
            ++figures_.rewardedCompleted;
            if (fn) fn(reward);
        });
    };
    wrapped.closed = [post, fn = listener.closed](ShowCompletion c) {
        post([fn, c] {
            if (fn) fn(c);
        });
    };
    wrapped.failed = [this, post, fn = listener.failed](const AdError& error) {
        post([this, fn, error] {
            ++figures_.showFailures;
            if (fn) fn(error);
        });
    };
    // Passed on even when the slot is not loaded: refusing is left to the backend, and the
    // recorder answers such a show with NotReady.
    backend_->Show(format, unit, std::move(wrapped));
}

void AdService::Destroy(AdFormat format, const std::string& unit) {
    Slot& slot = slots_[Key{format, unit}];
    // The slot is kept rather than erased. A fresh slot would count from the start again, and a
    // late answer numbered 1 could then pass for the answer to a new load.
    ++slot.generation;
    slot.loaded = false;
    backend_->Destroy(format, unit);
}

}  // namespace engine::ads
