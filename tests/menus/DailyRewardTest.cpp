#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "menus/DailyRewardController.h"

namespace {

using Pomral::DailyRewardController;
constexpr std::int64_t kHour = DailyRewardController::kTicksPerHour;
constexpr std::int64_t kMinute = DailyRewardController::kTicksPerMinute;
constexpr std::int64_t kMay1 = 638'501'508'000'000'000;  // 2024-05-01 09:00 UTC

struct DailyRewardTest : ::testing::Test {
    engine::Engine eng;
    DailyRewardController* daily = nullptr;
    std::int64_t now = kMay1;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        DailyRewardController::clock = [this] { return now; };
        daily = engine::GameObject::Create("Daily")->AddComponent<DailyRewardController>();
    }
    void TearDown() override { engine::Debug::enabled = true; }
    static std::string Stored() { return engine::Preferences::GetString(DailyRewardController::kNextRewardTimeKey); }
};

// The stored form: bit 63 set over the universal ticks, written as a signed decimal.
TEST_F(DailyRewardTest, StoredFormIsTheLocalKindTickValue) {
    EXPECT_EQ(DailyRewardController::ToBinaryText(kMay1), "-8584870528854775808");
    EXPECT_EQ(DailyRewardController::FromBinaryText("-8584870528854775808"), kMay1);
    for (const char* bad : {"", "soon", "12x", "99999999999999999999"})
        EXPECT_FALSE(DailyRewardController::FromBinaryText(bad).has_value()) << bad;
}

TEST_F(DailyRewardTest, FreshSaveIsDueAtOnceThenEverySixHours) {
    EXPECT_TRUE(daily->IsRewardDue());
    daily->SetNextRewardTime();
    EXPECT_EQ(Stored(), DailyRewardController::ToBinaryText(kMay1 + 6 * kHour));
    EXPECT_FALSE(daily->IsRewardDue());
    EXPECT_EQ(DailyRewardController::RemainingText(daily->RemainingTicks()), "06:00");
    now += 50 * kMinute + 30 * DailyRewardController::kTicksPerSecond;
    EXPECT_EQ(DailyRewardController::RemainingText(daily->RemainingTicks()), "05:09");
    now = kMay1 + 6 * kHour;
    EXPECT_TRUE(daily->IsRewardDue());  // zero left counts as due
}

// A next time far ahead (a clock set back, a damaged entry) once kept the reward away for as long as it said; it
// is brought back to one interval from now, and stored so.
TEST_F(DailyRewardTest, TimeFarAheadIsBroughtBackToOneInterval) {
    engine::Preferences::SetString(DailyRewardController::kNextRewardTimeKey,
                                   DailyRewardController::ToBinaryText(kMay1 + 400 * 24 * kHour));
    EXPECT_EQ(daily->RemainingTicks(), 6 * kHour);
    EXPECT_EQ(Stored(), DailyRewardController::ToBinaryText(kMay1 + 6 * kHour));
    now += 6 * kHour;
    EXPECT_TRUE(daily->IsRewardDue());
}

// An entry that is not a number counts as no entry: the reward is due, and the next grab writes a good one.
TEST_F(DailyRewardTest, UnreadableEntryIsDue) {
    engine::Preferences::SetString(DailyRewardController::kNextRewardTimeKey, "tomorrow");
    EXPECT_TRUE(daily->IsRewardDue());
    daily->SetNextRewardTime();
    EXPECT_FALSE(daily->IsRewardDue());
}

TEST_F(DailyRewardTest, RewardsAreWholeNumbersFromTwentyToFifty) {
    engine::Random::InitState(7);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = daily->DrawReward();
        ASSERT_GE(r, 20);
        ASSERT_LE(r, 50);
        low |= r == 20;
        high |= r == 50;
    }
    EXPECT_TRUE(low && high);
}

}  // namespace
