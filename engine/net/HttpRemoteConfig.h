#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpFetch.h"
#include "engine/net/RemoteConfig.h"

#ifdef __EMSCRIPTEN__
struct emscripten_fetch_t;
#endif

namespace engine::net {

struct HttpRemoteConfigSettings {
    std::string url;                  // empty: nothing is fetched, the built-in settings stay
    std::filesystem::path cacheFile;  // the last good answer; empty: none is kept
    FetchLimits limits;
};

// The remote-config backend that fetches one JSON document of settings with libcurl, on a thread of its
// own. A fetch answers, through the frame's queue:
//   - Cached, at once, when the data folder holds a good earlier answer;
//   - Remote, when the address gives a good document (which then becomes the cache, written atomically);
//   - Default, when neither happened (no address, a refused address, no answer, a bad answer, no cache).
// A slow, huge, malformed or wrongly typed answer never replaces the cache.
class HttpRemoteConfig : public RemoteConfigBackend {
public:
    explicit HttpRemoteConfig(HttpRemoteConfigSettings settings);
    ~HttpRemoteConfig() override;

    std::string_view name() const override { return "http"; }
    void Fetch(const ConfigAttributes& user, const ConfigAttributes& app, const ConfigSchema& schema,
               ConfigReply reply) override;
    void Stop() override;

    const HttpRemoteConfigSettings& settings() const { return settings_; }

    // Runs after the fetch thread has answered for the last time (tests wait on it, bounded).
    void OnFinished(std::function<void()> done);
    // Waits for a running fetch to end, bounded by its limits (at once when none runs). A run that must
    // repeat exactly waits here, so its answer reaches the first frame whatever the machine's speed.
    void Join();

private:
    void Work(ConfigSchema schema, ConfigReply reply);
#ifdef __EMSCRIPTEN__
    // The page's answer to the fetch in flight (engine/web).
    static void Complete(emscripten_fetch_t* fetch, bool ok);
#endif

    HttpRemoteConfigSettings settings_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::function<void()> finished_;  // guarded by mutex_
};

}  // namespace engine::net
