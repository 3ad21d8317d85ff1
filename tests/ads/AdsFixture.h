#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdRecorder.h"
#include "engine/ads/AdService.h"
#include "engine/ads/Consent.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/net/Reachability.h"
#include "engine/net/ScriptedRemoteConfig.h"
#include "state/GameManager.h"

namespace adstest {

using engine::ads::AdCall;
using engine::ads::AdFormat;
using engine::ads::AdRecorder;
using engine::ads::ConsentRecorder;
using engine::ads::ConsentStatus;
using engine::net::NetworkReachability;

// The persistent remote settings and both ad controllers, headless, with the recorders in place of the
// platform's services and the log captured. Nothing is answered until a test says so.
class AdsFixture : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> eng;
    RemoteConfigManager* rc = nullptr;
    GoogleAds* google = nullptr;
    OrvoAds* orvo = nullptr;
    AdRecorder* ads = nullptr;
    ConsentRecorder* consent = nullptr;
    engine::net::ScriptedRemoteConfig* remote = nullptr;
    std::vector<std::string> log;

    void SetUp() override { Restart(); }
    // A new process: everything class-wide back to its start, a fresh world.
    void Restart() {
        eng.reset();
        log.clear();
        engine::ProcessState::ResetAll();
        eng = std::make_unique<engine::Engine>();
        engine::Debug::SetSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        engine::net::Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
        remote = dynamic_cast<engine::net::ScriptedRemoteConfig*>(&engine::net::RemoteConfigService::Get().backend());
        ads = engine::ads::AdService::Get().recorder();
        consent = engine::ads::ConsentService::Get().recorder();
        ASSERT_TRUE(remote && ads && consent);
        rc = &RemoteConfigManager::EnsureCreated();
        google = &GoogleAds::EnsureCreated();
        orvo = &OrvoAds::EnsureCreated();
    }
    void TearDown() override {
        eng.reset();
        engine::Debug::ResetSink();
    }

    double now() const { return engine::Time::realtimeSinceStartup; }
    void Frames(int n) { eng->Run(n); }
    // Headless frames of 1/30 s until `seconds` of real time have passed since the start.
    void RunUntil(double seconds) {
        while (now() < seconds - 1e-6) eng->Step(1.0 / 30);
    }
    void RunFor(double seconds) { RunUntil(now() + seconds); }

    // A remote answer with these values (arrives at the start of the next frame).
    void AnswerRemote(engine::net::ConfigValues values, ConfigOrigin origin = ConfigOrigin::Remote) {
        ASSERT_TRUE(remote->Answer({origin, std::move(values)}));
    }
    // Settings in force without waiting for the 3 seconds: a remote answer with the built-in values
    // changed by `values`, delivered, and the start that follows it.
    void StartWith(engine::net::ConfigValues values) {
        engine::net::ConfigValues all = {{"AD_BannerEnabled", true}, {"AD_RewardEnabled", true},
                                         {"AD_InterEnabled", true},  {"AD_InterRate", 2},
                                         {"AD_Type", std::string("admob")}};
        for (auto& [k, v] : values) all[k] = v;
        AnswerRemote(all);
        Frames(12);  // the answer, the consent step's answers, the first answers of the ad service
    }

    size_t Logged(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
    // Index of the first log line equal to `line` (log.size() when none).
    size_t IndexOf(const std::string& line) const {
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
    std::string Log() const {
        std::string s;
        for (auto& l : log) s += l + "\n";
        return s;
    }
};

}  // namespace adstest
