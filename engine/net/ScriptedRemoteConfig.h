#pragma once
#include <string>
#include <vector>

#include "engine/net/RemoteConfig.h"

namespace engine::net {

// The headless remote-config backend: keeps every fetch asked of it and answers only when a test (or a
// bot) says so, so a test decides when an answer arrives and what it holds.
class ScriptedRemoteConfig : public RemoteConfigBackend {
public:
    struct FetchCall {
        ConfigAttributes user;
        ConfigAttributes app;
        ConfigSchema schema;
    };

    std::string_view name() const override { return "scripted"; }
    void Fetch(const ConfigAttributes& user, const ConfigAttributes& app, const ConfigSchema& schema,
               ConfigReply reply) override;

    const std::vector<FetchCall>& fetches() const { return fetches_; }
    bool pending() const { return static_cast<bool>(reply_.answer); }

    // Answers the newest fetch (reaching the subscribers at the start of the next frame). False when no
    // fetch has been asked for.
    bool Answer(ConfigResponse response);
    // Answers with a document, read as the real backend reads it: a document the schema refuses answers
    // Default with no values.
    bool AnswerDocument(ConfigOrigin origin, const std::string& json);

private:
    std::vector<FetchCall> fetches_;
    ConfigReply reply_;
};

}  // namespace engine::net
