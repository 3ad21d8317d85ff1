// Every screen of the game in both languages, drawn in the window: each text's letters stand out from what
// is around them (the same pixels with the text taken away) by 4.5 : 1 or better. It draws two pictures of
// each of the 28 screens, some seconds on a software renderer: the one test that looks at all of them.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "WindowFixture.h"
#include "engine/core/Time.h"
#include "support/ScreenTour.h"

namespace {

using namespace screentour;

float Linear(uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const uint8_t* p) { return 0.2126f * Linear(p[0]) + 0.7152f * Linear(p[1]) + 0.0722f * Linear(p[2]); }

float Median(std::vector<float>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The contrast of a text: its letters' pixels (those the text changes most) against the same pixels drawn
// without it. Below 0: too few pixels of its own to judge.
float Contrast(const engine::desktop::RgbaImage& with, const engine::desktop::RgbaImage& without, Rect screen) {
    struct Px {
        float change, front, back;
    };
    std::vector<Px> px;
    const int x0 = std::max(0, static_cast<int>(screen.x)), x1 = std::min(with.width, static_cast<int>(screen.x + screen.width));
    const int y0 = std::max(0, static_cast<int>(screen.y)), y1 = std::min(with.height, static_cast<int>(screen.y + screen.height));
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            const int row = with.height - 1 - sy;  // pictures come top row first
            const uint8_t *a = with.At(sx, row), *b = without.At(sx, row);
            const int change = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (change > 40) px.push_back({static_cast<float>(change), Luminance(a), Luminance(b)});
        }
    if (px.size() < 12) return -1;
    // The cores of the letters, not their soft edges.
    std::sort(px.begin(), px.end(), [](const Px& a, const Px& b) { return a.change > b.change; });
    px.resize(px.size() / 2);
    std::vector<float> front, back;
    for (const Px& p : px) {
        front.push_back(p.front);
        back.push_back(p.back);
    }
    const float f = Median(front), b = Median(back);
    return (std::max(f, b) + 0.05f) / (std::min(f, b) + 0.05f);
}

class TextContrastTest : public desktoptest::WindowTest {
protected:
    void TearDown() override {
        engine::Time::timeScale = 1;
        engine::Debug::enabled = true;
        WindowTest::TearDown();
    }
};

TEST_F(TextContrastTest, EveryTextOnEveryScreenReadsAtFourAndAHalfToOne) {
    for (auto [lang, langName] :
         {std::pair{engine::SystemLanguage::Japanese, "ja"}, std::pair{engine::SystemLanguage::English, "en"}})
        for (const Screen& s : Screens()) {
            SCOPED_TRACE(testing::Message() << s.name << " " << langName);
            engine::Engine eng;
            std::string missing;
            ASSERT_TRUE(Visit(eng, s, lang, 0, 0, missing)) << missing;
            // The world holds still between the two pictures.
            engine::Time::timeScale = 0;
            const auto with = Frames(eng, 1);
            Found found = Collect(s.read.empty() ? s.roots : s.read);
            for (const Ink& t : found.texts) t.widget->SetEnabled(false);
            const auto without = Frames(eng, 1);
            engine::Time::timeScale = 1;
            ASSERT_FALSE(with.empty() || without.empty());
            std::ostringstream low;
            for (const Ink& t : found.texts) {
                ui::Canvas* canvas = ui::RectTransform::Of(t.widget->gameObject()).canvas();
                if (!canvas) continue;
                const engine::Vec2 lo = canvas->CanvasToScreen({t.rect.x, t.rect.y});
                const engine::Vec2 hi = canvas->CanvasToScreen({t.rect.x + t.rect.width, t.rect.y + t.rect.height});
                const float ratio = Contrast(with, without, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
                if (ratio >= 0 && ratio < 4.5f) low << "\n  \"" << t.text << "\" (" << t.name << ") " << ratio << " : 1";
            }
            EXPECT_TRUE(low.str().empty()) << low.str();
        }
}

}  // namespace
