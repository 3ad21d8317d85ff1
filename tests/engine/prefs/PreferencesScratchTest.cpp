#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "support/TempDir.h"

namespace {

using engine::Preferences;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ScratchTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file = dir.path() / Preferences::kFileName;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        ASSERT_TRUE(Preferences::Open(file));
        Preferences::SetInt("COINS", 120);
        Preferences::SetString("NAME", "hikari");
        Preferences::SetFloat("VOLUME", 0.5f);
        ASSERT_TRUE(Preferences::Save());
    }
    void TearDown() override { Preferences::Close(); }
};

// Whatever happens inside a scratch (sets, deletions, a wipe, saves), reads see it, the file never does, and
// the end brings back exactly the values from before.
TEST_F(ScratchTest, ChangesAreSeenThenDroppedAndNeverWritten) {
    struct Case {
        const char* name;
        void (*change)();
    };
    const Case cases[] = {
        {"set", [] { Preferences::SetInt("COINS", 999); Preferences::SetInt("NEW", 1); }},
        {"delete", [] { Preferences::DeleteKey("NAME"); Preferences::DeleteKey("COINS"); }},
        {"wipe", [] { Preferences::DeleteAll(); Preferences::SetInt("COINS", 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Bytes(file);
        const long written = Preferences::writtenSaveCount();
        ASSERT_TRUE(Preferences::BeginScratch());
        EXPECT_TRUE(Preferences::InScratch());
        c.change();
        const std::int32_t coinsInside = Preferences::GetInt("COINS");
        EXPECT_TRUE(Preferences::Save());
        EXPECT_TRUE(Preferences::Save());
        EXPECT_EQ(Bytes(file), before);
        EXPECT_EQ(Preferences::writtenSaveCount(), written);
        EXPECT_NE(coinsInside, 120);
        Preferences::EndScratch();
        EXPECT_FALSE(Preferences::InScratch());
        EXPECT_EQ(Preferences::GetInt("COINS"), 120);
        EXPECT_EQ(Preferences::GetString("NAME"), "hikari");
        EXPECT_FLOAT_EQ(Preferences::GetFloat("VOLUME"), 0.5f);
        EXPECT_FALSE(Preferences::HasKey("NEW"));
        // Nothing of the scratch is pending either: a save now leaves the file as it was.
        EXPECT_TRUE(Preferences::Save());
        EXPECT_EQ(Bytes(file), before);
    }
}

// Changes made before the scratch reach the file as it begins, so a process killed inside it leaves the
// file at the state the scratch started from; reopening (as the next launch does) reads that state.
TEST_F(ScratchTest, PendingChangesAreWrittenFirstAndAKillInsideLeavesThem) {
    Preferences::SetInt("COINS", 130);
    ASSERT_TRUE(Preferences::BeginScratch());
    Preferences::SetInt("COINS", 4000);
    Preferences::Save();
    // The process dies here: the next launch opens the file.
    ASSERT_TRUE(Preferences::Open(file));
    EXPECT_FALSE(Preferences::InScratch());
    EXPECT_EQ(Preferences::GetInt("COINS"), 130);
}

TEST_F(ScratchTest, BeginningTwiceKeepsTheFirstStartAndEndingWithoutOneChangesNothing) {
    Preferences::EndScratch();
    EXPECT_EQ(Preferences::GetInt("COINS"), 120);
    ASSERT_TRUE(Preferences::BeginScratch());
    Preferences::SetInt("COINS", 1);
    EXPECT_FALSE(Preferences::BeginScratch());
    Preferences::SetInt("COINS", 2);
    Preferences::EndScratch();
    EXPECT_EQ(Preferences::GetInt("COINS"), 120);
    // Saves work again after the scratch.
    Preferences::SetInt("COINS", 121);
    ASSERT_TRUE(Preferences::Save());
    ASSERT_TRUE(Preferences::Open(file));
    EXPECT_EQ(Preferences::GetInt("COINS"), 121);
}

}  // namespace
