#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/CoinManager.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

// The run's HUD reads the wallet's figures; the wallet is handed none of its widgets.
class HudCoins : public MainSceneFixture {
protected:
    Pomral::CoinManager* wallet = nullptr;
    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        MyCrptPlayerPrefs::SetInt(Pomral::CoinManager::PPK_COINS, 40);
        StartAtOnce();
        wallet = Pomral::CoinManager::Instance();
        ASSERT_NE(wallet, nullptr);
    }
    std::string Shown(const char* name) {
        engine::Transform* t = hud->transform().Find(std::string("Canvas/") + name);
        auto* text = t ? t->gameObject().GetComponent<engine::ui::TextBase>() : nullptr;
        return text ? text->text : "<none>";
    }
};

TEST_F(HudCoins, TheCountersFollowTheWallet) {
    EXPECT_TRUE(wallet->coinTextArray.empty() && wallet->stageCoinTextArray.empty());
    EXPECT_EQ(Shown("Coins"), "40");
    EXPECT_EQ(Shown("StageCoins"), "0");

    struct Case {
        const char* name;
        std::function<void(Pomral::CoinManager&)> change;
        bool counts;  // the next frame shows a figure on its way, not the new one
    };
    const Case cases[] = {
        {"a coin picked up", [](auto& w) { w.AddCoins(1); w.AddStageCoins(1); }, false},
        {"a bonus", [](auto& w) { w.AddCoins(100); }, true},
        {"a price paid", [](auto& w) { w.RemoveCoins(30); }, false},
        {"a new run", [](auto& w) { w.ResetStageCoin(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*wallet);
        Frames(1);
        const std::string total = std::to_string(wallet->Coins);
        const std::string run = std::to_string(wallet->stageCoins);
        EXPECT_EQ(Shown("Coins") != total, c.counts) << Shown("Coins");
        EXPECT_EQ(Shown("StageCoins"), run);
        Frames(30);
        EXPECT_EQ(Shown("Coins"), total);
    }
}

// A coin that arrives while a bonus counts up: the count must not end on the total from before it.
TEST_F(HudCoins, ACoinDuringACountEndsOnTheNewTotal) {
    wallet->AddCoins(100);
    Frames(5);
    wallet->AddCoins(1);
    Frames(30);
    EXPECT_EQ(Shown("Coins"), "141");
}

}  // namespace
}  // namespace sdtest
