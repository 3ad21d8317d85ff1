// The title through the GL renderer: the menu and the logo where they belong, the scenery merged into a few
// draws, and the window's close asking once before it quits.
#include <SDL.h>

#include "WindowFixture.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Render.h"
#include "engine/ui/WidgetLocator.h"
#include "menus/TitleUIManager.h"
#include "route/StageInfoManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace {

// Each test loads a fresh title scene into the one window the base class shares.
class TitleSceneWindow : public desktoptest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // scene would be loaded with no window open.
        if (IsSkipped()) return;
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        MyGame::GameManager::ResetState();
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        eng_ = std::make_unique<engine::Engine>();
        scenes::RegisterAll();
        eng_->LoadSceneNow("TitleScene");
    }
    void TearDown() override {
        // The world goes before the base class removes the test's folder.
        eng_.reset();
        engine::Debug::enabled = true;
        engine::Application::ClearQuitRequest();
        WindowTest::TearDown();
    }
    std::unique_ptr<engine::Engine> eng_;
};

TEST_F(TitleSceneWindow, MenuLogoAndSceneryAreDrawn) {
    const auto img = Frames(*eng_, 10);
    ASSERT_FALSE(img.empty());
    auto at = [&](const char* name) {
        auto p = engine::ui::WidgetLocator::ScreenCentre(name);
        EXPECT_TRUE(p.has_value()) << name;
        // y counts up from the bottom, so +30 lands above the centre. A missing widget fails the
        // test but gives black instead of reading an empty optional.
        return p ? desktoptest::ColorAt(img, p->x, p->y + 30) : desktoptest::Rgb{};
    };
    const auto start = at("StartButton");  // above the label's middle: the face
    EXPECT_GT(start.g, start.r + 0.2f) << start;
    const auto logo = at("TitleLogo");
    EXPECT_LT(logo.luminance(), 0.3f) << logo;
    EXPECT_GT(logo.b, logo.r) << logo;
    const engine::RenderStats& drawn = platform().lastFrame().scene;
    // The floor on triangles keeps an almost empty picture from passing the limit on draws below.
    EXPECT_GT(drawn.triangles, 10000);
    EXPECT_LE(drawn.drawCalls, 40);
}

TEST_F(TitleSceneWindow, WindowCloseAsksToRateFirst) {
    Frames(*eng_, 2);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(platform().RunFrame(*eng_));
    EXPECT_FALSE(engine::Application::quitRequested());
    Frames(*eng_, 2);
    EXPECT_TRUE(engine::GameObject::Find("RateWindow") != nullptr);
    // SDL copies a pushed event, so the same struct serves twice; this time RateWindow is already
    // up and the close goes through.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(platform().RunFrame(*eng_));
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
