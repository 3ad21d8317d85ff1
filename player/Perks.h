#pragma once
#include <string_view>

namespace Trevik::Kelvor {

// What makes each train play a little differently; stated on its card.
enum class Perk { None, LongerMagnet, CoinsFromNearMisses, HigherJump, QuickRecovery, LongInvincibility };

struct Perks {
    static constexpr float kMagnetExtraSeconds = 3;
    static constexpr float kJumpFactor = 1.15f;
    static constexpr float kQuickGraceSeconds = 2;
    // Coins an excellent near miss pays with the perk (a nice one pays one).
    static constexpr int kExcellentCoins = 2;

    // The perk of the train with that identifier.
    static Perk Of(std::string_view characterID);
    // The chosen train's perk; None when the remote settings switch perks off.
    static Perk Current();
    static bool Enabled();
    // "longerMagnet", "coinsFromNearMisses", ... for the report; "none".
    static const char* Name(Perk perk);

    static float MagnetExtraSeconds() { return Current() == Perk::LongerMagnet ? kMagnetExtraSeconds : 0; }
    static float JumpFactor() { return Current() == Perk::HigherJump ? kJumpFactor : 1; }
    // Seconds after a lost life during which obstacles let the runner through.
    static float GraceSeconds(float standard) { return Current() == Perk::QuickRecovery ? kQuickGraceSeconds : standard; }
    // A near miss: with the perk it pays coins into the wallet and the run's coins.
    static void NearMiss(bool excellent);
};

}  // namespace Trevik::Kelvor
