// Every screen of the game in both languages, laid out headless with the desktop's real font measure: no
// text leaves its box, and no two texts, nor a text and a button it does not belong to, overlap.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/desktop/TextRasterizer.h"
#include "support/ScreenTour.h"

namespace {

using namespace screentour;

class ScreenLayoutTest : public ::testing::Test {
protected:
    engine::desktop::TextRasterizer fonts;

    void SetUp() override {
        if (!fonts.Open()) GTEST_SKIP() << "no font: " << fonts.error();
        fonts.InstallMeasurer();
    }
    void TearDown() override {
        fonts.Close();
        engine::Screen::Reset();
        engine::Debug::enabled = true;
    }
};

// What is wrong with the screen as it stands: one line per fault.
std::vector<std::string> Faults(const std::vector<const char*>& roots) {
    Found f = Collect(roots);
    std::vector<std::string> faults = f.leaving;
    for (size_t i = 0; i < f.texts.size(); ++i) {
        const Ink& a = f.texts[i];
        for (size_t j = i + 1; j < f.texts.size(); ++j) {
            const Ink& b = f.texts[j];
            if (IsBelow(a.object, b.object) || IsBelow(b.object, a.object)) continue;
            if (Overlap(a.rect, b.rect, 2))
                faults.push_back("\"" + a.text + "\" (" + a.name + ") overlaps \"" + b.text + "\" (" + b.name + ")");
        }
        for (const Ink& b : f.buttons)
            if (!IsBelow(a.object, b.object) && Overlap(a.rect, b.rect, 2))
                faults.push_back("\"" + a.text + "\" (" + a.name + ") lies on the button " + b.name);
    }
    return faults;
}

TEST_F(ScreenLayoutTest, NoTextOverlapsAnotherOrAButtonOrLeavesItsBox) {
    for (auto [lang, langName] :
         {std::pair{engine::SystemLanguage::Japanese, "ja"}, std::pair{engine::SystemLanguage::English, "en"}})
        for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}})
            for (const Screen& s : Screens()) {
                SCOPED_TRACE(testing::Message() << s.name << " " << langName << " " << w << "x" << h);
                engine::Engine eng;
                std::string missing;
                ASSERT_TRUE(Visit(eng, s, lang, w, h, missing)) << missing;
                std::ostringstream all;
                for (const std::string& f : Faults(s.roots)) all << "\n  " << f;
                EXPECT_TRUE(all.str().empty()) << all.str();
            }
}

}  // namespace
