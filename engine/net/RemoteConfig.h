#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine::net {

// Where fetched settings came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
const char* ConfigOriginName(ConfigOrigin origin);

using ConfigValue = std::variant<bool, int, std::string>;
using ConfigValues = std::map<std::string, ConfigValue>;

// One answer of the remote-config service: its origin and the values by key. Typed reads give the
// fallback for a missing key and for a key of another type.
struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    ConfigValues values;

    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    bool GetBool(const std::string& key, bool fallback) const;
    int GetInt(const std::string& key, int fallback) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
};

// The keys a game takes and the type each must have. An answer in which any of them has another type is
// refused whole: half a configuration is worse than the last good one.
enum class ConfigKind { Bool, Int, Text };
using ConfigSchema = std::map<std::string, ConfigKind>;

// Reads a settings document: one JSON object. Keys of the schema must have its type (whole numbers
// that fit an int for Int); other keys are dropped. nullopt, with the reason in `why`, for anything else.
std::optional<ConfigValues> ParseConfigDocument(std::string_view text, const ConfigSchema& schema,
                                                std::string* why = nullptr);
// The document ParseConfigDocument reads back.
std::string ConfigDocument(const ConfigValues& values);

using ConfigAttributes = std::map<std::string, std::string>;

// How a backend hands over its results. Both may be called from any thread: they queue for the frame.
struct ConfigReply {
    std::function<void(ConfigResponse)> answer;
    std::function<void(LogLevel, std::string)> log;
};

// The platform side of remote settings: fetches and answers through the reply, once or more per fetch.
class RemoteConfigBackend {
public:
    virtual ~RemoteConfigBackend() = default;
    virtual std::string_view name() const = 0;
    virtual void Fetch(const ConfigAttributes& user, const ConfigAttributes& app, const ConfigSchema& schema,
                       ConfigReply reply) = 0;
    // After this returns the backend answers no more (its threads have ended).
    virtual void Stop() {}
};

// The world's remote-config service. Answers reach the subscribers on the main thread, at the start of a
// frame, never inside the call that asked.
class RemoteConfigService {
public:
    static RemoteConfigService& Get();

    RemoteConfigService();
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    using Handler = std::function<void(const ConfigResponse&)>;
    int Subscribe(Handler handler);
    void Unsubscribe(int id);

    void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app);

    // Null: a fresh scripted one (answers only when told). The old backend is stopped first.
    void SetBackend(std::shared_ptr<RemoteConfigBackend> backend);
    RemoteConfigBackend& backend() { return *backend_; }
    void SetSchema(ConfigSchema schema) { schema_ = std::move(schema); }
    const ConfigSchema& schema() const { return schema_; }

    int fetchCount() const { return fetches_; }
    // The origin of the newest answer handed to the subscribers; Default before any.
    ConfigOrigin lastOrigin() const { return lastOrigin_; }
    int answerCount() const { return answers_; }

private:
    void Dispatch(const ConfigResponse& response);

    std::shared_ptr<RemoteConfigBackend> backend_;
    ConfigSchema schema_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
    int fetches_ = 0;
    int answers_ = 0;
    ConfigOrigin lastOrigin_ = ConfigOrigin::Default;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted answers check it
};

}  // namespace engine::net
