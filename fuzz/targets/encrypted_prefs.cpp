// Stored progress values as the game reads them back: the encrypted-preference reads, the score history,
// the characters' stored levels and the --dump-save view, over a store filled from the input.
//
// The input is one stored value a line, `<how><key>=<value>`:
//   e  the value encrypted as the game stores it (the decrypted text is what the fuzzer chose)
//   r  the value stored as it stands (damaged or foreign stored text)
//   b  the value's bytes in Base64 (gets past Base64 to the cipher)
//   i  an int stored under the key (a plain value of another kind), f a float
// A key "#N" is the N-th key the game reads (modulo their count), so mutations keep hitting real keys.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/SaveDump.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/ProcessState.h"
#include "engine/crypto/Base64.h"
#include "engine/prefs/Preferences.h"
#include "fuzz/support/FuzzSupport.h"
#include "route/StageInfoManager.h"
#include "scenes/Roster.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"

namespace {

using MyGame::GameManager;

const std::vector<std::string>& KnownKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {GameManager::kKeyVersion,       GameManager::kKeyHighScore,
                                      GameManager::kKeyCurrentStage,  GameManager::kKeyHighStage,
                                      GameManager::kKeyFirstBonus,    GameManager::kKeyScoreList,
                                      GameManager::kKeyDummy,         Pomral::CoinManager::PPK_COINS,
                                      Pomral::CharacterManager::CURRENT_CHARACTER_KEY,
                                      "MusicPreference",              "SoundPreference",
                                      "MutePreference"};
        for (const auto& t : scenes::Roster()) {
            const std::string id = Pomral::Character::ToUpper(t.record.characterID.value_or(""));
            k.push_back(id);
            k.push_back(id + "_HP");
        }
        return k;
    }();
    return keys;
}

std::string KeyOf(std::string_view text) {
    if (text.size() > 1 && text[0] == '#') {
        if (auto n = engine::NumberText::ToInt(text.substr(1)); n && *n >= 0)
            return KnownKeys()[static_cast<std::size_t>(*n) % KnownKeys().size()];
    }
    return std::string(text);
}

void Store(std::string_view line) {
    if (line.size() < 2) return;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string key = KeyOf(line.substr(1, eq - 1));
    const std::string_view value = line.substr(eq + 1);
    switch (line[0]) {
        case 'e': MyCrptPlayerPrefs::SetString(key, value); break;
        case 'r': engine::Preferences::SetString(key, value); break;
        case 'b': engine::Preferences::SetString(key, engine::Base64Encode(engine::ToBytes(value))); break;
        case 'i': engine::Preferences::SetInt(key, engine::NumberText::ToInt(value).value_or(static_cast<std::int32_t>(value.size()))); break;
        case 'f': engine::Preferences::SetFloat(key, engine::NumberText::ToFloat(value).value_or(0.5f)); break;
        default: break;
    }
}

struct Progress {
    std::optional<std::string> version;
    std::int32_t highScore, currentStage, highStage, firstBonus;
    std::vector<MyGame::ScoreList> scores;
    bool operator==(const Progress&) const = default;
};
Progress Loaded() {
    return {GameManager::version_saved, GameManager::high_score, GameManager::currentStageNumber,
            GameManager::highStageNumber, GameManager::firstBonusGetted, GameManager::scoreLists};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ProcessState::ResetAll();
    engine::Debug::enabled = false;
    for (auto line : sdfuzz::Split(sdfuzz::AsText(data, size), '\n')) Store(line);

    GameManager::LoadGameData();
    const std::int32_t last = std::max(StageInfoManager::getLastStationNum(), 1);
    std::int32_t routeLast = 1;
    for (const auto& record : StageInfoManager::RouteTable()) routeLast = std::max(routeLast, record.num);
    // Stored station numbers stay on the line, whatever was stored.
    for (std::int32_t stage : {GameManager::currentStageNumber, GameManager::highStageNumber})
        SD_FUZZ_CHECK(stage >= 1 && stage <= std::max(last, routeLast));
    for (const auto& e : GameManager::scoreLists)
        SD_FUZZ_CHECK(e.playDate.find(',') == std::string::npos && e.playDate.find(':') == std::string::npos);
    SD_FUZZ_CHECK(std::is_sorted(GameManager::scoreLists.begin(), GameManager::scoreLists.end(),
                                 [](const auto& a, const auto& b) { return a.score > b.score; }));
    for (const auto& t : scenes::Roster()) {
        const std::int32_t hp = Pomral::Character::StoredHpLevel(t.record);
        SD_FUZZ_CHECK(hp >= 1 && hp <= static_cast<std::int32_t>(t.record.HpPrices.size()));
        (void)Pomral::Character::StoredUnlocked(t.record);
    }
    for (const auto& key : KnownKeys()) {
        (void)MyCrptPlayerPrefs::GetInt(key);
        (void)MyCrptPlayerPrefs::GetFloat(key);
        (void)MyCrptPlayerPrefs::GetString(key);
    }

    // --dump-save prints well-formed JSON whatever the store holds.
    const std::string dump = app::SaveDumpJson();
    SD_FUZZ_CHECK(nlohmann::json::accept(dump));

    // Saving what was loaded and loading it again gives the same progress (a save cuts the history to its
    // saved length).
    Progress before = Loaded();
    if (before.scores.size() > GameManager::kSavedScoreEntries) before.scores.resize(GameManager::kSavedScoreEntries);
    GameManager::SaveGameData();
    GameManager::LoadGameData();
    Progress after = Loaded();
    before.version = GameManager::version;  // a save writes this build's version
    SD_FUZZ_CHECK(after == before);
    return 0;
}
