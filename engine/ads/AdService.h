#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ads/AdBackend.h"

namespace engine {
class Engine;
}

namespace engine::ads {

class AdRecorder;

// What a player has been shown, for the run's report.
struct AdFigures {
    bool bannerShown = false;
    int interstitialsShown = 0;
    int rewardedCompleted = 0;  // rewarded ads watched to their end
    int loadFailures = 0;
    int showFailures = 0;
};

// The world's ad service, in front of the platform's backend. Every callback of the backend reaches its
// listener on the main thread at the start of a frame, never inside the call that caused it; callbacks of
// an ad that was loaded again or destroyed in the meantime are dropped. Whether the service is initialised
// and an ad is loaded is what those delivered callbacks have said.
class AdService {
public:
    static AdService& Get();

    AdService();
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Null: a fresh headless recorder.
    void SetBackend(std::shared_ptr<AdBackend> backend);
    AdBackend& backend() { return *backend_; }
    // The backend when it is the headless recorder, else null.
    AdRecorder* recorder();

    void Initialize(const AdInit& init, std::function<void(std::optional<AdError>)> done = {});
    bool IsInitialized() const { return initialized_; }
    int initializeCount() const { return initializeCalls_; }

    void SetRequestConfiguration(const RequestConfiguration& config);
    const RequestConfiguration& requestConfiguration() const { return config_; }
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value);

    void Load(AdFormat format, const std::string& unit, LoadListener listener, const LoadOptions& options = {});
    bool IsLoaded(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit, ShowListener listener);
    void Destroy(AdFormat format, const std::string& unit);
    // What the banner covers of the screen now (screen pixels, origin bottom-left), straight from the
    // platform: a view that must stay clear of it asks every frame, so a banner that came, went or a screen
    // that was resized is seen at once. None while no banner is on screen.
    std::optional<Rect> BannerRect() const { return backend_->BannerRect(); }

    const AdFigures& figures() const { return figures_; }

private:
    struct Slot {
        uint64_t generation = 0;  // bumped by every load and destroy: older callbacks are dropped
        bool loaded = false;
    };
    using Key = std::pair<AdFormat, std::string>;
    // Looks a slot up by a view of its unit: asking whether an ad is loaded, as the ad buttons do every
    // frame, makes no copy of the unit's name.
    struct KeyLess {
        using is_transparent = void;
        using View = std::pair<AdFormat, std::string_view>;
        static View V(const Key& k) { return {k.first, k.second}; }
        static const View& V(const View& v) { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return V(a) < V(b);
        }
    };
    // Hands an action to the main thread, to run at the start of the next frame while this service lives.
    // Copies of it may be called from any thread, even once the service is gone.
    struct Poster {
        Engine* engine;
        std::weak_ptr<bool> alive;
        void operator()(std::function<void()> fn) const;
    };
    Poster MakePoster() const;

    Engine* engine_;
    std::shared_ptr<AdBackend> backend_;
    std::map<Key, Slot, KeyLess> slots_;
    RequestConfiguration config_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    AdFigures figures_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::ads
