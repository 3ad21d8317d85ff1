/*
 * Credits the wallet and the stage only while a CoinManager exists; the sound, the tally and the
 * rise follow either way.
 */
#include "player/Coin.h"

#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "runstate/RunTally.h"

namespace Trevik::Kelvor {

void Coin::ObjectPicked() {
    if (auto* wallet = Pomral::CoinManager::Instance()) {
        wallet->AddCoins(CoinsToAdd);
        wallet->AddStageCoins(CoinsToAdd);
    }
    MyGame::SoundManager::SEPlayCoin();
    RunTally::pickedCoin += 1;
    StartSequence(GoUp());
}

}  // namespace Trevik::Kelvor
