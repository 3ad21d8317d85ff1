/*
 * Ties each resource path to the function that renders it. Building the list renders nothing: a
 * sound is made when a caller runs its entry's make.
 */
#include "tools/synth/Catalogue.h"

#include "tools/synth/Effects.h"
#include "tools/synth/Music.h"

namespace synth {

const std::vector<SoundEntry>& catalogue() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The path decides which sound the game gets, and recipe names can mislead: the path
    // ending in jump is rendered by effectSelect, and the one ending in flip_2 by effectJump. Each
    // path names one file, so it may appear only once.
    static const std::vector<SoundEntry> entries{
        {"BGM/Ray_at_midsummer", musicMidsummer},
        {"BGM/HAYABUSA", musicHayabusa},
        {"BGM/title", musicTitle},
        {"BGM/gameover", musicGameOver},

        {"SE/button", effectButton},
        {"SE/close", effectClose},
        {"SE/tick", effectTick},
        {"SE/coin", effectCoinBlip},
        {"SE/move", effectMove},
        {"SE/damage", effectDamage},
        {"SE/die", effectDie},
        {"SE/rewarded", effectRewarded},
        {"SE/pay", effectPayDing},
        {"SE/levelup", effectLevelUp},

        {"SE/Pomral/fcoin", effectCoinChime},
        {"SE/Otologic/Quiz-Correct1", effectCorrect},
        {"SE/poyo", effectBounce},
        {"SE/KokaLabo/title1", effectSparkle},
        {"SE/clearing1", effectCashRegister},
        {"SE/coin_2", effectCoins},
        {"SE/Onmtp-Impact06-1", effectImpact},
        {"SE/Pomral/unlock", effectUnlock},
        {"SE/statusup2", effectPowerUp},
        {"SE/magnet", effectMagnet},
        {"SE/multiplier", effectMultiplier},
        {"SE/explosion04", effectExplosion},
        {"SE/Pomral/jump", effectSelect},
        {"SE/Pomral/flip_2", effectJump},
        {"SE/train-bell1", effectTrainBell},
        {"SE/countdown", effectCountdown},
        {"SE/countdown-go", effectCountdownGo},
        {"SE/near-miss", effectNearMiss},
        {"SE/rail-run", effectRailRun},
    };
    return entries;
}

}  // namespace synth
