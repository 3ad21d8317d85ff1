#include "characters/CharacterManager.h"

#include "engine/prefs/Preferences.h"
#include "state/MyCrptPlayerPrefs.h"

namespace Pomral {

CharacterManager::CharacterManager()
    : currentCharacterIndex_(HasInstance() ? own_.index : MyGame::Progress::current.character.index),
      currentCharacterID_(HasInstance() ? own_.id : MyGame::Progress::current.character.id) {}

void CharacterManager::Awake() {
    // A second registry goes at once; the live one keeps the choice it already holds.
    if (!ClaimInstance(this, true)) return;
    std::string id = MyCrptPlayerPrefs::GetString(CURRENT_CHARACTER_KEY);
    if (id.empty() && !characters.empty()) id = characters.front().record.characterID.value_or("");
    currentCharacterID_ = id;
    std::int32_t index = GetCurrentCharacterIndex(currentCharacterID_);
    // A saved identifier that no template carries (a removed character, a damaged save) would give -1;
    // the first character is chosen instead.
    if (index < 0) index = 0;
    SetCurrentCharacterIndex(index);
}

void CharacterManager::SetCurrentCharacterIndex(std::int32_t index) {
    currentCharacterIndex_ = index;
    if (index >= 0 && index < static_cast<std::int32_t>(characters.size()))
        currentCharacterID_ = characters[static_cast<size_t>(index)].record.characterID.value_or("");
}

void CharacterManager::Save() {
    MyCrptPlayerPrefs::SetString(CURRENT_CHARACTER_KEY, currentCharacterID_);
    engine::Preferences::Save();
}

std::int32_t CharacterManager::GetCurrentCharacterIndex(const std::string& id) const {
    for (size_t i = 0; i < characters.size(); ++i)
        if (characters[i].record.characterID.value_or("") == id) return static_cast<std::int32_t>(i);
    return -1;
}

const CharacterTemplate* CharacterManager::CurrentTemplate() const {
    if (currentCharacterIndex_ < 0 || currentCharacterIndex_ >= static_cast<std::int32_t>(characters.size()))
        return nullptr;
    return &characters[static_cast<size_t>(currentCharacterIndex_)];
}

}  // namespace Pomral
