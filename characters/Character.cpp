#include "characters/Character.h"

#include <algorithm>

#include "characters/CoinManager.h"
#include "engine/prefs/Preferences.h"
#include "state/MyCrptPlayerPrefs.h"

namespace Pomral {

namespace {
// A stored level comes from outside: it is kept on the price table (0, "not stored", is level 1), because it
// becomes the run's lives and a heart on the HUD for each.
std::int32_t LevelFromStore(std::int32_t stored, const std::array<std::int32_t, 5>& prices) {
    return std::clamp(stored, 1, static_cast<std::int32_t>(prices.size()));
}
}  // namespace

std::string Character::ToUpper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void Character::Awake() {
    if (characterID) characterID = ToUpper(*characterID);
    hpLevel = LevelFromStore(MyCrptPlayerPrefs::GetInt(HpKey()), HpPrices);
}

std::string Character::UnlockKey() const { return characterID.value_or(""); }

bool Character::IsUnlocked() const { return isFree || MyCrptPlayerPrefs::GetInt(UnlockKey()) == 1; }

bool Character::StoredUnlocked(const CharacterSettings& s) {
    return s.isFree || MyCrptPlayerPrefs::GetInt(ToUpper(s.characterID.value_or(""))) == 1;
}

std::int32_t Character::StoredHpLevel(const CharacterSettings& s) {
    return LevelFromStore(MyCrptPlayerPrefs::GetInt(ToUpper(s.characterID.value_or("")) + "_HP"), s.HpPrices);
}

bool Character::Unlock() {
    if (IsUnlocked()) return true;
    CoinManager* wallet = CoinManager::Instance();
    std::int32_t total = wallet ? wallet->Coins : 0;
    if (total < price) return false;
    MyCrptPlayerPrefs::SetInt(UnlockKey(), 1);
    if (wallet) wallet->RemoveCoins(price);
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
    // The price is taken before the store is written, so the level and the reduced total reach the disk in
    // one save: a kill in between can no longer keep the level without the coins paid.
    if (CoinManager* wallet = CoinManager::Instance()) wallet->RemoveCoins(GetHpPrice(level));
    MyCrptPlayerPrefs::SetInt(HpKey(), level);
    engine::Preferences::Save();
}

}  // namespace Pomral
