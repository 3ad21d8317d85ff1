#include "state/GameManager.h"

#include <algorithm>
#include <ctime>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/Crypto.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/RouteHooks.h"
#include "engine/core/NumberText.h"
#include "state/SettingsManager.h"

namespace MyGame {

namespace {
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The line's last station, as its station table tells it (before the route is built, its building table).
std::int32_t LastStation() {
    const std::int32_t last = RouteHooks::lastStation ? RouteHooks::lastStation() : 1;
    return std::max(last, 1);
}

// A stored stage number comes from outside: it is kept on the line (0, "not stored", is station 1), so the
// lookups of the next station (number + 1) and of the stretch stay in range.
std::int32_t StationFromStore(std::int32_t stored) { return std::clamp(stored, 1, LastStation()); }
}  // namespace

const std::string GameManager::version = buildsettings::kVersion;

std::optional<std::string> GameManager::version_saved;
std::int32_t GameManager::score = 0;
std::int32_t GameManager::high_score = 0;
std::optional<std::string> GameManager::itemList;
std::int32_t GameManager::currentStageNumber = 1;
std::int32_t GameManager::selectingStageNumber = 1;
std::int32_t GameManager::highStageNumber = 1;
std::vector<ScoreList> GameManager::scoreLists;
GameMode GameManager::gameMode = GameMode::A;
ReleaseMode GameManager::releaseMode = ReleaseMode::smp;
ScrollMode GameManager::scrollMode = ScrollMode::GROUND;
InputMode GameManager::inputMode = InputMode::swipe;
DrawMode GameManager::drawMode = DrawMode::light;
KillMode GameManager::killMode = KillMode::kill;
std::int32_t GameManager::shortMode = 0;
engine::SystemLanguage GameManager::systemLanguage = engine::SystemLanguage{};
std::int32_t GameManager::playCount = 0;
std::chrono::system_clock::time_point GameManager::lastPlayDate{};
std::int32_t GameManager::firstBonusGetted = 0;
std::int32_t GameManager::AdDispCount = 0;
std::int32_t GameManager::ageInput = 0;
std::int32_t GameManager::ageInYMD = 0;
std::int32_t GameManager::realAge = 0;
bool GameManager::keepLogging = false;
void (*GameManager::saveAlso)() = nullptr;
namespace {
const bool registered = engine::ProcessState::Register("MyGame::GameManager", &GameManager::ResetState);
}

void GameManager::InitializeBeforeSceneLoad() {
    Crypto::Init(std::optional<std::string>(buildsettings::kCryptoIV),
                 std::optional<std::string>(buildsettings::kCryptoKey));
    LoadGameData();
    SettingsManager::Initialize();
    if (RouteHooks::build) RouteHooks::build();
    if (!keepLogging) engine::Debug::enabled = false;
    realAge = 0;
}

void GameManager::LoadGameData() {
    version_saved = MyCrptPlayerPrefs::GetString(kKeyVersion);
    high_score = MyCrptPlayerPrefs::GetInt(kKeyHighScore);
    currentStageNumber = StationFromStore(MyCrptPlayerPrefs::GetInt(kKeyCurrentStage));
    highStageNumber = StationFromStore(MyCrptPlayerPrefs::GetInt(kKeyHighStage));
    firstBonusGetted = MyCrptPlayerPrefs::GetInt(kKeyFirstBonus);
    scoreLists = ParseScoreList(MyCrptPlayerPrefs::GetString(kKeyScoreList));
    SortScores();
}

void GameManager::SaveGameData() {
    MyCrptPlayerPrefs::SetString(kKeyDummy, "");
    MyCrptPlayerPrefs::SetString(kKeyVersion, version);
    MyCrptPlayerPrefs::SetInt(kKeyHighScore, high_score);
    MyCrptPlayerPrefs::SetInt(kKeyCurrentStage, currentStageNumber);
    MyCrptPlayerPrefs::SetInt(kKeyHighStage, highStageNumber);
    MyCrptPlayerPrefs::SetInt(kKeyFirstBonus, firstBonusGetted);
    SortScores();
    MyCrptPlayerPrefs::SetString(kKeyScoreList, ScoreListText(scoreLists, kSavedScoreEntries));
    if (saveAlso) saveAlso();
    engine::Preferences::Save();
}

std::vector<ScoreList> GameManager::ParseScoreList(const std::string& text) {
    std::vector<ScoreList> list;
    for (const auto& piece : Split(text, ',')) {
        auto fields = Split(piece, ':');
        if (fields[0].empty()) continue;
        // A piece we cannot read whole is dropped rather than shown with made-up numbers.
        if (fields.size() < 3) continue;
        auto no = engine::NumberText::ToInt(fields[0]);
        auto score = engine::NumberText::ToInt(fields[1]);
        if (!no || !score) continue;
        list.push_back(ScoreList{*no, *score, fields[2]});
    }
    return list;
}

std::string GameManager::ScoreListText(const std::vector<ScoreList>& list, std::size_t maxEntries) {
    std::string text;
    std::size_t count = std::min(list.size(), maxEntries);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += engine::NumberText::FromInt(list[i].no) + ':' + engine::NumberText::FromInt(list[i].score) + ':' + list[i].playDate;
    }
    return text;
}

void GameManager::SortScores() {
    std::stable_sort(scoreLists.begin(), scoreLists.end(),
                     [](const ScoreList& a, const ScoreList& b) { return a.score > b.score; });
}

std::int32_t GameManager::GetRealAge(std::chrono::sys_days today) {
    if (ageInYMD == 0) return 0;
    if (ageInYMD < 0) return 0;
    using namespace std::chrono;
    year_month_day birth{year{ageInYMD / 10000}, month{static_cast<unsigned>(ageInYMD / 100 % 100)},
                         day{static_cast<unsigned>(ageInYMD % 100)}};
    if (!birth.ok()) return 0;
    auto days = (today - sys_days(birth)).count();
    return ageInput + static_cast<std::int32_t>(days / 365);
}

std::int32_t GameManager::GetRealAge() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    using namespace std::chrono;
    year_month_day today{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                         day{static_cast<unsigned>(tm.tm_mday)}};
    return GetRealAge(sys_days(today));
}

void GameManager::AddScore(std::int32_t, std::int32_t, std::int32_t) {}

void GameManager::ClearScore() {}

void GameManager::ResetState() {
    version_saved.reset();
    score = 0;
    high_score = 0;
    itemList.reset();
    currentStageNumber = 1;
    selectingStageNumber = 1;
    highStageNumber = 1;
    scoreLists.clear();
    gameMode = GameMode::A;
    releaseMode = ReleaseMode::smp;
    scrollMode = ScrollMode::GROUND;
    inputMode = InputMode::swipe;
    drawMode = DrawMode::light;
    killMode = KillMode::kill;
    shortMode = 0;
    systemLanguage = engine::SystemLanguage{};
    playCount = 0;
    lastPlayDate = {};
    firstBonusGetted = 0;
    AdDispCount = 0;
    ageInput = 0;
    ageInYMD = 0;
    realAge = 0;
    keepLogging = false;
}

}  // namespace MyGame
