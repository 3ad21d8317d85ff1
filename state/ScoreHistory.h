#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace MyGame {

// The score history's one writer: the end of every run adds its points and date, and the high score follows.
class ScoreHistory {
public:
    // Adds the run's points (rounded, halves to even; below 0 counts as 0) with today's date to
    // GameManager::scoreLists, raises GameManager::high_score when beaten, and saves the game data.
    static void AddRunScore(double points);
    static void AddRunScore(double points, std::chrono::system_clock::time_point when);
    // The entry numbered `no` takes `points` when they are more, the high score follows, and the game data is
    // saved; false (nothing changes) when there is no such entry.
    static bool RaiseRunScore(std::int32_t no, double points);

    // "2024/05/01" in local time: no ":" or ",", which the saved list uses as separators.
    static std::string DateText(std::chrono::system_clock::time_point when);
};

}  // namespace MyGame
