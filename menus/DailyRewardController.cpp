/*
 * Works out when the next coin reward falls due and how many coins it pays. Times are universal
 * ticks taken from Now(), and the due time lives in the preference store, not in the object.
 * NextRewardTime reads it back and caps it, and the remaining-time helpers build on that. Drawing
 * a reward does not start the next wait; that takes a call to SetNextRewardTime.
 */
#include "menus/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"

namespace Pomral {

namespace {
constexpr std::uint64_t kLocalKindBit = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
// The last tick of 9999-12-31, the latest moment the stored form can name.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

std::int64_t SystemTicks() {
    using namespace std::chrono;
    // One tick is 100 ns, so one second, 1,000,000,000 ns, becomes 10,000,000 ticks.
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DailyRewardController::kUnixEpochTicks + sinceEpoch / 100;
}

const bool registered =
    engine::ProcessState::Register("Pomral::DailyRewardController", &DailyRewardController::ResetClassState);
}  // namespace

std::function<std::int64_t()> DailyRewardController::clock;

void DailyRewardController::ResetClassState() { clock = nullptr; }

std::int64_t DailyRewardController::Now() { return clock ? clock() : SystemTicks(); }

std::int64_t DailyRewardController::RewardIntervalTicks() const {
    // The tick constants are 64-bit, so the products are too: the default 6 hours give
    // 216,000,000,000. A negative total counts as no wait.
    return std::max<std::int64_t>(0, rewardIntervalHours * kTicksPerHour + rewardIntervalMinutes * kTicksPerMinute +
                                         rewardIntervalSeconds * kTicksPerSecond);
}

std::int64_t DailyRewardController::NextRewardTime() const {
    const std::int64_t now = Now();
    const auto stored = FromBinaryText(engine::Preferences::GetString(kNextRewardTimeKey));
    if (!stored) return now;
    const std::int64_t latest = now + RewardIntervalTicks();
    // With a 6-hour interval at 12:00, a stored 17:00 is returned as it is and a stored 20:00
    // becomes 18:00. The cap must be written back, or each later call would measure it from a
    // later now and the wait would not shrink until the clock came within one interval of the
    // stored time.
    if (*stored > latest) {
        engine::Preferences::SetString(kNextRewardTimeKey, ToBinaryText(latest));
        engine::Preferences::Save();
        return latest;
    }
    return *stored;
}

int DailyRewardController::DrawReward() const {
    // The two limits may be set in either order. The defaults ask for Range(20, 51), so that 50
    // can be drawn.
    const int lo = std::min(minReward, maxReward), hi = std::max(minReward, maxReward);
    return engine::Random::Range(lo, hi + 1);
}

void DailyRewardController::SetNextRewardTime() const {
    engine::Preferences::SetString(kNextRewardTimeKey, ToBinaryText(Now() + RewardIntervalTicks()));
    engine::Preferences::Save();
}

void DailyRewardController::FormatRemaining(std::int64_t ticks, char (&out)[16]) {
    const std::int64_t t = std::max<std::int64_t>(0, ticks);
    // Whole days and seconds are dropped: 30 hours give "06:00" and 59 seconds "00:00".
    const int hours = static_cast<int>(t / kTicksPerHour % 24);
    const int minutes = static_cast<int>(t / kTicksPerMinute % 60);
    std::snprintf(out, sizeof out, "%02d:%02d", hours, minutes);
}

std::string DailyRewardController::RemainingText(std::int64_t ticks) {
    char buf[16];
    FormatRemaining(ticks, buf);
    return buf;
}

std::string DailyRewardController::ToBinaryText(std::int64_t universalTicks) {
    // kMaxTicks is below 2^62, so the clamped ticks leave the top two bits free. Setting bit 63
    // then makes the signed value negative, and the text starts with a minus sign.
    const std::int64_t ticks = std::clamp<std::int64_t>(universalTicks, 0, kMaxTicks);
    const auto bits = static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKindBit);
    return std::to_string(bits);
}

std::optional<std::int64_t> DailyRewardController::FromBinaryText(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by p != end; a
    // number too large for 64 bits is caught by ec.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    // Drops the top two bits, so "5" and the marked form of 5 both give 5 ticks.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kTicksMask);
    if (ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

}  // namespace Pomral
