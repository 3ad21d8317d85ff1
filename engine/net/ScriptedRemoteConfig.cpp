/*
 * Records each fetch and holds on to the newest reply, through which Answer and AnswerDocument
 * respond when the caller chooses.
 */
#include "engine/net/ScriptedRemoteConfig.h"

namespace engine::net {

void ScriptedRemoteConfig::Fetch(const ConfigAttributes& user, const ConfigAttributes& app, const ConfigSchema& schema,
                                 ConfigReply reply) {
    fetches_.push_back({user, app, schema});
    // Replaces the reply of an earlier fetch. Answer does not clear it, so one fetch can be
    // answered several times.
    reply_ = std::move(reply);
}

bool ScriptedRemoteConfig::Answer(ConfigResponse response) {
    if (!reply_.answer) return false;
    reply_.answer(std::move(response));
    return true;
}

bool ScriptedRemoteConfig::AnswerDocument(ConfigOrigin origin, const std::string& json) {
    if (fetches_.empty()) return false;
    ConfigResponse r;
    if (auto values = ParseConfigDocument(json, fetches_.back().schema)) {
        r.origin = origin;
        r.values = std::move(*values);
    }
    return Answer(std::move(r));
}

}  // namespace engine::net
