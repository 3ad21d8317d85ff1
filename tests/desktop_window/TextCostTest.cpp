// What texts cost the window from frame to frame: heap allocations, rasterised lines, font files opened.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "WindowFixture.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "hud/GUIManager.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"


using namespace engine;

namespace {

class TextCostTest : public desktoptest::WindowTest {
protected:
    // Heap allocations made while running `frames` frames.
    long AllocationsOver(Engine& eng, int frames) {
        desktoptest::allocations::Start();
        platform().Run(eng, frames);
        return desktoptest::allocations::Stop();
    }
    // A canvas over a dark backdrop, with the camera that looks at the world's plates.
    static GameObject* BackdropCanvas() {
        GameObject* canvas = ui::UIFactory::CreateCanvas("Canvas");
        ui::UIFactory::CreateImage("Back", &canvas->transform(), {0, 0}, {1000, 1800}, Color{0.1f, 0.1f, 0.2f, 1});
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().localPosition = {0, 0, -10};
        return canvas;
    }
};

TEST_F(TextCostTest, SteadyFramesOfTextAllocateNothing) {
    Engine eng;
    GameObject* canvas = BackdropCanvas();
    Transform* root = &canvas->transform();
    // What the renderer allocates of its own in a frame, without any text.
    platform().Run(eng, 3);
    const long without = AllocationsOver(eng, 10);

    ui::ColorGradient gold;
    gold.name = "TextCostGold";
    gold.topLeft = gold.topRight = Color{1, 0.9f, 0.3f, 1};
    gold.bottomLeft = gold.bottomRight = Color{1, 0.5f, 0, 1};
    ui::UIFactory::CreateText("Plain", root, "東京 Tokyo", 64, {0, 700}, {900, 100});
    ui::UIFactory::CreateText("Wrapped", root, "しんよこはま Shin-Yokohama, the third station on the line", 48,
                              {0, 400}, {500, 400});
    auto* rich = ui::UIFactory::CreateRichText("Rich", root, "Nice <color=#FF0000>Safe</color>! <b>+100</b>", 72,
                                               {0, 100}, {900, 120});
    rich->SetColorGradientPreset(gold);
    auto* fitted = ui::UIFactory::CreateText("Fitted", root, "品川 Shinagawa", 40, {0, -200}, {300, 80});
    fitted->enableAutoSizing = true;
    ui::UIFactory::CreateButton("Button", root, {0, -500}, {400, 160}, "つづける");
    // A plate standing in the world, in front of the camera.
    GameObject* plate = GameObject::Create("Plate");
    ui::RectTransform::Of(*plate).sizeDelta = {4, 1};
    auto* plateText = plate->AddComponent<ui::Text>();
    plateText->text = "新横浜";
    plateText->fontSize = 1;
    plateText->alignment = ui::TextAnchor::MiddleCenter;

    platform().Run(eng, 3);
    EXPECT_EQ(AllocationsOver(eng, 10), without);
    EXPECT_EQ(platform().lastFrame().textRasterized, 0);
    // Fading the texts changes their colour only.
    canvas->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    platform().Run(eng, 1);
    EXPECT_EQ(AllocationsOver(eng, 10), without);
}

// The HUD's texts change while a run goes on: the coin count every few frames, a near-miss popup shown
// for a moment with one of a few messages. Once each of their lines has been rasterised, changing them
// costs no allocation.
TEST_F(TextCostTest, TextsChangingEveryFrameAllocateNothingOnceTheirLinesAreKnown) {
    Engine eng;
    GameObject* canvas = BackdropCanvas();
    Transform* root = &canvas->transform();
    platform().Run(eng, 3);
    const long without = AllocationsOver(eng, 12);

    ui::Text* coins = ui::UIFactory::CreateText("Coins", root, "0", 56, {300, 800}, {300, 90});
    ui::Text* fitted = ui::UIFactory::CreateText("Distance", root, "0 m", 48, {-300, 800}, {260, 80});
    fitted->enableAutoSizing = true;
    ui::Text* popup = ui::UIFactory::CreateText("Popup", root, "", 64, {0, 200}, {900, 120});
    popup->alignment = ui::TextAnchor::MiddleCenter;
    ui::ColorGradient gold;
    gold.name = "TextCostPopupGold";
    gold.topLeft = gold.topRight = Color{1, 0.9f, 0.3f, 1};
    gold.bottomLeft = gold.bottomRight = Color{1, 0.5f, 0, 1};
    auto* points = ui::UIFactory::CreateRichText("Points", root, "", 72, {0, 0}, {900, 120});
    points->SetColorGradientPreset(gold);
    static constexpr const char* kPopups[] = {"Nice Safe!", "+10", "SPEED UP ! !", "ニアミス！ +10"};
    char number[32];
    auto frame = [&](int i) {
        std::snprintf(number, sizeof number, "%d", 1000 + i % 12);
        coins->text.assign(number);
        std::snprintf(number, sizeof number, "%d m", 20 + i % 12);
        fitted->text.assign(number);
        popup->gameObject().SetActive(i % 3 != 2);
        popup->text.assign(kPopups[(i / 3) % 4]);
        points->SetText(kPopups[(i / 2) % 4]);
        platform().Run(eng, 1);
    };
    // Warm-up: every count and message once.
    for (int i = 0; i < 24; ++i) frame(i);
    const int64_t lines = platform().text().rasterizations();
    desktoptest::allocations::Start();
    for (int i = 0; i < 12; ++i) frame(i);
    EXPECT_EQ(desktoptest::allocations::Stop(), without);
    EXPECT_EQ(platform().text().rasterizations(), lines) << "every line was rasterised in the warm-up";
}

TEST_F(TextCostTest, ATextShownAgainAfterItsLinesWereForgottenDrawsThemAgain) {
    Engine eng;
    GameObject* canvas = ui::UIFactory::CreateCanvas("Canvas");
    ui::Text* t = ui::UIFactory::CreateText("Name", &canvas->transform(), "東京", 200, {0, 0}, {1000, 400});
    t->color = Color::White();
    auto inked = [&] {
        desktop::RgbaImage img;
        EXPECT_TRUE(platform().Capture(img));
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.At(x, y)[0] > 128 ? 1 : 0;
        return n;
    };
    platform().Run(eng, 1);
    platform().CaptureNextFrame();
    platform().Run(eng, 1);
    const int shown = inked();
    ASSERT_GT(shown, 1000);
    // Long enough hidden for the atlas to forget its lines (and to take other lines in their place).
    t->gameObject().SetActive(false);
    ui::Text* other = ui::UIFactory::CreateText("Other", &canvas->transform(), "品川", 200, {0, 600}, {1000, 400});
    platform().Run(eng, 400);
    other->gameObject().SetActive(false);
    t->gameObject().SetActive(true);
    const int64_t lines = platform().text().rasterizations();
    platform().CaptureNextFrame();
    platform().Run(eng, 1);
    EXPECT_EQ(inked(), shown);
    // Its line was asked for again (and rasterised anew), not drawn from what the atlas let go.
    EXPECT_EQ(platform().text().rasterizations(), lines + 1);
}

// A tall line (a text seen close up, or one size of a text growing on the screen) takes a page of its own,
// which goes soon after the text leaves the screen; the other lines stay as they were.
TEST_F(TextCostTest, ATallTextGivesBackItsPageSoonAfterItGoes) {
    struct Case {
        const char* what;
        int fontSize;
        Vec2 box;
        int ink;  // pixels it covers at the least
    };
    const Case cases[] = {
        {"seen close up", 1000, {1080, 1600}, 20000},
        // Taller than a quarter strip, far shorter than a strip: on a strip it would take most of one.
        {"a step of a growing text", 400, {1000, 700}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        GameObject* canvas = ui::UIFactory::CreateCanvas("Canvas");
        ui::UIFactory::CreateText("Small", &canvas->transform(), "東京", 40, {0, 600}, {600, 100});
        ui::Text* big = ui::UIFactory::CreateText("Big", &canvas->transform(), "品", c.fontSize, {0, -200}, c.box);
        desktop::TextAtlas& atlas = platform().renderer().atlas();
        atlas.Clear();  // no pages of earlier tests' lines
        auto inked = [&] {
            desktop::RgbaImage img;
            platform().CaptureNextFrame();
            platform().Run(eng, 1);
            EXPECT_TRUE(platform().Capture(img));
            int n = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) n += img.At(x, y)[0] > 128 ? 1 : 0;
            return n;
        };
        platform().Run(eng, 1);
        const int shown = inked();
        ASSERT_GT(shown, c.ink) << "the glyph covers much of the window";
        const int pages = atlas.pageCount();
        ASSERT_EQ(pages, 2) << "the small line's strip, and the tall line's page of its own";
        big->gameObject().SetActive(false);
        const int64_t lines = platform().text().rasterizations();
        platform().Run(eng, 130);  // past two evictions; far less than the age of an ordinary line
        EXPECT_EQ(atlas.pageCount(), pages - 1);
        EXPECT_EQ(platform().text().rasterizations(), lines) << "the small line is kept, not rasterised again";
        big->gameObject().SetActive(true);
        EXPECT_EQ(inked(), shown) << "drawn again as it was";
        EXPECT_EQ(platform().text().rasterizations(), lines + 1);
        EXPECT_EQ(atlas.pageCount(), pages);
    }
}

// The real main scene in the window, through its countdown: "3", "2", "1", then "GO!" growing.
class MainSceneText : public TextCostTest {
protected:
    void SetUp() override {
        TextCostTest::SetUp();
        if (IsSkipped()) return;
        Preferences::Close();
        Debug::enabled = false;
        MyGame::GameManager::ResetState();
        MyGame::GameManager::currentStageNumber = 1;
        Application::systemLanguage = SystemLanguage::Japanese;
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        scenes::RegisterAll();
        eng_ = std::make_unique<Engine>();
        eng_->LoadSceneNow("MainScene");
    }
    void TearDown() override {
        eng_.reset();
        Debug::enabled = true;
        TextCostTest::TearDown();
    }
    std::unique_ptr<Engine> eng_;
};

TEST_F(MainSceneText, TheCountdownRasterisesAFewLinesAndOpensNoFontPerSize) {
    auto* hud = Trevik::Kelvor::GUIManager::Instance();
    ASSERT_NE(hud, nullptr);
    auto& text = platform().text();
    // Up to the first number: the HUD's texts are rasterised once.
    // A few seconds at most (a game paused by a lost focus would wait here forever).
    for (int i = 0; i < 600 && hud->CountdownText->text.empty(); ++i) platform().Run(*eng_, 1);
    ASSERT_FALSE(hud->CountdownText->text.empty()) << "the countdown did not start";
    const int64_t opensBefore = text.fontOpens(), linesBefore = text.rasterizations();
    int frames = 0;
    while (hud->CountdownText->enabled() && frames < 300) {
        platform().Run(*eng_, 1);
        ++frames;
    }
    ASSERT_LT(frames, 300) << "the countdown did not end";
    // "3", "2", "1" and "GO!" at its first size, and a few steps of its growth: not one per size.
    EXPECT_LE(text.fontOpens() - opensBefore, 1);
    EXPECT_LE(text.rasterizations() - linesBefore, 10);

    // A paused run: the frames draw the same texts, and the texts allocate nothing for it (what the
    // frame allocates with every text switched off stays the same).
    platform().Run(*eng_, 30);
    Trevik::Kelvor::GameManager::Instance()->Pause();
    platform().Run(*eng_, 2);
    const int64_t linesPaused = text.rasterizations();
    const long withTexts = AllocationsOver(*eng_, 10);
    EXPECT_EQ(text.rasterizations(), linesPaused);
    auto texts = GameObject::FindObjectsOfType<ui::TextBase>();
    ASSERT_GT(texts.size(), 5u);
    for (ui::TextBase* t : texts) t->SetEnabled(false);
    platform().Run(*eng_, 2);
    EXPECT_EQ(withTexts, AllocationsOver(*eng_, 10));
}

}  // namespace
