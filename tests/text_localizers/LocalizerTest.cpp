/*
 * Tests when and how TextLocalizer replaces an authored Japanese label with its English text and
 * font size, on plain and rich text widgets. Label builds the object, an engine step lets the
 * localizer act, and the widget is then read back. The language must be set before that step,
 * since the localizer acts once and ignores later changes to the text.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "widgets/TextLocalizer.h"

using namespace engine;
using engine::ui::RichText;
using engine::ui::Text;

namespace {

struct Localizers : ::testing::Test {
    Engine eng;
    void SetUp() override { engine::ProcessState::ResetAll(); }
    void TearDown() override { Application::Reset(); }

    // An authored Japanese label; the localizer is set up inside a build, as scenes do.
    template <class Widget>
    Widget* Label(int englishFontSize) {
        // The scope lasts until the return, so the widget's and the localizer's fields are all
        // filled in while the build is still open.
        BuildScope build;
        auto* g = GameObject::Create("Label");
        auto* w = g->AddComponent<Widget>();
        w->text = "濃霧注意報！";
        w->fontSize = 40;
        auto* loc = g->AddComponent<TextLocalizer>();
        loc->englishText = "Heavy Fog!";
        // With the authored size of 40, a value of 52 gives 52 in English, while 0 leaves 40.
        loc->englishFontSize = englishFontSize;
        return w;
    }
};

TEST_F(Localizers, TextLocalizerCases) {
    struct Case {
        const char* name;
        SystemLanguage language;
        int englishFontSize;
        const char* text;
        float fontSize;
    };
    const Case cases[] = {
        {"Japanese system: untouched", SystemLanguage::Japanese, 52, "濃霧注意報！", 40},
        {"English system: English text and size", SystemLanguage::English, 52, "Heavy Fog!", 52},
        {"English size 0 keeps the authored size", SystemLanguage::English, 0, "Heavy Fog!", 40},
        {"Korean system reads English", SystemLanguage::Korean, 0, "Heavy Fog!", 40},
    };
    for (const Case& c : cases) {
        Application::systemLanguage = c.language;
        Text* plain = Label<Text>(c.englishFontSize);
        RichText* rich = Label<RichText>(c.englishFontSize);
        EXPECT_EQ(plain->text, "濃霧注意報！") << c.name << ": acts before the first frame, not when built";
        eng.Step(1.0 / 30);
        EXPECT_EQ(plain->text, c.text) << c.name;
        EXPECT_EQ(plain->fontSize, c.fontSize) << c.name;
        EXPECT_EQ(rich->text, c.text) << c.name << " (rich text)";
        EXPECT_EQ(rich->fontSize, c.fontSize) << c.name << " (rich text)";
        // A localizer that ran on every frame would put the English text back over this during the
        // second step.
        plain->text = "later";
        eng.Step(1.0 / 30);
        EXPECT_EQ(plain->text, "later") << c.name << ": acts once";
        GameObject::DestroyImmediate(&plain->gameObject());
        GameObject::DestroyImmediate(&rich->gameObject());
    }
}

TEST_F(Localizers, PlainTextWinsOverRichTextOnOneObject) {
    Application::systemLanguage = SystemLanguage::English;
    RichText* rich = nullptr;
    {
        BuildScope build;
        auto* g = GameObject::Create("Both");
        // The rich text is added first, so the plain one is not chosen merely for being the first
        // component on the object.
        rich = g->AddComponent<RichText>();
        rich->text = "リッチ";
        g->AddComponent<Text>()->text = "プレーン";
        g->AddComponent<TextLocalizer>()->englishText = "English";
    }
    eng.Step(1.0 / 30);
    EXPECT_EQ(rich->gameObject().GetComponent<Text>()->text, "English");
    // One localizer changes one widget; the other keeps its authored text.
    EXPECT_EQ(rich->text, "リッチ");
}

}  // namespace
