/*
 * Selects each train in turn, with the remote switch on and then off, and queries the effects of
 * the perks in the same pass. A perk that shows up on the wrong train therefore fails just like
 * one missing from its own. No frame is run: the queries answer for the train index set just
 * before.
 */
#include "characters/CoinManager.h"
#include "MainSceneFixture.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/Perks.h"
#include "player/PowerUps.h"

namespace sdtest {
namespace {

using TrainPerks = MainSceneFixture;

// Each train's perk through what it changes in the run; switched off remotely, only Hayate's stays.
TEST_F(TrainPerks, EveryTrainButTheSecretOnePlaysDifferently) {
    struct Case {
        int train;
        Perk perk;
    };
    const Case cases[] = {{0, Perk::LongerMagnet},  {1, Perk::CoinsFromNearMisses}, {2, Perk::HigherJump},
                          {3, Perk::QuickRecovery}, {4, Perk::LongInvincibility},   {5, Perk::None}};
    auto* registry = Pomral::CharacterManager::Instance();
    ASSERT_NE(registry, nullptr);
    auto* wallet = Pomral::CoinManager::Instance();
    for (bool on : {true, false}) {
        RemoteConfigManager::EnsureCreated().RUN_PerksOn = on;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "train " << c.train << (on ? "" : ", switched off"));
            registry->SetCurrentCharacterIndex(c.train);
            // Reads as (on or LongInvincibility) ? perk : None. Switched off, train 4 keeps its
            // perk while train 0 falls to None.
            const Perk expected = on || c.perk == Perk::LongInvincibility ? c.perk : Perk::None;
            EXPECT_EQ(Perks::Current(), expected);
            // Subtracting the base time leaves the perk's share alone, which holds because no
            // magnet upgrade has been bought.
            EXPECT_FLOAT_EQ(PowerUps::Duration(PowerUpKind::Magnet) - PowerUps::kBaseSeconds[0],
                            expected == Perk::LongerMagnet ? Perks::kMagnetExtraSeconds : 0);
            EXPECT_FLOAT_EQ(Perks::JumpFactor(), expected == Perk::HigherJump ? Perks::kJumpFactor : 1);
            EXPECT_FLOAT_EQ(Perks::GraceSeconds(KillsPlayerOnTouch::kGraceSeconds),
                            expected == Perk::QuickRecovery ? Perks::kQuickGraceSeconds : KillsPlayerOnTouch::kGraceSeconds);
            const int coins = wallet->Coins;
            // An excellent near miss pays kExcellentCoins and an ordinary one pays 1, hence the
            // sum below.
            Perks::NearMiss(true);
            Perks::NearMiss(false);
            EXPECT_EQ(wallet->Coins - coins, expected == Perk::CoinsFromNearMisses ? Perks::kExcellentCoins + 1 : 0);
        }
    }
}

}  // namespace
}  // namespace sdtest
