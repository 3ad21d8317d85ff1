/*
 * Builds one JSON object from the preference store and returns it as text, without writing to the
 * store. Small readers fetch one key each, either through MyCrptPlayerPrefs or straight from
 * Preferences, and the score list and the roster's characters become arrays. The store has to be
 * loaded first: DumpSave does that with LoadReadOnly before it calls SaveDumpJson.
 */
#include "app/SaveDump.h"

#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Json.h"
#include "engine/prefs/Preferences.h"
#include "scenes/Roster.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"

namespace app {

namespace {
using engine::Json;
using engine::Preferences;

// HasKey is asked first because the result of GetInt alone could not tell a missing key from a
// stored number.
Json EncryptedInt(const std::string& key) {
    return Preferences::HasKey(key) ? Json(MyCrptPlayerPrefs::GetInt(key)) : Json(nullptr);
}
Json EncryptedText(const std::string& key) {
    return Preferences::HasKey(key) ? engine::JsonText(MyCrptPlayerPrefs::GetString(key)) : Json(nullptr);
}
Json PlainInt(const std::string& key) {
    return Preferences::HasKey(key) ? Json(Preferences::GetInt(key)) : Json(nullptr);
}

Json ScoreLists() {
    using MyGame::GameManager;
    // No stored list gives null, while a stored one that parses to no entries gives an empty
    // array.
    if (!Preferences::HasKey(GameManager::kKeyScoreList)) return nullptr;
    Json list = Json::array();
    for (const auto& e : GameManager::ParseScoreList(MyCrptPlayerPrefs::GetString(GameManager::kKeyScoreList))) {
        Json entry;
        entry["no"] = e.no;
        entry["score"] = e.score;
        entry["playDate"] = engine::JsonText(e.playDate);
        list.push_back(std::move(entry));
    }
    return list;
}
}  // namespace

std::string SaveDumpJson() {
    using MyGame::GameManager;
    Json dump;
    dump["version_saved"] = EncryptedText(GameManager::kKeyVersion);
    dump["high_score"] = EncryptedInt(GameManager::kKeyHighScore);
    dump["currentStageNumber"] = EncryptedInt(GameManager::kKeyCurrentStage);
    dump["highStageNumber"] = EncryptedInt(GameManager::kKeyHighStage);
    dump["firstBonusGetted"] = EncryptedInt(GameManager::kKeyFirstBonus);
    dump["scoreLists"] = ScoreLists();
    dump[Pomral::CoinManager::PPK_COINS] = EncryptedInt(Pomral::CoinManager::PPK_COINS);
    dump[Pomral::CharacterManager::CURRENT_CHARACTER_KEY] = EncryptedText(Pomral::CharacterManager::CURRENT_CHARACTER_KEY);
    Json characters = Json::array();
    for (const auto& t : scenes::Roster()) {
        // The upper-cased id is itself a preference key, and with "_HP" added it is a second one:
        // for an id X the entry holds "id", "X" and "X_HP".
        const std::string id = Pomral::Character::ToUpper(t.record.characterID.value_or(""));
        Json entry;
        entry["id"] = engine::JsonText(id);
        entry[id] = EncryptedInt(id);
        entry[id + "_HP"] = EncryptedInt(id + "_HP");
        characters.push_back(std::move(entry));
    }
    dump["characters"] = std::move(characters);
    // These switches are read straight from Preferences, so they need PlainInt; the keys above go
    // through MyCrptPlayerPrefs.
    for (const char* key : {"MusicPreference", "SoundPreference", "MutePreference", "GameWasRated"})
        dump[key] = PlainInt(key);
    const char* daily = "POMRAL_NEXT_DAILY_REWARD_TIME";
    // Read as text, so PlainInt does not fit it.
    dump[daily] = Preferences::HasKey(daily) ? engine::JsonText(Preferences::GetString(daily)) : Json(nullptr);
    return engine::JsonDump(dump);
}

}  // namespace app
