#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "state/GameModes.h"
#include "state/Progress.h"
#include "state/ScoreList.h"

namespace MyGame {

// Progress and play modes of the whole process, shared by both scenes, and the start-up sequence that fills
// them. The fields are the current progress value's (Progress::current.game) under their class-wide names.
// Progress reaches the disk only through SaveGameData.
class GameManager {
public:
    static const std::string version;

    // Saved keys of the progress.
    static constexpr const char* kKeyDummy = "DUMMY";
    static constexpr const char* kKeyVersion = "VERSION";
    static constexpr const char* kKeyHighScore = "HIGH_SCORE";
    static constexpr const char* kKeyCurrentStage = "CURRENT_STAGE_NUM";
    static constexpr const char* kKeyHighStage = "HIGH_STAGE_NUM";
    static constexpr const char* kKeyFirstBonus = "FIRST_BONUS_GETTED";
    static constexpr const char* kKeyScoreList = "SCORE_LIST";

    static std::optional<std::string>& version_saved;
    static std::int32_t& score;
    static std::int32_t& high_score;
    static std::optional<std::string>& itemList;
    static std::int32_t& currentStageNumber;
    static std::int32_t& selectingStageNumber;
    static std::int32_t& highStageNumber;
    static std::vector<ScoreList>& scoreLists;
    static GameMode& gameMode;
    static ReleaseMode& releaseMode;
    static ScrollMode& scrollMode;
    static InputMode& inputMode;
    static DrawMode& drawMode;
    static KillMode& killMode;
    static std::int32_t& shortMode;
    static engine::SystemLanguage& systemLanguage;
    static std::int32_t& playCount;
    static std::chrono::system_clock::time_point& lastPlayDate;
    static std::int32_t& firstBonusGetted;
    static std::int32_t& AdDispCount;
    static std::int32_t& ageInput;
    static std::int32_t& ageInYMD;
    static std::int32_t& realAge;

    // Set by the command line (--verbose) before start-up so that the logger stays on for bug reports.
    static bool keepLogging;

    // Runs once before the first scene loads. The preference store must already be open.
    static void InitializeBeforeSceneLoad();
    static void LoadGameData();
    static void SaveGameData();
    // 0 when no birth date is given or it is not a real yyyymmdd date.
    static std::int32_t GetRealAge();
    static std::int32_t GetRealAge(std::chrono::sys_days today);
    static void AddScore(std::int32_t _score, std::int32_t _hit, std::int32_t _comboCount);
    static void ClearScore();

    // Score history <-> its saved text form "no:score:playDate,...". Pieces that cannot be read are skipped.
    static std::vector<ScoreList> ParseScoreList(const std::string& text);
    static std::string ScoreListText(const std::vector<ScoreList>& list, std::size_t maxEntries);

    // Back to the values at process start (tests); a test's fresh world resets the whole value.
    static void ResetState();

    static constexpr std::size_t kSavedScoreEntries = 30;
};

}  // namespace MyGame
