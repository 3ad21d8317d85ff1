/*
 * Runs one settings fetch at a time on a worker thread. Fetch starts Work, which answers first
 * from the cache file when that parses, then asks the address, and on success saves the new values
 * and answers again. The owner and the worker share the atomics cancel_ and running_, and the
 * callback finished_ under the mutex. Every way out of Work goes through its `finish` step.
 */
#include "engine/net/HttpRemoteConfig.h"

#include "engine/core/RegularFile.h"
#include "engine/net/DataFile.h"

namespace engine::net {

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigSettings settings) : settings_(std::move(settings)) {}

HttpRemoteConfig::~HttpRemoteConfig() { Stop(); }

void HttpRemoteConfig::OnFinished(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    finished_ = std::move(done);
}

void HttpRemoteConfig::Join() {
    if (worker_.joinable()) worker_.join();
}

// The flag goes up before the join, so a transfer is aborted rather than waited out; Join leaves
// the flag down and lets the fetch complete. A second call, as from the destructor, finds nothing
// to join.
void HttpRemoteConfig::Stop() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void HttpRemoteConfig::Fetch(const ConfigAttributes&, const ConfigAttributes&, const ConfigSchema& schema,
                             ConfigReply reply) {
    // One fetch at a time. While one runs, a second is not started (joining it would hold the frame): the
    // running one's answer reaches every subscriber of the service anyway.
    if (running_) return;
    if (worker_.joinable()) worker_.join();  // ended: returns at once
    cancel_ = false;
    // Set before the thread starts: set after, it could overwrite the false written by a Work that
    // has already ended, and block later fetches.
    running_ = true;
    worker_ = std::thread([this, schema, reply = std::move(reply)]() mutable { Work(std::move(schema), std::move(reply)); });
}

void HttpRemoteConfig::Work(ConfigSchema schema, ConfigReply reply) {
    const std::string& url = settings_.url;
    auto finish = [&](bool answered) {
        if (!answered) reply.answer(ConfigResponse{});
        std::function<void()> done;
        {
            // Copied under the lock and called after it, so the callback may itself call
            // OnFinished without a deadlock.
            std::lock_guard lock(mutex_);
            done = finished_;
        }
        running_ = false;
        if (done) done();
    };
    if (url.empty()) return finish(false);
    // Comes before the cache is read: a refused address answers Default even when a good cache
    // exists.
    if (UrlCheck check = CheckFetchUrl(url); !check.ok) {
        reply.log(LogLevel::Error, "Remote settings: refused " + url + " (" + check.reason + "); using the built-in settings");
        return finish(false);
    }

    bool answered = false;
    if (!settings_.cacheFile.empty()) {
        std::string refused;
        if (auto text = ReadSmallFile(settings_.cacheFile, settings_.limits.maxBytes, &refused)) {
            if (auto values = ParseConfigDocument(*text, schema)) {
                reply.answer(ConfigResponse{ConfigOrigin::Cached, std::move(*values)});
                answered = true;
            } else {
                reply.log(LogLevel::Warning, "Remote settings: the cached settings in " + settings_.cacheFile.string() +
                                                 " cannot be read; ignoring them");
            }
        } else if (!refused.empty()) {
            WarnRefusedFile("cached remote settings", refused);
        }
    }

    FetchResult got = FetchUrl(url, settings_.limits, &cancel_);
    if (cancel_) return finish(true);  // the world is going: nobody is listening
    std::string why;
    std::optional<ConfigValues> values;
    if (got.ok) values = ParseConfigDocument(got.body, schema, &why);
    if (!values) {
        if (got.ok) why = "the answer is not a settings document: " + why;
        else why = got.error;
        reply.log(LogLevel::Warning, "Remote settings: " + url + ": " + why + (answered ? "; using the cached settings" : "; using the built-in settings"));
        return finish(answered);
    }
    // Saved before the answer, because the values are moved away below. A failed save is only
    // logged.
    if (!settings_.cacheFile.empty()) {
        std::string writeError;
        if (!WriteFileAtomically(settings_.cacheFile, ConfigDocument(*values), &writeError))
            reply.log(LogLevel::Warning, "Remote settings: cannot keep the answer: " + writeError);
    }
    reply.answer(ConfigResponse{ConfigOrigin::Remote, std::move(*values)});
    finish(true);
}

}  // namespace engine::net
