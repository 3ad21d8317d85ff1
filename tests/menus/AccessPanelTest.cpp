/*
 * Drives the accessibility page of the loaded title scene by taps and checks each result twice: in
 * AccessSettings and in the text on screen. The helpers read those texts through the fixture's ui
 * pointer, so a test must fetch ui again whenever the title scene has been loaded anew. Restart
 * reopens the same preferences file, which shows that a choice was saved and not just held in
 * memory.
 */
#include "TitleFixture.h"
#include "access/AccessPanel.h"
#include "state/AccessSettings.h"
#include "support/TempDir.h"
#include "text/TextManager.h"

namespace sdtest {
namespace {

using MyGame::AccessSettings;
using Pomral::AccessPanel;

// The real title scene on a Japanese system, with its preferences in a file so a restart can reopen them.
class AccessPanelTest : public TitleFixture {
protected:
    TempDir dir;

    void BeforeLoad() override { ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3")); }
    void TearDown() override {
        // Closed before the base teardown, and while dir still exists: members are destroyed only
        // after TearDown returns.
        engine::Preferences::Close();
        TitleFixture::TearDown();
    }

    // Reaches the page from the menu by way of the settings. An ASSERT leaves only this helper, so
    // a failed tap is recorded and the calling test still goes on.
    void OpenAccessPage() {
        Frames(1);
        ASSERT_TRUE(TapOn("SettingsButton"));
        ASSERT_TRUE(TapOn("AccessibilityButton"));
        ASSERT_STREQ(ui->OpenPanelName(), "access");
    }
    // What the row's value pill says.
    std::string Value(const char* row) {
        return TextAt(ui->accessUI.get(), std::string("Card/") + row + "/Value/Text");
    }
    std::string Station() { return TextAt(ui->_stage.get(), "StationPanel/Panel/StationName"); }
    std::string SettingsTitle() { return TextAt(ui->settingsUI.get(), "Card/TitleBand/Title"); }
    // The app quits and starts again on the same system: the saved file is all that is left.
    void Restart() {
        engine::Preferences::Close();
        ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3"));
        // Statics outlive the simulated quit, so state is reset and the device language set before
        // the settings initialize and the scene loads.
        MyGame::GameManager::ResetState();
        engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre;
        scenes::RegisterAll();
        ASSERT_TRUE(eng.LoadSceneNow("TitleScene"));
        // The load made a new title, and Value, Station and SettingsTitle all read through ui.
        ui = Pomral::TitleUIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
};

TEST_F(AccessPanelTest, TappingEachRowStoresAndShowsItsNextValue) {
    OpenAccessPage();
    // The order matters: each before is what the earlier taps left. Three swipe taps go ふつう, たかい,
    // ひくい and back to ふつう. The captureless lambdas read the setting when called, after the tap.
    const struct Case {
        const char* row;
        const char* before;
        const char* after;
        bool (*stored)();
    } cases[] = {
        {"SwipeSensitivityRow", "ふつう", "たかい",
         [] { return AccessSettings::Swipe() == AccessSettings::SwipeSensitivity::High; }},
        {"SwipeSensitivityRow", "たかい", "ひくい",
         [] { return AccessSettings::Swipe() == AccessSettings::SwipeSensitivity::Low; }},
        {"SwipeSensitivityRow", "ひくい", "ふつう",
         [] { return AccessSettings::Swipe() == AccessSettings::SwipeSensitivity::Normal; }},
        {"ReduceMotionRow", "オフ", "オン", [] { return AccessSettings::ReduceMotion(); }},
        {"HighContrastRow", "オフ", "オン", [] { return AccessSettings::HighContrast(); }},
        {"ColorSafeRow", "オフ", "オン", [] { return AccessSettings::ColorSafe(); }},
        {"LeftHandedRow", "オフ", "オン", [] { return AccessSettings::LeftHanded(); }},
        {"LeftHandedRow", "オン", "オフ", [] { return !AccessSettings::LeftHanded(); }},
        // Japanese on a Japanese system: nothing on screen changes language.
        {"LanguageRow", "端末の設定", "日本語",
         [] { return AccessSettings::Language() == AccessSettings::LanguageChoice::Japanese; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " from " + c.before);
        EXPECT_EQ(Value(c.row), c.before);
        // Fatal on failure, because a missed tap would put the following cases of the same row one
        // step off.
        ASSERT_TRUE(TapOn(c.row));
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(Value(c.row), c.after);
        EXPECT_STREQ(ui->OpenPanelName(), "access");
    }
    ASSERT_TRUE(TapOn("AccessBackButton"));
    EXPECT_STREQ(ui->OpenPanelName(), "settings");

    // Stored at once: a restart finds every value.
    Restart();
    // These three started off and were left on, so a return to the starting values would show
    // here.
    EXPECT_TRUE(AccessSettings::ReduceMotion());
    EXPECT_TRUE(AccessSettings::HighContrast());
    EXPECT_TRUE(AccessSettings::ColorSafe());
    // Two taps here and three on the swipe row brought both back to where they began.
    EXPECT_FALSE(AccessSettings::LeftHanded());
    EXPECT_EQ(AccessSettings::Swipe(), AccessSettings::SwipeSensitivity::Normal);
    OpenAccessPage();
    EXPECT_EQ(Value("ReduceMotionRow"), "オン");
}

TEST_F(AccessPanelTest, ChoosingALanguageSwitchesTheScreenAtOnceAndAfterARestart) {
    OpenAccessPage();
    ASSERT_EQ(Station(), "東  京");
    ASSERT_EQ(SettingsTitle(), "設定");
    ASSERT_TRUE(TapOn("LanguageRow"));  // system -> Japanese: the same language, no reload
    ASSERT_TRUE(TapOn("LanguageRow"));  // -> English
    ASSERT_NE(Pomral::TitleUIManager::Instance(), nullptr);
    // The change to English reloads the title, so the old pointer must not be used for the checks
    // below.
    ui = Pomral::TitleUIManager::Instance();
    EXPECT_EQ(MyGame::SettingsManager::systemLanguage, engine::SystemLanguage::English);
    EXPECT_EQ(engine::Application::systemLanguage, engine::SystemLanguage::Japanese) << "the system's own stays";
    EXPECT_EQ(Station(), "Tokyo");
    EXPECT_EQ(SettingsTitle(), "OPTIONS");
    EXPECT_EQ(TextManager::Get(TextManager::KEY::FOG), "Heavy Fog!");
    EXPECT_STREQ(ui->OpenPanelName(), "access") << "the page the player was on opens again";
    EXPECT_EQ(Value("LanguageRow"), "ENGLISH");
    EXPECT_EQ(Value("ReduceMotionRow"), "OFF");

    Restart();
    Frames(1);
    // Restart sets the device to Japanese, so English text can only come from the stored choice.
    EXPECT_EQ(Station(), "Tokyo");
    EXPECT_EQ(TextAt(ui->menuButtons.get(), "SettingsButton/Text"), "OPTIONS");
    EXPECT_STREQ(ui->OpenPanelName(), "menu") << "a restart opens on the menu";

    OpenAccessPage();
    // The choice cycles through three values, so one tap from the stored English reaches the
    // system setting.
    ASSERT_TRUE(TapOn("LanguageRow"));  // -> system: Japanese again
    ui = Pomral::TitleUIManager::Instance();
    EXPECT_EQ(Station(), "東  京");
    EXPECT_EQ(SettingsTitle(), "設定");
    EXPECT_EQ(Value("LanguageRow"), "端末の設定");
}

}  // namespace
}  // namespace sdtest
