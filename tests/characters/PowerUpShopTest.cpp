/*
 * Drives the upgrade carousel through its own buttons and checks when a tap spends coins. Open
 * clears the process state, stores the coins and loads the scene; the test then presses buttons
 * found by object name and reads back the level, the wallet and the label. Frames are run between
 * some presses because the question raised by a first tap lapses with time.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UI.h"
#include "player/PowerUps.h"
#include "scenes/Scenes.h"
#include "state/MyCrptPlayerPrefs.h"
#include "text/TextManager.h"

namespace {
using Trevik::Kelvor::PowerUpKind;
using Trevik::Kelvor::PowerUps;

// The carousel on its own with `coins` saved: the upgrade buttons as a player presses them.
struct PowerUpShop : ::testing::Test {
    engine::Engine eng;
    void Open(int coins) {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        TextManager::Init(TextManager::LANGUAGE::ENGLISH);
        scenes::RegisterAll();
        // Has to be stored before the scene loads, because the wallet takes its total from the
        // saved value when it starts.
        MyCrptPlayerPrefs::SetInt("COINS", coins);
        ASSERT_TRUE(eng.LoadSceneNow("CarouselTest"));
        eng.Run(2);
    }
    void TearDown() override { engine::Debug::enabled = true; }
    engine::ui::Button* ButtonNamed(const std::string& name) {
        for (auto* b : engine::GameObject::FindObjectsOfType<engine::ui::Button>())
            if (b->gameObject().name == name) return b;
        return nullptr;
    }
    std::string Label(engine::ui::Button* b) {
        auto* t = b->gameObject().GetComponentInChildren<engine::ui::Text>(true);
        return t ? t->text : "";
    }
};

TEST_F(PowerUpShop, ASecondTapBuysOnceAndAnUnansweredAskLapses) {
    Open(1000);
    auto* magnet = ButtonNamed("MagnetUpgradeButton");
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(Label(magnet), "MAGNET Lv0  ● 200");
    magnet->Press();
    eng.Run(1);
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Magnet), 0) << "the first tap asks";
    EXPECT_EQ(Label(magnet), "UPGRADE?  ● 200");
    magnet->Press();
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Magnet), 1);
    EXPECT_EQ(Pomral::CoinManager::Instance()->Coins, 800);
    EXPECT_EQ(Label(magnet), "MAGNET Lv1  ● 400");

    magnet->Press();  // asks again, then lets it lapse
    // Long enough for the ask to lapse, so the next press is a first tap again: it only asks, and
    // level 1 and 800 coins stay.
    eng.Run(100);
    magnet->Press();
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Magnet), 1);
    EXPECT_EQ(Pomral::CoinManager::Instance()->Coins, 800);

    auto* multiplier = ButtonNamed("MultiplierUpgradeButton");
    ASSERT_NE(multiplier, nullptr);
    multiplier->Press();
    // The magnet was still asking from its last press. The multiplier's ask has replaced that one,
    // so this press does not buy magnet level 2 either.
    magnet->Press();  // an ask of another kind does not buy this one
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Multiplier), 0);
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Magnet), 1);
}

}  // namespace
