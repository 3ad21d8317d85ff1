// The settings kept from the last good answer (remote-config.json in the data folder), read at start before
// the fetch, and the answer that fetch brings (here from a file:// address). The input is the kept file's
// bytes and, after a line "\0SD-ANSWER\0", the answer's; without that line the answer is missing.
#include <mutex>
#include <string>
#include <vector>

#include "ads/RemoteConfigManager.h"
#include "engine/net/DataFile.h"
#include "engine/net/HttpRemoteConfig.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::net;
    static const ConfigSchema schema = RemoteConfigManager::Schema();
    const auto& dir = sdfuzz::ScratchFolder::Get().Fresh();
    const std::string_view input = sdfuzz::AsText(data, size);
    const std::string_view marker("\0SD-ANSWER\0", 11);
    const auto split = input.find(marker);
    const std::string kept(input.substr(0, split));
    HttpRemoteConfigSettings settings;
    settings.cacheFile = dir / "remote-config.json";
    settings.url = "file://" + (dir / "answer.json").string();
    sdfuzz::ScratchFolder::WriteFile(settings.cacheFile, reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size());
    std::optional<std::string> answer;
    if (split != std::string_view::npos) {
        answer = std::string(input.substr(split + marker.size()));
        sdfuzz::ScratchFolder::WriteFile(dir / "answer.json", reinterpret_cast<const std::uint8_t*>(answer->data()),
                                         answer->size());
    }

    std::mutex mutex;
    std::vector<ConfigResponse> answers;
    HttpRemoteConfig backend(settings);
    ConfigReply reply;
    reply.answer = [&](ConfigResponse r) {
        std::lock_guard lock(mutex);
        answers.push_back(std::move(r));
    };
    reply.log = [](engine::LogLevel, std::string) {};
    backend.Fetch({}, {}, schema, reply);
    backend.Join();

    const auto keptValues =
        kept.size() <= settings.limits.maxBytes ? ParseConfigDocument(kept, schema) : std::nullopt;
    const auto answerValues = answer && answer->size() <= settings.limits.maxBytes
                                  ? ParseConfigDocument(*answer, schema)
                                  : std::nullopt;
    // Good kept settings answer at once, as they are; a good answer follows and becomes the kept file; with
    // neither the game hears the built-in settings; a bad answer leaves the kept file as it was.
    std::vector<ConfigResponse> expected;
    if (keptValues) expected.push_back({ConfigOrigin::Cached, *keptValues});
    if (answerValues) expected.push_back({ConfigOrigin::Remote, *answerValues});
    if (expected.empty()) expected.push_back({});
    SD_FUZZ_CHECK(answers.size() == expected.size());
    for (std::size_t i = 0; i < answers.size(); ++i)
        SD_FUZZ_CHECK(answers[i].origin == expected[i].origin && answers[i].values == expected[i].values);
    const auto nowKept = ReadSmallFile(settings.cacheFile, 1 << 20);
    SD_FUZZ_CHECK(nowKept);
    if (answerValues)
        SD_FUZZ_CHECK(*nowKept == ConfigDocument(*answerValues));
    else
        SD_FUZZ_CHECK(*nowKept == kept);
    return 0;
}
