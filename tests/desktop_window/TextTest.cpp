/*
 * Draws single texts in a real window and checks the ink in the picture, the glyphs the font
 * covers and how many texts a frame rasterises. The drawing tests make an Engine first, build the
 * scene with MakeText, then let Frames run the loop and return the last picture. Layout works in
 * canvas units with y up, pictures in pixels from the top row down, so checks convert with the
 * canvas's scaleFactor and a flip of y.
 */
#include "WindowFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

class TextTest : public desktoptest::WindowTest {
protected:
    // A black canvas with one text of `size` in the middle (a 1000 x 400 box of the 1080 x 1920 canvas).
    template <class T = ui::Text>
    T* MakeText(const std::string& text, float size = 160) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // The background is created before the text, so it is the earlier sibling and lies behind
        // it.
        GameObject* bg = GameObject::Create("Background", &canvas->transform());
        ui::RectTransform::Of(*bg).Stretch();
        bg->AddComponent<ui::Image>()->color = Color::Black();
        GameObject* g = GameObject::Create("Text", &canvas->transform());
        auto& rt = ui::RectTransform::Of(*g);
        rt.sizeDelta = {1000, 400};
        auto* t = g->AddComponent<T>();
        t->text = text;
        t->fontSize = size;
        t->alignment = ui::TextAnchor::MiddleCenter;
        t->color = Color::White();
        return t;
    }
    // Inked pixels inside and outside the text's box.
    static std::pair<int, int> Ink(const desktop::RgbaImage& img, ui::Graphic& g) {
        const Rect r = ui::RectTransform::Of(g.gameObject()).worldRect();
        const float s = g.canvas()->scaleFactor();
        int inside = 0, outside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Red alone is enough for white on black; below half brightness, faint edge pixels
                // do not count as ink.
                if (img.At(x, y)[0] < 128) continue;
                // Picture rows run downwards and worldRect upwards: with a 960-pixel-high picture
                // and s = 0.5, row 0 becomes y = 959 / 0.5 = 1918.
                const Vec2 c{static_cast<float>(x) / s, static_cast<float>(img.height - 1 - y) / s};
                (r.Contains(c) ? inside : outside)++;
            }
        return {inside, outside};
    }
};

TEST_F(TextTest, JapaneseAndEnglishTextDrawGlyphPixels) {
    for (const char* text : {"東京", "しんよこはま", "Shin-Yokohama"}) {
        // A new Engine each round keeps the text of the round before out of the picture.
        Engine eng;
        ui::Text* t = MakeText(text);
        const auto [inside, outside] = Ink(Frames(eng, 1), *t);
        EXPECT_GT(inside, 1500) << text;
        EXPECT_EQ(outside, 0) << text;
    }
}

TEST_F(TextTest, TheFontHasEveryGlyphOfTheStationNames) {
    auto& text = platform().text();
    ASSERT_TRUE(text.isOpen()) << text.error();
    for (const char* s : {"東京", "品川", "新横浜", "しんよこはま", "とうきょう / Tokyo", "∞", "Shin-Osaka"})
        EXPECT_TRUE(text.HasGlyphs(s)) << s;
    EXPECT_FALSE(text.HasGlyphs("\xF3\xBF\xBF\xBD")) << "a private-use character has no glyph";
}

TEST_F(TextTest, LayoutMeasuresWithTheRealFont) {
    // A proportional font: W is far wider than i, and a kanji is about one em.
    EXPECT_GT(ui::TextMetrics::Width("WWWW", 100), 2 * ui::TextMetrics::Width("iiii", 100));
    // Two kanji at size 100 make about 200, with 5 units of tolerance for each.
    EXPECT_NEAR(ui::TextMetrics::Width("東京", 100), 200, 10);
}

TEST_F(TextTest, ASteadyFrameRasterisesNoText) {
    Engine eng;
    ui::Text* t = MakeText("東京 Tokyo");
    // These frames let the new text be rasterised, so that the next one shows the steady state.
    Frames(eng, 2);
    platform().Run(eng, 1);
    EXPECT_EQ(platform().lastFrame().textRasterized, 0);
    t->SetText("品川");
    platform().Run(eng, 1);
    EXPECT_EQ(platform().lastFrame().textRasterized, 1);
    platform().Run(eng, 1);
    EXPECT_EQ(platform().lastFrame().textRasterized, 0);
}

TEST_F(TextTest, RichTextGradientTintsTopAndBottom) {
    Engine eng;
    ui::ColorGradient g;
    g.name = "TextTestRedBlue";
    // Left and right corners match, so colour changes only with height and one column of pixels is
    // enough to judge it.
    g.topLeft = g.topRight = Color{1, 0, 0, 1};
    g.bottomLeft = g.bottomRight = Color{0, 0, 1, 1};
    auto* t = MakeText<ui::RichText>("■■■", 200);
    t->SetColorGradientPreset(g);
    const auto img = Frames(eng, 1);
    const Rect r = ui::RectTransform::Of(t->gameObject()).worldRect();
    const float s = t->canvas()->scaleFactor();
    // Along the middle column: the topmost inked pixel is red, the lowest blue.
    const int x = static_cast<int>((r.x + r.width / 2) * s);
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height; ++y)
        if (img.At(x, y)[0] + img.At(x, y)[2] > 200) {
            if (top < 0) top = y;
            bottom = y;
        }
    // Without ink both rows stay -1 and the difference is 0, so the test stops here before bottom
    // - 2 becomes a negative row.
    ASSERT_GT(bottom - top, 20);
    // Two pixels in from each end avoids the edge pixels blended with the background.
    EXPECT_GT(img.At(x, top + 2)[0], 150);
    EXPECT_LT(img.At(x, top + 2)[2], 80);
    EXPECT_GT(img.At(x, bottom - 2)[2], 150);
    EXPECT_LT(img.At(x, bottom - 2)[0], 80);
}

TEST_F(TextTest, RichTextColourTagsColourTheirRun) {
    Engine eng;
    auto* t = MakeText<ui::RichText>("<color=#00FF00>AAAA</color>BBBB", 120);
    const auto img = Frames(eng, 1);
    int green = 0, white = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            // White fails the low-red condition, so no pixel counts twice. Ignored tags would
            // leave green at 0, and a colour running past its closing tag would leave white at 0.
            if (p[1] > 200 && p[0] < 60) ++green;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
        }
    EXPECT_GT(green, 500);
    EXPECT_GT(white, 500);
    (void)t;
}

}  // namespace
