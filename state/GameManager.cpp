/*
 * Holds the class-wide names through which the rest of the game reads and changes the progress,
 * and the start-up sequence that fills them. The names are references into Progress::current.game,
 * so this code keeps hardly any state of its own: loading and saving are handed to Progress, which
 * calls back here to turn the score history into text and back. Start-up must run once with the
 * preference store open, before a scene reads these values. The age functions work purely on the
 * current values and a calendar day.
 */
#include "state/GameManager.h"

#include <algorithm>
#include <ctime>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/Crypto.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/RouteHooks.h"
#include "state/SettingsManager.h"

namespace MyGame {

namespace {
// Keeps empty pieces and returns at least one: "a,,b" gives "a", "" and "b", and the empty text
// gives one empty piece. Callers may therefore read element 0 without checking.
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
    // Without the hook the line counts as one station, and an answer below 1 is raised to 1, so
    // the range 1..last that stage numbers are clamped to is never empty.
    const std::int32_t last = RouteHooks::lastStation ? RouteHooks::lastStation() : 1;
    return std::max(last, 1);
}
}  // namespace

// Save writes this value to the store, while a load puts the stored one into version_saved.
const std::string GameManager::version = buildsettings::kVersion;

// Bound at compile time to the fields of the one current value, which is only ever assigned to.
std::optional<std::string>& GameManager::version_saved = Progress::current.game.version_saved;
std::int32_t& GameManager::score = Progress::current.game.score;
std::int32_t& GameManager::high_score = Progress::current.game.high_score;
std::optional<std::string>& GameManager::itemList = Progress::current.game.itemList;
std::int32_t& GameManager::currentStageNumber = Progress::current.game.currentStageNumber;
std::int32_t& GameManager::selectingStageNumber = Progress::current.game.selectingStageNumber;
std::int32_t& GameManager::highStageNumber = Progress::current.game.highStageNumber;
std::vector<ScoreList>& GameManager::scoreLists = Progress::current.game.scoreLists;
GameMode& GameManager::gameMode = Progress::current.game.gameMode;
ReleaseMode& GameManager::releaseMode = Progress::current.game.releaseMode;
ScrollMode& GameManager::scrollMode = Progress::current.game.scrollMode;
InputMode& GameManager::inputMode = Progress::current.game.inputMode;
DrawMode& GameManager::drawMode = Progress::current.game.drawMode;
KillMode& GameManager::killMode = Progress::current.game.killMode;
std::int32_t& GameManager::shortMode = Progress::current.game.shortMode;
engine::SystemLanguage& GameManager::systemLanguage = Progress::current.game.systemLanguage;
std::int32_t& GameManager::playCount = Progress::current.game.playCount;
std::chrono::system_clock::time_point& GameManager::lastPlayDate = Progress::current.game.lastPlayDate;
std::int32_t& GameManager::firstBonusGetted = Progress::current.game.firstBonusGetted;
std::int32_t& GameManager::AdDispCount = Progress::current.game.AdDispCount;
std::int32_t& GameManager::ageInput = Progress::current.game.ageInput;
std::int32_t& GameManager::ageInYMD = Progress::current.game.ageInYMD;
std::int32_t& GameManager::realAge = Progress::current.game.realAge;
// Lives outside Progress, so replacing the progress value leaves it alone and each reset has to
// clear it separately.
bool GameManager::keepLogging = false;
namespace {
// The progress is reset with its value; the command line's switch is not progress.
const bool registered = engine::ProcessState::Register("MyGame::GameManager", [] { GameManager::keepLogging = false; });
}  // namespace

void GameManager::InitializeBeforeSceneLoad() {
    // An IV or key of the wrong size throws here, before any progress is loaded.
    Crypto::Init(std::optional<std::string>(buildsettings::kCryptoIV),
                 std::optional<std::string>(buildsettings::kCryptoKey));
    LoadGameData();
    SettingsManager::Initialize();
    if (RouteHooks::build) RouteHooks::build();
    // Done after the load, so this switch does not silence the errors logged for stored values
    // that fail to decrypt.
    if (!keepLogging) engine::Debug::enabled = false;
    realAge = 0;
}

void GameManager::LoadGameData() { Progress::current.Load(LastStation()); }

// Also leaves scoreLists itself sorted, highest score first.
void GameManager::SaveGameData() { Progress::current.Save(); }

// Keeps the order of the text; Progress::Load sorts afterwards. "1:500:x,2:abc:y,3:70" gives one
// entry, since the second score is no number and the third piece has two fields. Fields past the
// third are ignored.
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
    // Entries beyond the limit are cut from the end, so the list must be sorted first for the best
    // scores to survive.
    std::size_t count = std::min(list.size(), maxEntries);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += engine::NumberText::FromInt(list[i].no) + ':' + engine::NumberText::FromInt(list[i].score) + ':' + list[i].playDate;
    }
    return text;
}

std::int32_t GameManager::GetRealAge(std::chrono::sys_days today) {
    if (ageInYMD == 0) return 0;
    if (ageInYMD < 0) return 0;
    using namespace std::chrono;
    // Splits the digits by division: 19991231 gives year 1999, month 12 and day 31.
    year_month_day birth{year{ageInYMD / 10000}, month{static_cast<unsigned>(ageInYMD / 100 % 100)},
                         day{static_cast<unsigned>(ageInYMD % 100)}};
    // Turns away days such as 30 February before the conversion to a day count, which needs a real
    // date.
    if (!birth.ok()) return 0;
    auto days = (today - sys_days(birth)).count();
    return ageInput + static_cast<std::int32_t>(days / 365);
}

std::int32_t GameManager::GetRealAge() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Today is the player's local calendar day, not the UTC one. The tm fields count years from
    // 1900 and months from 0, hence the offsets below.
    localtime_r(&now, &tm);
    using namespace std::chrono;
    year_month_day today{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                         day{static_cast<unsigned>(tm.tm_mday)}};
    return GetRealAge(sys_days(today));
}

void GameManager::AddScore(std::int32_t, std::int32_t, std::int32_t) {}

void GameManager::ClearScore() {}

void GameManager::ResetState() {
    // Assigning keeps the references bound. The wallet, goals and tallies stay as they are.
    Progress::current.game = Progress::Game{};
    keepLogging = false;
}

}  // namespace MyGame
