/*
 * Turns settings documents into typed values and carries answers from a backend to the
 * subscribers. FetchConfigs gives the backend a ConfigReply whose two functions may run on a
 * worker thread; they only post to the engine, and the posted work then calls Dispatch or writes
 * the log. That keeps the backend's threads away from the subscriber list and the counters, which
 * have no lock. ParseConfigDocument and ConfigDocument are a pair, reading and writing the same
 * JSON form.
 */
#include "engine/net/RemoteConfig.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/net/ScriptedRemoteConfig.h"

namespace engine::net {

const char* ConfigOriginName(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default: return "Default";
        case ConfigOrigin::Cached: return "Cached";
        case ConfigOrigin::Remote: return "Remote";
    }
    return "Default";
}

// get_if asks for the exact type and nothing is converted: a key holding the int 1 gives the
// fallback here, not true.
bool ConfigResponse::GetBool(const std::string& key, bool fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

int ConfigResponse::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

std::string ConfigResponse::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

std::optional<ConfigValues> ParseConfigDocument(std::string_view text, const ConfigSchema& schema, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<ConfigValues> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    ConfigValues values;
    for (const auto& [key, kind] : schema) {
        auto it = doc.find(key);
        // A key may be absent, so "{}" parses to an empty set of values, which is not the same as
        // nullopt.
        if (it == doc.end()) continue;
        const nlohmann::json& v = *it;
        switch (kind) {
            case ConfigKind::Bool:
                if (!v.is_boolean()) return fail("\"" + key + "\" is not true or false");
                values[key] = v.get<bool>();
                break;
            case ConfigKind::Int: {
                // 2.0 is refused here, because the parser reads a number with a fraction part as a
                // float.
                if (!v.is_number_integer()) return fail("\"" + key + "\" is not a whole number");
                // Unsigned values above the int range land here too: compare in the widest types.
                const bool fits = v.is_number_unsigned()
                                      ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                      : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                            v.get<std::int64_t>() <= std::numeric_limits<int>::max();
                // For 3000000000 the unsigned branch compares with 2147483647 and refuses; the
                // cast below would otherwise change the number.
                if (!fits) return fail("\"" + key + "\" is out of range");
                values[key] = static_cast<int>(v.get<std::int64_t>());
                break;
            }
            case ConfigKind::Text:
                if (!v.is_string()) return fail("\"" + key + "\" is not a text");
                values[key] = v.get<std::string>();
                break;
        }
    }
    return values;
}

std::string ConfigDocument(const ConfigValues& values) {
    // Starts as an object: with no values, a plain json value would print as null, which
    // ParseConfigDocument refuses.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        std::visit([&](const auto& x) { doc[key] = x; }, entry.second);
    }
    return doc.dump(2);
}

RemoteConfigService& RemoteConfigService::Get() { return Engine::Current().Service<RemoteConfigService>(); }

RemoteConfigService::RemoteConfigService() : backend_(std::make_shared<ScriptedRemoteConfig>()) {}

// Lowering the flag makes answers already posted do nothing when the engine runs them; Stop then
// ends the backend's threads, so no new ones follow.
RemoteConfigService::~RemoteConfigService() {
    *alive_ = false;
    backend_->Stop();
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a later subscriber.
int RemoteConfigService::Subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void RemoteConfigService::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// Answers the old backend had already posted still reach the subscribers, since they check only
// the service's own flag.
void RemoteConfigService::SetBackend(std::shared_ptr<RemoteConfigBackend> backend) {
    backend_->Stop();
    backend_ = backend ? std::move(backend) : std::make_shared<ScriptedRemoteConfig>();
}

void RemoteConfigService::FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) {
    ++fetches_;
    Engine* eng = &Engine::Current();
    std::weak_ptr<bool> alive = alive_;
    ConfigReply reply;
    // The engine outlives every call: the backend is stopped (its threads joined) before this service goes,
    // and this service goes before the engine.
    reply.answer = [eng, alive, this](ConfigResponse r) {
        // The weak pointer covers a service already destroyed, alive_ included; `this` is used
        // only once the check has passed.
        eng->Post([alive, this, r = std::move(r)] {
            if (auto a = alive.lock(); a && *a) Dispatch(r);
        });
    };
    reply.log = [eng](LogLevel level, std::string message) {
        eng->Post([level, message = std::move(message)] {
            switch (level) {
                case LogLevel::Info: Debug::Log(message); break;
                case LogLevel::Warning: Debug::LogWarning(message); break;
                case LogLevel::Error: Debug::LogError(message); break;
            }
        });
    };
    backend_->Fetch(user, app, schema_, std::move(reply));
}

void RemoteConfigService::Dispatch(const ConfigResponse& response) {
    ++answers_;
    lastOrigin_ = response.origin;
    // A handler may unsubscribe (or subscribe) while the answer goes round.
    auto handlers = handlers_;
    // The copy keeps each handler alive while it runs, even if it unsubscribes itself. One removed
    // by an earlier handler is skipped, and one added meanwhile waits for the next answer.
    for (auto& [id, h] : handlers)
        if (std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& x) { return x.first == id; })) h(response);
}

}  // namespace engine::net
