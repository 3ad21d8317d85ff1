#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Pomral {

// The record of one runner character, as its template sets it. The registry reads these without
// creating the template; the Character component copies them onto every copy.
struct CharacterSettings {
    std::int32_t characterSequenceNumber = 0;
    std::optional<std::string> characterID;
    std::optional<std::string> characterName;
    std::optional<std::string> description;
    std::optional<std::string> description2;
    std::optional<std::string> abilityText;
    std::int32_t price = 0;  // 999999: not for sale
    bool isFree = false;
    std::int32_t abilityHP_ID = 3;
    std::int32_t hpLevel = 1;
    std::array<std::int32_t, 5> HpPrices{0, 100, 300, 700, 1500};
    float InvincibleMaxTime = 0;  // seconds; 0 means the run's default of 10
};

// The character record on a copy of a character template: unlock state and "LIFE" level, saved
// encrypted under the upper-case identifier.
class Character : public engine::Component, public CharacterSettings {
public:
    static constexpr std::int32_t kNotForSale = 999999;

    Character() = default;
    explicit Character(const CharacterSettings& s) : CharacterSettings(s) {}

    void Awake() override;

    bool IsUnlocked() const;
    bool Unlock();
    std::int32_t GetHpPrice(std::int32_t level) const;
    std::int32_t GetHpLevel() const { return hpLevel; }
    std::int32_t GetHpMaxCount() const { return hpLevel; }
    void SetHpLevel(std::int32_t level);

    // Key of the unlock flag ("" for a record without an identifier) and of the level.
    std::string UnlockKey() const;
    std::string HpKey() const { return UnlockKey() + "_HP"; }

    // Upper case of ASCII letters; other characters as they are.
    static std::string ToUpper(const std::string& s);
    // The stored unlock flag and level of a record, read without a copy (the title screen and tools).
    static bool StoredUnlocked(const CharacterSettings& s);
    static std::int32_t StoredHpLevel(const CharacterSettings& s);
};

}  // namespace Pomral
