/*
 * Runs the remote config fetch from start to delivery against a loopback server or a local file,
 * and checks where the values came from, what the cache holds and what was logged. Start builds a
 * new world and backend and begins a fetch; Finish waits for it to end and steps one frame, after
 * which the answers can be looked at. Within a test the cache file outlives each Start, so the
 * order of starts decides whether a later one finds earlier values. The last test checks the
 * address rules alone, with no world or server.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/net/DataFile.h"
#include "engine/net/HttpRemoteConfig.h"
#include "support/TempDir.h"

namespace {

using namespace engine::net;
using nettest::LoopbackServer;

// The kinds decide what an answer may hold: a value of another kind spoils the whole answer, and a
// key not named here is dropped.
const ConfigSchema kSchema = {
    {"AD_Type", ConfigKind::Text}, {"AD_InterRate", ConfigKind::Int}, {"AD_TestMode", ConfigKind::Bool}};
const std::string kGood = R"({"AD_Type": "orvoads", "AD_InterRate": 3, "AD_TestMode": true, "Other": [1]})";

// One start of the game's fetch: a fresh world with the libcurl backend, the cache in a test folder and
// time-outs short enough for a test.
class RemoteFetch : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<HttpRemoteConfig> backend;
    std::vector<ConfigResponse> answers;
    std::vector<std::string> errors;  // warnings and errors the fetch logged
    std::future<void> finished;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        // The world ends first, and with it any fetch still running, while the sink, the folder
        // and the lists it reports to still exist.
        eng.reset();
        engine::Debug::ResetSink();
    }

    std::filesystem::path cache() const { return dir.path() / "remote-config.json"; }

    void Start(const std::string& url, long timeoutMs = 600) {
        eng.reset();  // the last start's world (and its fetch) goes first
        answers.clear();
        errors.clear();
        eng = std::make_unique<engine::Engine>();
        HttpRemoteConfigSettings s;
        s.url = url;
        s.cacheFile = cache();
        s.limits.connectTimeoutMs = timeoutMs;
        s.limits.timeoutMs = timeoutMs;
        backend = std::make_shared<HttpRemoteConfig>(s);
        // The callback shares the promise, so it outlives this function. A promise can be set only
        // once, hence a new one for each start.
        auto done = std::make_shared<std::promise<void>>();
        finished = done->get_future();
        backend->OnFinished([done] { done->set_value(); });
        RemoteConfigService& service = RemoteConfigService::Get();
        service.SetBackend(backend);
        service.SetSchema(kSchema);
        // Subscribed before the fetch begins, so that an answer given early, such as the cached
        // one, is noted too.
        service.Subscribe([this](const ConfigResponse& r) { answers.push_back(r); });
        service.FetchConfigs({}, {});
    }
    // Waits, bounded, for the fetch thread's last answer, then runs the frame that delivers what it posted.
    void Finish() {
        // The 20 seconds are far above the default 600 ms limits and only turn a fetch that never
        // ends into a failure.
        ASSERT_EQ(finished.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the fetch never ended";
        eng->Step(1.0 / 30);
    }
    std::vector<ConfigOrigin> origins() const {
        std::vector<ConfigOrigin> o;
        for (auto& a : answers) o.push_back(a.origin);
        return o;
    }
};

TEST_F(RemoteFetch, AGoodAnswerIsRemoteAndBecomesTheCache) {
    LoopbackServer server(LoopbackServer::Mode::Answer, kGood);
    Start(server.url());
    Finish();
    ASSERT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
    EXPECT_EQ(answers[0].GetString("AD_Type", ""), "orvoads");
    EXPECT_EQ(answers[0].GetInt("AD_InterRate", 0), 3);
    EXPECT_TRUE(answers[0].GetBool("AD_TestMode", false));
    EXPECT_FALSE(answers[0].HasKey("Other"));  // keys the game does not take are dropped
    EXPECT_EQ(RemoteConfigService::Get().lastOrigin(), ConfigOrigin::Remote);
    auto kept = ReadSmallFile(cache(), 4096);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ParseConfigDocument(*kept, kSchema), answers[0].values);
}

TEST_F(RemoteFetch, BadAnswersKeepTheDefaultsAndWriteNoCache) {
    // This is valid JSON with a text value for a known key, so only its size can be the reason to
    // refuse it.
    const std::string fiveMegabytes = "{\"AD_Type\": \"" + std::string(5 * 1024 * 1024, 'x') + "\"}";
    struct Case {
        const char* what;
        LoopbackServer::Mode mode;
        std::string body;
        int status;
        bool announceLength;
    };
    // An announced length shows the size in the header; without one the limit has to act on the
    // bytes that arrive. 4294967296 is 2^32, past a 32-bit int. The 500 case sends a good body, so
    // the status alone must refuse it.
    const Case cases[] = {
        {"5 MB, announced", LoopbackServer::Mode::Answer, fiveMegabytes, 200, true},
        {"5 MB, not announced", LoopbackServer::Mode::Answer, fiveMegabytes, 200, false},
        {"wrong type", LoopbackServer::Mode::Answer, R"({"AD_Type": "admob", "AD_InterRate": "three"})", 200, true},
        {"a number that is not whole", LoopbackServer::Mode::Answer, R"({"AD_InterRate": 2.5})", 200, true},
        {"out of the int range", LoopbackServer::Mode::Answer, R"({"AD_InterRate": 4294967296})", 200, true},
        {"malformed", LoopbackServer::Mode::Answer, R"({"AD_Type": "admob",)", 200, true},
        {"not an object", LoopbackServer::Mode::Answer, "[1, 2]", 200, true},
        {"server error", LoopbackServer::Mode::Answer, kGood, 500, true},
        {"hang", LoopbackServer::Mode::Hang, {}, 200, true},
    };
    for (const Case& c : cases) {
        // Each case has its own server and a new start, but the folder is shared: a cache written
        // by one would make the next answer Cached instead of Default.
        LoopbackServer server(c.mode, c.body, c.status, c.announceLength);
        Start(server.url());
        Finish();
        EXPECT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Default}) << c.what;
        EXPECT_TRUE(answers.empty() || answers[0].values.empty()) << c.what;
        EXPECT_EQ(errors.size(), 1u) << c.what;  // one line says why
        EXPECT_FALSE(std::filesystem::exists(cache())) << c.what;
    }
}

// The blocks run in order on one cache file: the first fills it, two failed fetches must leave it
// alone, and the last replaces it.
TEST_F(RemoteFetch, TheNextStartReadsTheCacheAndABadAnswerDoesNotReplaceIt) {
    {
        LoopbackServer server(LoopbackServer::Mode::Answer, kGood);
        Start(server.url());
        Finish();
    }
    {
        LoopbackServer hanging(LoopbackServer::Mode::Hang);
        Start(hanging.url());
        Finish();
        ASSERT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Cached});
        EXPECT_EQ(answers[0].GetString("AD_Type", ""), "orvoads");
        EXPECT_EQ(RemoteConfigService::Get().lastOrigin(), ConfigOrigin::Cached);
    }
    {
        LoopbackServer wrong(LoopbackServer::Mode::Answer, R"({"AD_Type": 7})");
        Start(wrong.url());
        Finish();
        EXPECT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Cached});
    }
    {
        LoopbackServer fresh(LoopbackServer::Mode::Answer, R"({"AD_Type": "admob"})");
        Start(fresh.url());
        Finish();
        // The cache applies at once, the fresh answer after it.
        ASSERT_EQ(origins(), (std::vector<ConfigOrigin>{ConfigOrigin::Cached, ConfigOrigin::Remote}));
        EXPECT_EQ(answers[0].GetString("AD_Type", ""), "orvoads");
        EXPECT_EQ(answers[1].GetString("AD_Type", ""), "admob");
    }
    auto kept = ReadSmallFile(cache(), 4096);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ParseConfigDocument(*kept, kSchema)->at("AD_Type"), ConfigValue(std::string("admob")));
}

TEST_F(RemoteFetch, ACorruptCacheIsIgnored) {
    // The JSON is cut off and the server says nothing, so neither source gives values and only the
    // defaults remain.
    std::ofstream(cache()) << "{\"AD_Type\": ";
    LoopbackServer hanging(LoopbackServer::Mode::Hang);
    Start(hanging.url());
    Finish();
    EXPECT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Default});
}

TEST_F(RemoteFetch, AFileAddressIsRead) {
    std::ofstream(dir.path() / "settings.json") << kGood;
    Start("file://" + (dir.path() / "settings.json").string());
    Finish();
    ASSERT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
    EXPECT_EQ(answers[0].GetInt("AD_InterRate", 0), 3);
    // The address is decoded as an address: %20 is a blank in the file's name.
    std::ofstream(dir.path() / "my settings.json") << kGood;
    // This second start finds a cache, so only the last answer is checked: a failed read would
    // leave Cached at the back.
    Start("file://" + dir.path().string() + "/my%20settings.json");
    Finish();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back().origin, ConfigOrigin::Remote);  // after the cache the first one left
}

// A FIFO where the cache goes is not the game's file: it is neither waited on when read nor written over.
TEST_F(RemoteFetch, AFifoInTheCachesPlaceIsNeitherReadNorReplaced) {
    ASSERT_EQ(::mkfifo(cache().c_str(), 0600), 0);
    LoopbackServer server(LoopbackServer::Mode::Answer, kGood);
    // The FIFO message is looked for on stderr and not in errors, so the capture begins before the
    // fetch does.
    testing::internal::CaptureStderr();
    Start(server.url());
    Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
    EXPECT_NE(err.find(cache().string() + " is a FIFO"), std::string::npos) << err;
    // A rename over a FIFO would succeed and leave a plain file, so the kind is checked
    // afterwards.
    EXPECT_TRUE(std::filesystem::is_fifo(cache()));
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("cannot keep the answer") != std::string::npos; }));
}

TEST_F(RemoteFetch, RefusedAndEmptyAddressesKeepTheDefaultsWithoutFetching) {
    std::ofstream(cache()) << kGood;  // even a cache is not used for an address that is not fetched
    for (const char* url : {"", "http://192.0.2.1/settings.json", "ftp://127.0.0.1/settings.json"}) {
        Start(url);
        Finish();
        EXPECT_EQ(origins(), std::vector<ConfigOrigin>{ConfigOrigin::Default}) << url;
        // An empty address is quiet; the other two log one refusal each.
        EXPECT_EQ(errors.size(), *url ? 1u : 0u) << url;
        if (*url && !errors.empty()) {
            EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        }
    }
}

TEST_F(RemoteFetch, ASlowServerNeverHoldsTheFrame) {
    LoopbackServer hanging(LoopbackServer::Mode::Hang);
    // With a 60 second limit the fetch cannot time out during these ten quick frames. A frame that
    // waited for it would end with a default answer and fail the check on answers below.
    Start(hanging.url(), 60 * 1000);
    for (int i = 0; i < 5; ++i) eng->Step(1.0 / 30);  // frames go on while the server says nothing
    RemoteConfigService::Get().FetchConfigs({}, {});   // a second fetch does not wait for the first either
    for (int i = 0; i < 5; ++i) eng->Step(1.0 / 30);
    EXPECT_TRUE(answers.empty());
    // Zero is allowed too, because the fetch thread may not have connected yet.
    EXPECT_LE(hanging.requests(), 1);  // one fetch at a time
    // Leaving the game ends the fetch: the world's end cancels and joins it.
    eng.reset();
    // The wait is zero seconds: the finish callback must already have run when the reset above
    // returns.
    EXPECT_EQ(finished.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(FetchAddress, OnlyHttpsFilesAndThisMachine) {
    for (const char* ok : {"https://example.com/settings.json", "HTTPS://example.com/", "file:///tmp/settings.json",
                           "http://127.0.0.1:8080/settings.json", "http://127.200.3.4/", "http://localhost:1/x",
                           "http://LOCALHOST/x", "http://[::1]:80/x", "http://127.0.0.1?x=1"})
        EXPECT_TRUE(CheckFetchUrl(ok).ok) << ok;
    for (const char* refused :
         {"", "http://example.com/", "http://10.0.0.1/", "http://192.168.1.1/", "http://128.0.0.1/",
          "http://127.0.0.1@example.com/", "http://127.0.0.1.example.com/", "http://localhost.example.com/",
          "http://[::2]/", "http://127.0.0.1:80x/", "ftp://127.0.0.1/", "gopher://example.com/", "https:///path",
          "https://exa mple.com/", "127.0.0.1/settings.json"}) {
        const UrlCheck c = CheckFetchUrl(refused);
        EXPECT_FALSE(c.ok) << refused;
        EXPECT_FALSE(c.reason.empty()) << refused;
    }
}

}  // namespace
