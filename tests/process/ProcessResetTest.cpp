/*
 * Dirties each kind of class-wide state in turn and checks that ProcessState::ResetAll brings it
 * back to its value at process start. Kinds() is the table behind the test: a row pairs a change
 * with a check that can see that change, and the fixture's parameter is an index into the table.
 * The order inside a case matters: dirty, prove the check fails, reset, then check the
 * registration and the state. New class-wide state is covered by adding a row, as the suite's
 * range and test names are read from the same table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "engine/physics/ObjectBounds.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/ColorGradient.h"
#include "hud/GUIManager.h"
#include "route/StageInfoManager.h"
#include "runstate/GameEvent.h"
#include "state/Crypto.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace {

using Trevik::Kelvor::GameEvent;
using Trevik::Kelvor::GameEventBus;
using Trevik::Kelvor::GameEventListener;

// One kind of class-wide state: the name its class registers its reset under, how a case leaves it
// dirty, and how a case finds it as the process began.
struct Kind {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores. Two rows may share a registered name, as SceneRegistry and
    // TemplateRegistry share "Engine", but not a label.
    const char* label;
    // A std::string rather than a literal because the EventBus row builds its name at run time
    // from typeid.
    std::string name;
    std::function<void()> dirty;
    // Must return false straight after dirty() and true after a reset. It may itself touch the
    // state, as the Random row does by drawing a number.
    std::function<bool()> clean;
};

struct NullListener : GameEventListener {
    void OnEvent(const GameEvent&) override {}
};
NullListener gListener;  // outlives every case, as a leaked subscriber would

// Counts the lines that reach the sink installed by the Logger row, which is how that row tells
// whether its sink is still in place.
int gSunk = 0;

// Builds a new table on each call without running any of its functions, so calling it merely to
// count rows or read a label changes no state. Clean means as the process began, which is not
// always empty: ObjectBounds must have its provider again, and CoinManager must be back to one
// handler.
std::vector<Kind> Kinds() {
    using namespace engine;
    using MyGame::GameManager;
    return {
        {"Time", "Time", [] { Time::timeScale = 0; Time::frameCount = 99; },
         [] { return Time::timeScale == 1 && Time::frameCount == 0; }},
        {"Logger", "Debug",
         [] {
             // The switch and the sink are separate pieces of state, and the check below needs
             // both of them restored.
             Debug::enabled = false;
             Debug::SetSink([](LogLevel, std::string_view) { ++gSunk; });
         },
         [] {
             // Nothing here reads the sink back, so the check logs a line and watches the counter:
             // with the dirty sink still installed and logging on, gSunk would have risen by one.
             const int before = gSunk;
             Debug::LogWarning("process reset test: this line goes to the standard error");
             return Debug::enabled && gSunk == before;
         }},
        {"Application", "Application",
         [] {
             Application::targetFrameRate = 30;
             Application::OpenURL("https://example.invalid/");
             // The case carries on after this call and reads the request back through
             // quitRequested().
             Application::Quit();
         },
         [] {
             return Application::targetFrameRate == -1 && Application::openedURLs().empty() &&
                    !Application::quitRequested();
         }},
        {"Random", "Random", [] { Random::InitState(99); },
         [] {
             // Compares one draw from the game's generator with the first draw of a new generator
             // seeded with 1. The draw moves the game's generator on, so a second call without a
             // reset in between would compare its second number with a first one.
             Rng fresh(1);
             return Random::Game().Next() == fresh.Next();
         }},
        {"SceneRegistry", "Engine", [] { Engine::RegisterScene("DirtyScene", [] {}); },
         [] { return !Engine::HasScene("DirtyScene"); }},
        {"TemplateRegistry", "Engine", [] { Engine::RegisterTemplate("DirtyTemplate", [] { return nullptr; }); },
         [] { return !Engine::HasTemplate("DirtyTemplate"); }},
        {"EventBus", std::string("EventBus<") + typeid(GameEvent).name() + ">",
         [] { GameEventBus::Subscribe(&gListener); }, [] { return GameEventBus::listenerCount() == 0; }},
        {"Screen", "Screen", [] { Screen::SetResolution(10, 20); },
         [] { return Screen::width == Screen::kDefaultWidth && Screen::height == Screen::kDefaultHeight; }},
        {"Resources", "Resources", [] { Resources::SetRoot("/elsewhere"); },
         [] { return Resources::Root() == "assets"; }},
        {"Preferences", "Preferences", [] { Preferences::SetInt("DIRTY", 5); },
         [] { return !Preferences::HasKey("DIRTY"); }},
        {"ColorGradient", "ColorGradient", [] { ui::ColorGradient::Register({"Dirty"}); },
         [] { return ui::ColorGradient::Find("Dirty") == nullptr; }},
        {"ObjectBounds", "ObjectBounds", [] { ObjectBounds::SetRendererBoundsProvider(nullptr); },
         [] { return ObjectBounds::HasRendererBoundsProvider(); }},
        {"MeshLibrary", "MeshLibrary", [] { MeshLibrary::Get("Dirty", [] { return MeshBuilder::Box(); }); },
         [] { return !MeshLibrary::Has("Dirty"); }},
        {"MaterialLibrary", "MaterialLibrary",
         [] { MaterialLibrary::Get("Dirty", [] { return Material::Create("Standard"); }); },
         [] { return !MaterialLibrary::Has("Dirty"); }},
        {"GameManager", "MyGame::GameManager",
         [] {
             // Three unrelated fields are changed and all three must come back, so a reset that
             // forgets one of them still fails the row.
             GameManager::currentStageNumber = 9;
             GameManager::scoreLists.push_back({1, 100, "2024/01/01"});
             GameManager::keepLogging = true;
         },
         [] {
             return GameManager::currentStageNumber == 1 && GameManager::scoreLists.empty() &&
                    !GameManager::keepLogging;
         }},
        {"Crypto", "Crypto", [] { Crypto::Init(std::optional<std::string>{}, std::optional<std::string>{}); },
         [] { return !Crypto::Inited(); }},
        {"SettingsManager", "SettingsManager",
         [] { MyGame::SettingsManager::systemLanguage = SystemLanguage::Japanese; },
         [] { return MyGame::SettingsManager::systemLanguage == SystemLanguage{}; }},
        {"TextManager", "TextManager", [] { TextManager::Init(TextManager::LANGUAGE::ENGLISH); },
         [] { return TextManager::sDictionary.empty(); }},
        {"SoundManager", "SoundManager",
         [] {
             // Empty handlers are enough, since the check counts subscribers and does not raise
             // the events.
             MyGame::SoundManager::MusicStatusChanged.Add([](bool) {});
             MyGame::SoundManager::SoundStatusChanged.Add([](bool) {});
         },
         [] {
             return MyGame::SoundManager::MusicStatusChanged.size() == 0 &&
                    MyGame::SoundManager::SoundStatusChanged.size() == 0;
         }},
        {"CoinManager", "CoinManager", [] { Pomral::CoinManager::CoinsUpdated().Add([](std::int32_t) {}); },
         [] { return Pomral::CoinManager::CoinsUpdated().size() == 1; }},  // its own do-nothing handler
        {"GUIManager", "MyGame::Progress", [] { Trevik::Kelvor::GUIManager::showHintCount = 3; },
         [] { return Trevik::Kelvor::GUIManager::showHintCount == 0; }},
        {"StageInfoManager", "StageInfoManager", [] { StageInfoManager::Instance().Initialize(); },
         [] { return StageInfoManager::Instance().StageInfos.empty() && StageInfoManager::Instance().stageMapList.empty(); }},
    };
}

// The parameter is a row index and not a Kind, so the table is looked up again inside the test.
class ProcessReset : public ::testing::TestWithParam<size_t> {
protected:
    // Runs before the body of each case, so a row starts from reset state whatever ran earlier,
    // and the body calls it a second time to stand for the next case.
    void SetUp() override { engine::ProcessState::ResetAll(); }
};

// A case that dirties a kind of state, then the first step of the next case's fixture: the next case
// finds the state as the process began.
TEST_P(ProcessReset, TheNextCaseFindsTheStateAsTheProcessBegan) {
    // Copied by value because the vector returned by Kinds() is a temporary that is gone at the
    // end of this statement.
    const Kind kind = Kinds()[GetParam()];
    kind.dirty();
    // Guards against an empty proof: if dirty() changed nothing that clean() can see, the last
    // expectation would pass without any reset. ASSERT ends the case here, as the rest would mean
    // nothing.
    ASSERT_FALSE(kind.clean()) << "the case did not dirty " << kind.label;
    SetUp();
    // Checked apart from the state itself, so a missing or renamed registration is reported by its
    // name and not just as state left dirty.
    EXPECT_TRUE(engine::ProcessState::IsRegistered(kind.name)) << kind.name;
    EXPECT_TRUE(kind.clean()) << kind.label;
}

// Range excludes its end, so the indices run from 0 to size - 1. The lambda turns an index into
// its row's label, which makes a failing kind readable in the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, ProcessReset, ::testing::Range<size_t>(0, Kinds().size()),
                         [](const auto& info) { return std::string(Kinds()[info.param].label); });

}  // namespace
