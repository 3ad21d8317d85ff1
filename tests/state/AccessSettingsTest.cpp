/*
 * Checks the player's accessibility and language settings through their static accessors, with a
 * real preferences file underneath. Setters write to the store and the getters turn what is stored
 * into factors, flags or a language. The settings have no instance, so the fixture opens a new
 * database for each test, and Restart reopens that same file to show which values survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/AccessSettings.h"

namespace {

using MyGame::AccessSettings;
using Lang = AccessSettings::LanguageChoice;
using Swipe = AccessSettings::SwipeSensitivity;

class AccessSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        // The process id keeps test processes running at the same time out of each other's folder.
        // The folder is emptied first because an earlier process with the same id may have left a
        // database there.
        dir_ = std::filesystem::temp_directory_path() / ("sd-access-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(engine::Preferences::Open(dir_ / "prefs.sqlite3"));
    }
    void TearDown() override {
        engine::Preferences::Close();
        std::filesystem::remove_all(dir_);
    }
    // Closing comes before the reset, and the same path is opened again, so later reads come from
    // what reached the file and not from values held in memory.
    void Restart() {
        engine::Preferences::Close();
        engine::ProcessState::ResetAll();
        ASSERT_TRUE(engine::Preferences::Open(dir_ / "prefs.sqlite3"));
    }
    std::filesystem::path dir_;
};

TEST_F(AccessSettingsTest, DefaultsChangeNothing) {
    EXPECT_EQ(AccessSettings::Swipe(), Swipe::Normal);
    EXPECT_EQ(AccessSettings::SwipeThresholdFactor(), 1.0f);
    EXPECT_EQ(AccessSettings::HudTextScale(), 1.0f);
    EXPECT_EQ(AccessSettings::MotionFactor(), 1.0f);
    EXPECT_FALSE(AccessSettings::ColorSafe());
    EXPECT_FALSE(AccessSettings::LeftHanded());
    // With no choice stored, the language passed in comes back unchanged; Japanese and English are
    // both tried so a fixed answer would fail.
    EXPECT_EQ(AccessSettings::EffectiveLanguage(engine::SystemLanguage::Japanese), engine::SystemLanguage::Japanese);
    EXPECT_EQ(AccessSettings::EffectiveLanguage(engine::SystemLanguage::English), engine::SystemLanguage::English);
}

TEST_F(AccessSettingsTest, EachSettingSurvivesARestartAndChangesItsValue) {
    AccessSettings::SetSwipe(Swipe::High);
    AccessSettings::SetReduceMotion(true);
    AccessSettings::SetHighContrast(true);
    AccessSettings::SetColorSafe(true);
    AccessSettings::SetLeftHanded(true);
    AccessSettings::SetLanguage(Lang::English);
    Restart();
    EXPECT_EQ(AccessSettings::Swipe(), Swipe::High);
    // A high sensitivity shortens the swipe needed: the threshold is multiplied by 0.6, while Low
    // makes it 1.5 times as long.
    EXPECT_FLOAT_EQ(AccessSettings::SwipeThresholdFactor(), 0.6f);
    EXPECT_EQ(AccessSettings::MotionFactor(), 0.0f);
    EXPECT_FLOAT_EQ(AccessSettings::HudTextScale(), 1.25f);
    EXPECT_TRUE(AccessSettings::ColorSafe());
    EXPECT_TRUE(AccessSettings::LeftHanded());
    // The system language passed in is the opposite of the choice, so the result can only come
    // from the stored setting.
    EXPECT_EQ(AccessSettings::EffectiveLanguage(engine::SystemLanguage::Japanese), engine::SystemLanguage::English);

    AccessSettings::SetSwipe(Swipe::Low);
    AccessSettings::SetLanguage(Lang::Japanese);
    Restart();
    EXPECT_FLOAT_EQ(AccessSettings::SwipeThresholdFactor(), 1.5f);
    EXPECT_EQ(AccessSettings::EffectiveLanguage(engine::SystemLanguage::English), engine::SystemLanguage::Japanese);
}

TEST_F(AccessSettingsTest, StoredValuesOutOfRangeReadAsTheDefault) {
    struct Case {
        const char* key;
        std::int32_t stored;
    };
    // Each row puts one bad number under one key, such as 2 for an on/off flag or 3 for the swipe.
    // The reader must fall back to the default instead of clamping or treating non-zero as true.
    const Case cases[] = {
        {AccessSettings::kSwipeKey, 3},          {AccessSettings::kSwipeKey, -1},
        {AccessSettings::kSwipeKey, INT32_MAX},  {AccessSettings::kReduceMotionKey, 2},
        {AccessSettings::kHighContrastKey, -7},  {AccessSettings::kColorSafeKey, INT32_MIN},
        {AccessSettings::kLeftHandedKey, 99},    {AccessSettings::kLanguageKey, 3},
    };
    for (const Case& c : cases) {
        // Without this the bad value of the previous row would still be stored, and a failure
        // could not be tied to the key in the trace.
        engine::Preferences::DeleteAll();
        engine::Preferences::SetInt(c.key, c.stored);
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        EXPECT_EQ(AccessSettings::SwipeThresholdFactor(), 1.0f);
        EXPECT_EQ(AccessSettings::HudTextScale(), 1.0f);
        EXPECT_EQ(AccessSettings::MotionFactor(), 1.0f);
        EXPECT_FALSE(AccessSettings::ColorSafe());
        EXPECT_FALSE(AccessSettings::LeftHanded());
        EXPECT_EQ(AccessSettings::Language(), Lang::System);
    }
    // A value stored as another kind reads as missing.
    engine::Preferences::SetString(AccessSettings::kReduceMotionKey, "1");
    EXPECT_FALSE(AccessSettings::ReduceMotion());
}

TEST_F(AccessSettingsTest, EverySetterBumpsTheRevision) {
    const auto before = AccessSettings::Revision();
    AccessSettings::SetColorSafe(true);
    AccessSettings::SetColorSafe(false);
    // Only the difference is compared, so the test does not depend on where the counter starts.
    // Switching on and back off counts as two changes even though the value ends where it began.
    EXPECT_EQ(AccessSettings::Revision(), before + 2);
}

}  // namespace
