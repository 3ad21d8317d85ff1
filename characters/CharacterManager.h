#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "state/Progress.h"

namespace Pomral {

// One character of the roster: the object template to copy and the record it carries.
struct CharacterTemplate {
    std::string templateName;
    CharacterSettings record;
};

// The registry of runner characters and the chosen one; one persistent instance.
class CharacterManager : public engine::Component, public engine::SingleInstance<CharacterManager> {
public:
    static constexpr const char* CURRENT_CHARACTER_KEY = "CURRENT_CHARACTER";

    std::vector<CharacterTemplate> characters;
    engine::Ref<engine::GameObject> currentCharacterObject;

    CharacterManager();

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }

    std::int32_t CurrentCharacterIndex() const { return currentCharacterIndex_; }
    void SetCurrentCharacterIndex(std::int32_t index);
    const std::string& CurrentCharacterID() const { return currentCharacterID_; }
    void SetCurrentCharacterID(std::string id) { currentCharacterID_ = std::move(id); }

    void Save();
    std::int32_t GetCurrentCharacterIndex(const std::string& id) const;

    // The chosen template, or none when the roster is empty.
    const CharacterTemplate* CurrentTemplate() const;

private:
    // The choice lives in the progress value; a registry made while another one lives is about to go and
    // keeps a choice of its own.
    MyGame::Progress::Choice own_;
    std::int32_t& currentCharacterIndex_;
    std::string& currentCharacterID_;
};

}  // namespace Pomral
