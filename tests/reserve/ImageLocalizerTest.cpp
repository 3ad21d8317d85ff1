/*
 * Checks that a logo keeps its own sprite on a Japanese system and takes the English one on other
 * languages, by building it anew for each language and stepping one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Image.h"
#include "reserve/ImageLocalizer.h"

using namespace engine;
using engine::ui::Image;
using engine::ui::Sprite;

namespace {

struct Localizers : ::testing::Test {
    Engine eng;
    void SetUp() override { engine::ProcessState::ResetAll(); }
    void TearDown() override { Application::Reset(); }
};

TEST_F(Localizers, ImageLocalizerSwapsThePictureOffJapaneseSystems) {
    for (SystemLanguage lang : {SystemLanguage::Japanese, SystemLanguage::English, SystemLanguage::Chinese}) {
        // Set before the logo is built, since the component makes its choice as it starts.
        Application::systemLanguage = lang;
        Image* image = nullptr;
        {
            BuildScope build;
            auto* g = GameObject::Create("Logo");
            image = g->AddComponent<Image>();
            image->sprite = Sprite("GUI/TitleLogo");
            g->AddComponent<ImageLocalizer>()->englishImage = Sprite("GUI/TitleLogo_en");
        }
        eng.Step(1.0 / 30);
        EXPECT_EQ(image->sprite.path, lang == SystemLanguage::Japanese ? "GUI/TitleLogo" : "GUI/TitleLogo_en");
        // Removes the logo before the next language is tried; image must not be used after this.
        GameObject::DestroyImmediate(&image->gameObject());
    }
}

}  // namespace
