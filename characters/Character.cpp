#include "characters/Character.h"

#include "characters/CoinManager.h"
#include "engine/prefs/Preferences.h"
#include "state/MyCrptPlayerPrefs.h"

namespace Pomral {

std::string Character::ToUpper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void Character::Awake() {
    if (characterID) characterID = ToUpper(*characterID);
    std::int32_t stored = MyCrptPlayerPrefs::GetInt(HpKey());
    hpLevel = stored == 0 ? 1 : stored;
}

std::string Character::UnlockKey() const { return characterID.value_or(""); }

bool Character::IsUnlocked() const { return isFree || MyCrptPlayerPrefs::GetInt(UnlockKey()) == 1; }

bool Character::StoredUnlocked(const CharacterSettings& s) {
    return s.isFree || MyCrptPlayerPrefs::GetInt(ToUpper(s.characterID.value_or(""))) == 1;
}

std::int32_t Character::StoredHpLevel(const CharacterSettings& s) {
    std::int32_t stored = MyCrptPlayerPrefs::GetInt(ToUpper(s.characterID.value_or("")) + "_HP");
    return stored == 0 ? 1 : stored;
}

bool Character::Unlock() {
    if (IsUnlocked()) return true;
    CoinManager* wallet = CoinManager::Instance();
    std::int32_t total = wallet ? wallet->Coins : 0;
    if (total < price) return false;
    MyCrptPlayerPrefs::SetInt(UnlockKey(), 1);
    if (wallet) wallet->AddCoins(-price);
    engine::Preferences::Save();
    return true;
}

std::int32_t Character::GetHpPrice(std::int32_t level) const {
    // Only levels 2 to 5 are ever asked for; anything else costs nothing rather than reading past the table.
    if (level < 1 || level > static_cast<std::int32_t>(HpPrices.size())) return 0;
    return HpPrices[static_cast<size_t>(level - 1)];
}

void Character::SetHpLevel(std::int32_t level) {
    hpLevel = level;
    MyCrptPlayerPrefs::SetInt(HpKey(), level);
    engine::Preferences::Save();
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(-GetHpPrice(level));
}

}  // namespace Pomral
