#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Pomral {

// The daily coin reward: when the next one is due and how much it pays. The next time is kept in the plain
// preference store as decimal text of a 64-bit value: bit 63 set and, below it, the moment in universal time
// as 100-nanosecond ticks since 0001-01-01 00:00. A missing entry counts as "now", so the first reward is due
// at once.
class DailyRewardController : public engine::Component {
public:
    static constexpr const char* kNextRewardTimeKey = "POMRAL_NEXT_DAILY_REWARD_TIME";
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    // Ticks of 1970-01-01 00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // ---- settings ----
    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minReward = 20;  // inclusive
    int maxReward = 50;  // inclusive
    // While on, the title screen leaves the daily button alone.
    bool disable = false;

    // The clock the controller reads, as universal ticks; the system clock unless a test sets it.
    static std::function<std::int64_t()> clock;
    static std::int64_t Now();
    static void ResetClassState();

    std::int64_t RewardIntervalTicks() const;
    // Universal ticks of the next reward. A stored time further ahead than one interval (a clock set back, a
    // damaged entry) is brought back to one interval from now and stored, so the reward cannot be held back
    // for ever; a missing or unreadable entry is "now".
    std::int64_t NextRewardTime() const;
    std::int64_t RemainingTicks() const { return NextRewardTime() - Now(); }
    bool IsRewardDue() const { return RemainingTicks() <= 0; }
    // A whole number of coins from minReward to maxReward, from the game's seeded generator.
    int DrawReward() const;
    // Stores now + the interval and writes the store to disk.
    void SetNextRewardTime() const;

    // "05:09": the hours and the minutes component of a remaining time.
    static std::string RemainingText(std::int64_t ticks);
    // Writes RemainingText into `out` (6 bytes with the end); no allocation.
    static void FormatRemaining(std::int64_t ticks, char (&out)[16]);

    // The stored form of a universal time and back. Unreadable text gives nothing.
    static std::string ToBinaryText(std::int64_t universalTicks);
    static std::optional<std::int64_t> FromBinaryText(std::string_view text);
};

}  // namespace Pomral
