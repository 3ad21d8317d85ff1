#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace sdtest {

// A fresh world on a fresh install, the route map built, the game's random numbers seeded, the log caught.
class RouteTest : public ::testing::Test {
protected:
    engine::Engine eng;
    std::vector<std::string> errors;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        MyGame::SettingsManager::systemLanguage = engine::SystemLanguage::Japanese;
        StageInfoManager::Instance().Initialize();
        engine::Random::InitState(7);
        engine::Debug::enabled = true;
        engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Debug::ResetSink();
        MyGame::GameManager::ResetState();
        MyGame::SettingsManager::systemLanguage = engine::SystemLanguage::English;
    }

    void Frames(int n, double seconds = 1.0 / 30.0) { eng.Run(n, seconds); }

    // The route-map index of panel `k` (1-based) of station `station`'s stretch.
    static int Entry(int station, int k) {
        const int first = StageInfoManager::getStationMapList(station);
        return first < 0 ? -1 : first + k - 1;
    }
    static const StageMap& Map(int index) { return StageInfoManager::Instance().stageMapList[static_cast<size_t>(index)]; }
};

}  // namespace sdtest
