#include "state/Progress.h"

#include <algorithm>

#include "engine/core/NumberText.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"

namespace MyGame {

Progress Progress::current;

namespace {
// A test's fresh world is one fresh value.
const bool registered = engine::ProcessState::Register("MyGame::Progress", [] { Progress::current = Progress{}; });

void SortScores(std::vector<ScoreList>& list) {
    std::stable_sort(list.begin(), list.end(), [](const ScoreList& a, const ScoreList& b) { return a.score > b.score; });
}
}  // namespace

void Progress::Load(std::int32_t lastStation) {
    lastStation = std::max(lastStation, 1);
    Game& g = game;
    g.version_saved = MyCrptPlayerPrefs::GetString(GameManager::kKeyVersion);
    g.high_score = MyCrptPlayerPrefs::GetInt(GameManager::kKeyHighScore);
    // A stored stage number comes from outside: kept on the line, the lookups of the next station
    // (number + 1) and of the stretch stay in range.
    g.currentStageNumber = std::clamp(MyCrptPlayerPrefs::GetInt(GameManager::kKeyCurrentStage), 1, lastStation);
    g.highStageNumber = std::clamp(MyCrptPlayerPrefs::GetInt(GameManager::kKeyHighStage), 1, lastStation);
    g.firstBonusGetted = MyCrptPlayerPrefs::GetInt(GameManager::kKeyFirstBonus);
    g.scoreLists = GameManager::ParseScoreList(MyCrptPlayerPrefs::GetString(GameManager::kKeyScoreList));
    SortScores(g.scoreLists);
    // What the process holds of the goals came from the store as it was: after a wipe the next save would
    // write them all back. They are read again from the store as it is now, when next needed.
    const int since = goals.completedSinceStart;
    goals = Goals{};
    goals.completedSinceStart = since;
}

void Progress::Save() {
    Game& g = game;
    MyCrptPlayerPrefs::SetString(GameManager::kKeyDummy, "");
    MyCrptPlayerPrefs::SetString(GameManager::kKeyVersion, GameManager::version);
    MyCrptPlayerPrefs::SetInt(GameManager::kKeyHighScore, g.high_score);
    MyCrptPlayerPrefs::SetInt(GameManager::kKeyCurrentStage, g.currentStageNumber);
    MyCrptPlayerPrefs::SetInt(GameManager::kKeyHighStage, g.highStageNumber);
    MyCrptPlayerPrefs::SetInt(GameManager::kKeyFirstBonus, g.firstBonusGetted);
    SortScores(g.scoreLists);
    MyCrptPlayerPrefs::SetString(GameManager::kKeyScoreList,
                                 GameManager::ScoreListText(g.scoreLists, GameManager::kSavedScoreEntries));
    goals.Write();
    engine::Preferences::Save();
}

void Progress::Goals::Read() {
    read = true;
    completed = std::clamp(static_cast<int>(MyCrptPlayerPrefs::GetInt(kKeyCompleted)), 0, kLastIndex);
    next = std::clamp(static_cast<int>(MyCrptPlayerPrefs::GetInt(kKeyNext)), kSlots, kLastIndex);
    for (int i = 0; i < kSlots; ++i) slots[static_cast<size_t>(i)] = {i, 0};
    // "goal:progress,goal:progress,goal:progress"; anything else keeps the first three goals.
    const std::string text = MyCrptPlayerPrefs::GetString(kKeySlots);
    std::array<MissionSlot, kSlots> stored{};
    size_t at = 0;
    int n = 0;
    for (; n < kSlots && at <= text.size(); ++n) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string piece = text.substr(at, comma - at);
        const size_t colon = piece.find(':');
        if (colon == std::string::npos) break;
        auto goal = engine::NumberText::ToInt(piece.substr(0, colon));
        auto progress = engine::NumberText::ToInt(piece.substr(colon + 1));
        if (!goal || !progress || *goal < 0 || *goal >= next || *progress < 0) break;
        stored[static_cast<size_t>(n)] = {*goal, *progress};
        at = comma + 1;
    }
    if (n == kSlots) slots = stored;
}

namespace {
// The goals' stored form, kept with its room between saves.
std::string& SlotsText() {
    static std::string text;
    return text;
}
}  // namespace

void Progress::Goals::ReserveText() { SlotsText().reserve(64); }

void Progress::Goals::Write() const {
    if (!read) return;
    std::string& text = SlotsText();
    text.clear();
    for (int i = 0; i < kSlots; ++i) {
        if (i > 0) text += ',';
        text += engine::NumberText::FromInt(slots[static_cast<size_t>(i)].goal);
        text += ':';
        text += engine::NumberText::FromInt(slots[static_cast<size_t>(i)].progress);
    }
    MyCrptPlayerPrefs::SetString(kKeySlots, text);
    MyCrptPlayerPrefs::SetInt(kKeyNext, next);
    MyCrptPlayerPrefs::SetInt(kKeyCompleted, completed);
}

}  // namespace MyGame
