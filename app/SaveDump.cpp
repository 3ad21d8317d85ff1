#include "app/SaveDump.h"

#include <sstream>

#include "characters/Character.h"
#include "engine/prefs/Preferences.h"
#include "scenes/Roster.h"
#include "state/GameManager.h"
#include "state/Json.h"
#include "state/MyCrptPlayerPrefs.h"

namespace app {

namespace {
std::string EncryptedInt(const std::string& key) {
    return engine::Preferences::HasKey(key) ? std::to_string(MyCrptPlayerPrefs::GetInt(key)) : "null";
}
std::string PlainInt(const std::string& key) {
    return engine::Preferences::HasKey(key) ? std::to_string(engine::Preferences::GetInt(key)) : "null";
}
}  // namespace

std::string SaveDumpJson() {
    std::string progress = MyGame::GameManager::ProgressJson();
    // Extend the progress object: drop its closing brace and go on.
    auto close = progress.find_last_of('}');
    progress.erase(close);
    while (!progress.empty() && (progress.back() == '\n' || progress.back() == ' ')) progress.pop_back();

    std::ostringstream o;
    o << progress << ",\n";
    o << "  \"COINS\": " << EncryptedInt("COINS") << ",\n";
    o << "  \"CURRENT_CHARACTER\": "
      << (engine::Preferences::HasKey("CURRENT_CHARACTER") ? Json::Quote(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"))
                                                          : "null")
      << ",\n";
    o << "  \"characters\": [\n";
    const auto& roster = scenes::Roster();
    for (size_t i = 0; i < roster.size(); ++i) {
        std::string id = Pomral::Character::ToUpper(roster[i].record.characterID.value_or(""));
        o << "    {\"id\": " << Json::Quote(id) << ", " << Json::Quote(id) << ": " << EncryptedInt(id) << ", "
          << Json::Quote(id + "_HP") << ": " << EncryptedInt(id + "_HP") << "}" << (i + 1 < roster.size() ? "," : "")
          << "\n";
    }
    o << "  ],\n";
    o << "  \"MusicPreference\": " << PlainInt("MusicPreference") << ",\n";
    o << "  \"SoundPreference\": " << PlainInt("SoundPreference") << ",\n";
    o << "  \"MutePreference\": " << PlainInt("MutePreference") << "\n";
    o << "}";
    return o.str();
}

}  // namespace app
