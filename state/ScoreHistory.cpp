/*
 * Turns a run's points into a whole score, files it in GameManager's shared list and raises the
 * high score when it is beaten. Both writers save the game data last, so one save covers the entry
 * and the high score together.
 */
#include "state/ScoreHistory.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "state/GameManager.h"

namespace MyGame {

namespace {
// NaN and both infinities give 0; 2.5 gives 2 and 3.5 gives 4.
std::int32_t WholePoints(double points) {
    if (!std::isfinite(points) || points <= 0) return 0;
    const double rounded = std::nearbyint(points);  // the default rounding mode: halves to even
    // Compared while still a double, because converting a value beyond the int32 range is
    // undefined.
    return rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(rounded);
}
}  // namespace

std::string ScoreHistory::DateText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
    return buf;
}

void ScoreHistory::AddRunScore(double points) { AddRunScore(points, std::chrono::system_clock::now()); }

void ScoreHistory::AddRunScore(double points, std::chrono::system_clock::time_point when) {
    const std::int32_t score = WholePoints(points);
    std::int32_t no = 0;
    for (const ScoreList& e : GameManager::scoreLists) no = std::max(no, e.no);
    // Entries 1 and 4 are followed by 5, and an empty list starts at 1; the check keeps the
    // addition from overflowing.
    if (no < std::numeric_limits<std::int32_t>::max()) ++no;
    GameManager::scoreLists.push_back(ScoreList{no, score, DateText(when)});
    if (score > GameManager::high_score) GameManager::high_score = score;
    GameManager::SaveGameData();
}

bool ScoreHistory::RaiseRunScore(std::int32_t no, double points) {
    auto it = std::find_if(GameManager::scoreLists.begin(), GameManager::scoreLists.end(),
                           [no](const ScoreList& e) { return e.no == no; });
    if (it == GameManager::scoreLists.end()) return false;
    const std::int32_t score = WholePoints(points);
    it->score = std::max(it->score, score);
    if (score > GameManager::high_score) GameManager::high_score = score;
    GameManager::SaveGameData();
    return true;
}

}  // namespace MyGame
