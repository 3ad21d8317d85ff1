/*
 * Loads the title scene for the menu tests and gives them the means to work it as a player would.
 * Setup puts process state, language, settings, stages and the reward clock in place before the
 * scene loads, since the scene is built on them. Tests then move time in two separate ways, engine
 * frames and the reward clock, and tap widgets by name through scripted input. The lookup helpers
 * accept null, so they can be chained without checks between them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ads/RemoteConfigManager.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetLocator.h"
#include "menus/DailyRewardController.h"
#include "menus/TitleUIManager.h"
#include "route/StageInfoManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace sdtest {

// The real "TitleScene", headless, on a fresh install, with the daily reward's clock in the test's hands: loaded
// but not yet stepped.
class TitleFixture : public ::testing::Test {
protected:
    // 2024-05-01 09:00 UTC.
    static constexpr std::int64_t kMay1 = 638'501'508'000'000'000;

    engine::Engine eng;
    // Goes stale when the title loads again, as after a language switch; the test must then fetch
    // the new instance.
    Pomral::TitleUIManager* ui = nullptr;
    std::int64_t now = kMay1;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
        // Set ahead of the settings, and after the reset that opens setup.
        engine::Application::systemLanguage = language();
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        // Reads the member on each call, so AdvanceClock takes effect without setting the clock
        // again.
        Pomral::DailyRewardController::clock = [this] { return now; };
        engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre;
        BeforeLoad();
        scenes::RegisterAll();
        ASSERT_TRUE(eng.LoadSceneNow("TitleScene"));
        ui = Pomral::TitleUIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { engine::Debug::enabled = true; }

    virtual engine::SystemLanguage language() const { return engine::SystemLanguage::Japanese; }
    // Runs with the settings ready and the scene not yet loaded, for a derived fixture to change
    // what the scene will find.
    virtual void BeforeLoad() {}

    void Frames(int n) { eng.Run(n); }
    // Moves the reward clock alone; no frame runs.
    void AdvanceClock(std::int64_t ticks) { now += ticks; }

    // A tap at the centre of the active widget `name`, through the pointer; false when there is none.
    bool TapOn(std::string_view name) {
        auto at = engine::ui::WidgetLocator::ScreenCentre(name);
        if (!at) return false;
        auto& input = engine::ScriptedInput::Get();
        input.Tap(input.frame(), *at);
        // Gives the scripted tap frames to be played and acted on. True means that the widget was
        // found and tapped, not that it responded.
        Frames(3);
        return true;
    }

    static engine::GameObject* Child(engine::GameObject* root, std::string_view path) {
        if (!root) return nullptr;
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static std::string TextAt(engine::GameObject* root, std::string_view path) {
        engine::GameObject* g = Child(root, path);
        auto* t = g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
        // The marker tells a missing label from one whose text is empty.
        return t ? t->text : "<none>";
    }
    static bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

    static std::int32_t Coins() {
        auto* w = Pomral::CoinManager::Instance();
        // Without a coin manager the answer is -1, distinct from a balance of 0.
        return w ? w->Coins : -1;
    }
    static RemoteConfigManager& Config() { return *RemoteConfigManager::instance(); }
    const engine::AudioLog& Log() { return *engine::AudioSystem::Get().log(); }
};

}  // namespace sdtest
