// Pictures as the game loads them: every one its scenes show must load, and one that cannot is a clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/Png.h"
#include "engine/desktop/SpriteLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "reserve/ImageLocalizer.h"
#include "route/StageInfoManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

using engine::desktop::SpriteLibrary;

namespace {

// The scenes a player can reach.
constexpr const char* kGameScenes[] = {"TitleScene", "MainScene"};

// Resource paths of the pictures a scene's images show, or would show in English, once its objects started.
std::set<std::string> PicturesOf(const char* scene) {
    engine::Engine eng;
    eng.LoadSceneNow(scene);
    // The world runs before it is searched, because objects may choose or swap their sprites while
    // starting. The paths are collected as strings of their own, so the result stays valid after
    // eng and its objects go at the end of this function.
    eng.Run(2);
    std::set<std::string> paths;
    for (auto* img : engine::GameObject::FindObjectsOfType<engine::ui::Image>(true))
        if (!img->sprite.path.empty()) paths.insert(img->sprite.path);
    // SetUp makes the system language Japanese, so an image's current sprite need not be the
    // English one. The localizer's own field is read as well to cover it. A picture found both
    // ways, or in several images, is in the set once.
    for (auto* loc : engine::GameObject::FindObjectsOfType<ImageLocalizer>(true))
        if (!loc->englishImage.path.empty()) paths.insert(loc->englishImage.path);
    return paths;
}

// "path: why" for each picture that does not load.
std::vector<std::string> Unloadable(const std::set<std::string>& paths) {
    std::vector<std::string> problems;
    for (const auto& p : paths) {
        // A fresh string for each picture, so that a reason cannot carry over from the one before.
        std::string error;
        if (!SpriteLibrary::Load(p, &error)) problems.push_back(p + ": " + error);
    }
    return problems;
}

// The log switch, the log sink, the resource root and the language are shared by the whole
// process, so each test starts from SetUp's values, and TearDown puts the log and the root back
// for whatever runs next.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        engine::Resources::SetRoot(std::filesystem::path(SD_BINARY_DIR) / "assets");
        engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        scenes::RegisterAll();
    }
    void TearDown() override {
        engine::Debug::enabled = true;
        // The sink of the error test writes into a vector local to that test, so it must not stay
        // installed once the test is over.
        engine::Debug::ResetSink();
        // The root moves back before the temporary folder is deleted, so it does not point at a
        // folder that is gone. dir_ is empty when a test made no folder, and then nothing is
        // removed.
        engine::Resources::SetRoot(std::filesystem::path(SD_BINARY_DIR) / "assets");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::filesystem::path Folder() {
        // The process id keeps test processes running at the same time out of each other's folder:
        // process 4242 gets sd_pictures_4242.
        dir_ = std::filesystem::temp_directory_path() / ("sd_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "GUI");
        return dir_;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(Pictures, EveryPictureTheGamesScenesShowLoads) {
    int scenesSeen = 0;
    for (const char* scene : kGameScenes) {
        // An unregistered scene is skipped, and the count after the loop keeps the test from
        // passing with no scene looked at.
        if (!engine::Engine::HasScene(scene)) continue;
        ++scenesSeen;
        const auto problems = Unloadable(PicturesOf(scene));
        EXPECT_TRUE(problems.empty()) << scene << ": " << testing::PrintToString(problems);
    }
    EXPECT_GT(scenesSeen, 0);
}

TEST_F(Pictures, APictureThatCannotLoadIsAnErrorNamingIt) {
    const auto dir = Folder();
    engine::desktop::RgbaImage swatch;
    swatch.width = swatch.height = 2;
    // 2 x 2 pixels of four bytes each make 16.
    swatch.pixels.assign(16, 200);
    ASSERT_TRUE(engine::desktop::Png::Write(dir / "GUI" / "Good.png", swatch));
    // Only the PNG signature is right, so the file passes for a PNG by its first bytes and fails
    // on reading further. Each temporary stream closes at the end of its statement, so the files
    // are complete before anything loads them.
    std::ofstream(dir / "GUI" / "Broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing more";
    std::ofstream(dir / "GUI" / "Text.bmp", std::ios::binary) << "not a bitmap at all";
    engine::Resources::SetRoot(dir);

    // Only GUI/Good may load. The other four are a PNG cut short, a file that does not exist, text
    // under a .bmp name and a path that climbs out of the root.
    const auto problems = Unloadable({"GUI/Good", "GUI/Broken", "GUI/Missing", "GUI/Text", "../GUI/Good"});
    ASSERT_EQ(problems.size(), 4u) << testing::PrintToString(problems);
    for (const auto& p : problems) {
        const auto colon = p.find(": ");  // a reason follows the path
        ASSERT_NE(colon, std::string::npos) << p;
        // At least one character must follow the separator. For "GUI/Broken: x" the colon is at 10
        // and 12 < 13 holds; with an empty reason the size would be 12 and the check fails.
        EXPECT_LT(colon + 2, p.size()) << p;
    }
    auto tex = SpriteLibrary::Load("GUI/Good");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);

    // While the game runs, the image shows its colour, and the log says so as an error, once.
    engine::Debug::enabled = true;
    std::vector<std::pair<engine::LogLevel, std::string>> logged;
    // The message arrives as a view, so it is copied into a string that can still be read after
    // the call.
    engine::Debug::SetSink([&](engine::LogLevel level, std::string_view m) { logged.emplace_back(level, m); });
    SpriteLibrary library;
    EXPECT_EQ(library.Get("GUI/Broken"), nullptr);
    // The second request must find the failure remembered: null again, with no second log entry.
    EXPECT_EQ(library.Get("GUI/Broken"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, engine::LogLevel::Error);
    EXPECT_NE(logged[0].second.find("GUI/Broken"), std::string::npos) << logged[0].second;
    EXPECT_TRUE(library.Get("GUI/Good"));
}
