// An answer of the remote-settings service, read against the game's schema of keys and types.
#include <limits>
#include <string>
#include <variant>

#include "ads/RemoteConfigManager.h"
#include "engine/net/RemoteConfig.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::net;
    static const ConfigSchema schema = RemoteConfigManager::Schema();
    std::string why;
    const auto values = ParseConfigDocument(sdfuzz::AsText(data, size), schema, &why);
    if (!values) {
        SD_FUZZ_CHECK(!why.empty());
        return 0;
    }
    // Only the schema's keys, each of its own type: a reader never meets a key of the wrong kind.
    for (const auto& [key, value] : *values) {
        const auto it = schema.find(key);
        SD_FUZZ_CHECK(it != schema.end());
        switch (it->second) {
            case ConfigKind::Bool: SD_FUZZ_CHECK(std::holds_alternative<bool>(value)); break;
            case ConfigKind::Int: SD_FUZZ_CHECK(std::holds_alternative<int>(value)); break;
            case ConfigKind::Text: SD_FUZZ_CHECK(std::holds_alternative<std::string>(value)); break;
        }
    }
    // What is kept as the cache reads back as the same settings.
    const auto again = ParseConfigDocument(ConfigDocument(*values), schema);
    SD_FUZZ_CHECK(again && *again == *values);
    return 0;
}
