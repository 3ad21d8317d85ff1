/*
 * Turns the chosen train's identifier into at most one perk and answers which one applies now.
 * Nothing is cached: the duration and factor helpers and NearMiss go through Current(), which
 * reads the character registry and the remote switch again, so a change counts from the next call.
 */
#include "player/Perks.h"

#include "ads/RemoteConfigManager.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"

namespace Trevik::Kelvor {

// The match is exact, including case: "Hikari" gives the longer magnet, while "hikari" gives None.
Perk Perks::Of(std::string_view id) {
    if (id == "Hikari") return Perk::LongerMagnet;
    if (id == "Kodama") return Perk::CoinsFromNearMisses;
    if (id == "Tsubame") return Perk::HigherJump;
    if (id == "asakaze") return Perk::QuickRecovery;
    if (id == "Hayate") return Perk::LongInvincibility;
    return Perk::None;
}

bool Perks::Enabled() {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    return !config || config->RUN_PerksOn;
}

Perk Perks::Current() {
    const auto* registry = Pomral::CharacterManager::Instance();
    const Pomral::CharacterTemplate* t = registry ? registry->CurrentTemplate() : nullptr;
    // The identifier is dereferenced below, so a record without one has to leave here.
    if (!t || !t->record.characterID) return Perk::None;
    const Perk p = Of(*t->record.characterID);
    // Hayate's long invincibility is its record's own, not a switchable extra.
    return Enabled() || p == Perk::LongInvincibility ? p : Perk::None;
}

const char* Perks::Name(Perk perk) {
    switch (perk) {
        case Perk::None: return "none";
        case Perk::LongerMagnet: return "longerMagnet";
        case Perk::CoinsFromNearMisses: return "coinsFromNearMisses";
        case Perk::HigherJump: return "higherJump";
        case Perk::QuickRecovery: return "quickRecovery";
        case Perk::LongInvincibility: return "longInvincibility";
    }
    // Reached only by a value that is no enumerator.
    return "none";
}

void Perks::NearMiss(bool excellent) {
    if (Current() != Perk::CoinsFromNearMisses) return;
    if (auto* wallet = Pomral::CoinManager::Instance()) {
        const int coins = excellent ? kExcellentCoins : 1;
        wallet->AddCoins(coins);
        wallet->AddStageCoins(coins);
    }
}

}  // namespace Trevik::Kelvor
