/*
 * Checks the coin wallet, the character records that spend from it and the registry that remembers
 * the chosen character. WalletTest starts from cleared state, listens to the total's notifications
 * and builds a wallet with one label for the total and one for the run; RegistryTest adds helpers
 * for character records. Saved coins have to be in place before the wallet's first frame, since it
 * loads them when it starts. Results are read both from the objects and from the preferences, so a
 * change that is shown but not saved fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "scenes/Roster.h"
#include "state/MyCrptPlayerPrefs.h"
#include "support/TempDir.h"

using Pomral::Character;
using Pomral::CharacterManager;
using Pomral::CoinManager;

namespace {

struct WalletTest : ::testing::Test {
    engine::Engine eng;
    // The wallet and its two labels belong to the engine's world and stay null until MakeWallet
    // has run.
    CoinManager* wallet = nullptr;
    engine::ui::Text* total = nullptr;
    engine::ui::Text* run = nullptr;
    int updates = 0;
    int lastUpdate = 0;
    int handler = 0;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        handler = CoinManager::CoinsUpdated().Add([this](int v) {
            ++updates;
            lastUpdate = v;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is, or a later
        // notification could call into a dead object.
        CoinManager::CoinsUpdated().Remove(handler);
        engine::Debug::enabled = true;
    }
    engine::ui::Text* MakeText(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>();
    }
    void MakeWallet(int storedCoins) {
        MyCrptPlayerPrefs::SetInt("COINS", storedCoins);
        // The scope stays open to the end of the function, so both labels are assigned before the
        // wallet runs its first frame and writes to them.
        engine::BuildScope build;
        total = MakeText("Total");
        run = MakeText("Run");
        wallet = engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
        wallet->coinTextArray = {total};
        wallet->stageCoinTextArray = {run};
    }
    void Frames(int n) { eng.Run(n); }
};

TEST_F(WalletTest, StartLoadsTheTotalAndShowsBoth) {
    MakeWallet(120);
    Frames(1);
    EXPECT_EQ(wallet->Coins, 120);
    EXPECT_EQ(total->text, "120");
    EXPECT_EQ(run->text, "0");
}

TEST_F(WalletTest, OneCoinShowsAtOnceTwoCountUp) {
    MakeWallet(10);
    Frames(1);
    wallet->AddCoins(1);
    EXPECT_EQ(total->text, "11");
    Frames(1);
    EXPECT_EQ(total->text, "11");

    wallet->AddCoins(50);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 61);  // saved value is right while the count runs
    // One frame in, the label may still show the old 11 or any figure on the way, but not yet 61.
    Frames(1);
    int shown = std::stoi(total->text);
    EXPECT_GE(shown, 11);
    EXPECT_LT(shown, 61);
    Frames(21);  // 0.7 s
    EXPECT_EQ(total->text, "61");
}

// A figure written at once while a count-up runs on the widget: the count must not end on the figure it
// started for.
TEST_F(WalletTest, AWriteDuringACountUpIsTheLastWord) {
    MakeWallet(10);
    Frames(1);
    wallet->AddCoins(50);
    Frames(5);
    // The running count was started for 60 (10 + 50). This single coin writes 61 at once, and 30
    // frames later the label must not have gone back to 60.
    wallet->AddCoins(1);
    Frames(30);
    EXPECT_EQ(total->text, "61");
    wallet->AddStageCoins(40);
    Frames(5);
    // The same rule for the run label: the count towards 40 is cut short and 0 has to stay.
    wallet->ResetStageCoin();
    Frames(30);
    EXPECT_EQ(run->text, "0");
}

TEST_F(WalletTest, DeductionNeverAnimatesAndIsSaved) {
    MakeWallet(100);
    Frames(1);
    wallet->RemoveCoins(30);
    Frames(1);
    EXPECT_EQ(total->text, "70");
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 70);
    // A negative amount counts as a deduction: 70 - 200 is on the label after one frame, with no
    // count.
    wallet->AddCoins(-200);
    Frames(1);
    EXPECT_EQ(total->text, "-130");  // the wallet does not clamp
}

TEST_F(WalletTest, PlaceholderTextCountsUpFromZero) {
    MakeWallet(0);
    Frames(1);
    total->SetText("----");
    wallet->AddCoins(300);
    Frames(1);
    // The count has no number to start from and so begins at 0. std::stoi throws on text without
    // digits, so this line also fails if the placeholder is still there.
    EXPECT_LT(std::stoi(total->text), 300);
    Frames(25);
    EXPECT_EQ(total->text, "300");
}

TEST_F(WalletTest, NotificationsFollowTheTotalOnly) {
    MakeWallet(5);
    Frames(1);
    // Discards any notification from loading, so only the calls below are counted.
    updates = 0;
    // Adding nothing still notifies. With the removal that makes two updates, the last one
    // carrying 5 - 2 = 3.
    wallet->AddCoins(0);
    wallet->RemoveCoins(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(lastUpdate, 3);
    wallet->AddStageCoins(4);
    EXPECT_EQ(updates, 2);
}

TEST_F(WalletTest, ResetStageCoinRewritesBoth) {
    MakeWallet(7);
    Frames(1);
    wallet->AddStageCoins(1);
    EXPECT_EQ(run->text, "1");
    // Spoils the label on purpose: the total itself has not changed, so only a rewrite by the
    // reset can bring the 7 back.
    total->SetText("x");
    wallet->ResetStageCoin();
    EXPECT_EQ(run->text, "0");
    EXPECT_EQ(total->text, "7");
}

TEST_F(WalletTest, TamperedTotalReadsAsZero) {
    MakeWallet(0);
    // Overwrites the raw entry before the first frame, so the wallet meets it when it loads. It
    // then counts from 0, and the next coin saves a readable 1 over it.
    engine::Preferences::SetString("COINS", "bm90IG91ciBjaXBoZXJ0ZXh0");  // foreign Base64
    Frames(1);
    EXPECT_EQ(wallet->Coins, 0);
    wallet->AddCoins(1);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 1);
}

// After a retry or a return from the title, the run-coin label is the new scene's: the old one is gone.
TEST_F(WalletTest, LaterSceneWalletHandsOverItsWidgets) {
    MakeWallet(40);
    Frames(1);
    engine::ui::Text* second = nullptr;
    engine::ui::Text* secondRun = nullptr;
    {
        engine::BuildScope build;
        second = MakeText("SecondTotal");
        secondRun = MakeText("SecondRun");
        auto* newcomer = engine::GameObject::Create("CoinManager2")->AddComponent<CoinManager>();
        // A figure that must not survive: only the newcomer's labels are taken over, while the
        // total stays at 40 and becomes 41 with the next coin.
        newcomer->Coins = 999;
        newcomer->coinTextArray = {second};
        newcomer->stageCoinTextArray = {secondRun};
    }
    // Checked without running a frame: by the time the build scope has closed, the second wallet's
    // object is gone and the first is still the instance.
    EXPECT_EQ(CoinManager::Instance(), wallet);
    EXPECT_EQ(engine::GameObject::Find("CoinManager2"), nullptr);
    wallet->AddCoins(1);
    EXPECT_EQ(second->text, "41");
    EXPECT_EQ(wallet->Coins, 41);
    wallet->AddStageCoins(1);
    EXPECT_EQ(secondRun->text, "1");
    wallet->ResetStageCoin();
    EXPECT_EQ(secondRun->text, "0");
}

// The totals are plain 32-bit numbers: past the limit they wrap (the sum itself must not overflow).
TEST_F(WalletTest, SumsAtThe32BitLimitWrap) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t start;
        std::int32_t amount;
        bool remove;
        std::int32_t want;
    };
    // The wanted values are the exact results modulo 2^32. For example, 0 - kMin would be 2^31,
    // one more than kMax, and wraps to kMin; kMax + kMax is 2^32 - 2 and wraps to -2. The last
    // case is an ordinary subtraction.
    const Case cases[] = {
        {kMax, 1, false, kMin}, {kMin, -1, false, kMax}, {0, kMin, true, kMin}, {kMax, kMax, false, -2}, {5, 2, true, 3},
    };
    MakeWallet(0);
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.remove ? " - " : " + ") + std::to_string(c.amount));
        // Set directly on the field and not saved, so the stored figure checked below must come
        // from the call itself.
        wallet->Coins = c.start;
        c.remove ? wallet->RemoveCoins(c.amount) : wallet->AddCoins(c.amount);
        EXPECT_EQ(wallet->Coins, c.want);
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), c.want);
        if (c.remove) continue;
        wallet->stageCoins = c.start;
        wallet->AddStageCoins(c.amount);
        EXPECT_EQ(wallet->stageCoins, c.want);
    }
}

// ---- character records and the registry ----

struct RegistryTest : WalletTest {
    Pomral::CharacterSettings Record(const char* id, int price, bool free = false) {
        Pomral::CharacterSettings s;
        s.characterID = id;
        s.price = price;
        s.isFree = free;
        return s;
    }
    Character* Copy(const Pomral::CharacterSettings& s) {
        return engine::GameObject::Create("copy")->AddComponent<Character>(s);
    }
};

TEST_F(RegistryTest, UnlockAtThePriceAndOneShort) {
    struct Case {
        int coins;
        bool unlocked;
        int left;
    };
    for (Case c : {Case{300, true, 0}, Case{299, false, 299}}) {
        // Empties the preferences, or Kodama would still be unlocked from the case before and the
        // 299 coins would seem to be enough.
        engine::Preferences::Close();
        MakeWallet(c.coins);
        Frames(1);
        Character* ch = Copy(Record("Kodama", 300));
        EXPECT_EQ(ch->Unlock(), c.unlocked) << c.coins;
        EXPECT_EQ(ch->IsUnlocked(), c.unlocked);
        EXPECT_EQ(wallet->Coins, c.left);
        // The old wallet has to go before the next case makes its own; otherwise the new one would
        // give up its labels to it and disappear.
        engine::GameObject::DestroyImmediate(&wallet->gameObject());
    }
}

TEST_F(RegistryTest, UnlockedOrFreeCostsNothing) {
    MakeWallet(1000);
    Frames(1);
    EXPECT_TRUE(Copy(Record("Hikari", 500, true))->Unlock());
    Character* k = Copy(Record("Kodama", 300));
    EXPECT_TRUE(k->Unlock());
    // A second copy with the same ID finds the saved unlock, so the 300 is paid once: 1000 - 300 =
    // 700. The free character takes nothing in spite of its price of 500.
    EXPECT_TRUE(Copy(Record("Kodama", 300))->Unlock());
    EXPECT_EQ(wallet->Coins, 700);
}

TEST_F(RegistryTest, LevelsAndTheUpperCaseKeyRule) {
    MakeWallet(1000);
    Frames(1);
    Character* ch = Copy(Record("asakaze", 0));
    EXPECT_EQ(*ch->characterID, "ASAKAZE");
    EXPECT_EQ(ch->GetHpLevel(), 1);
    // Setting the level also pays for it: going from 1 straight to 3 takes 300 in all.
    ch->SetHpLevel(3);
    EXPECT_EQ(wallet->Coins, 700);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("ASAKAZE_HP"), 3);
    EXPECT_FALSE(engine::Preferences::HasKey("asakaze_HP"));
    EXPECT_EQ(Copy(Record("asakaze", 0))->GetHpLevel(), 3);  // every copy reads the saved level
    // The unlock flag is kept under the upper-case ID alone, the level under the same ID with _HP
    // added.
    MyCrptPlayerPrefs::SetInt("ASAKAZE", 1);
    EXPECT_TRUE(Copy(Record("asakaze", 0))->IsUnlocked());
}

// A stored level is kept on the price table: it becomes the run's lives, one heart each.
TEST_F(RegistryTest, StoredLevelsStayOnThePriceTable) {
    struct Case {
        std::int32_t stored, level;
    };
    // Values under 1 become 1 and values over 5 become 5, so 6 gives 5 and -4 gives 1. The static
    // StoredHpLevel must agree with the component, as it reads the level from a record alone.
    const Case cases[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {100000000, 5}, {-4, 1},
                          {std::numeric_limits<std::int32_t>::min(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MyCrptPlayerPrefs::SetInt("HIKARI_HP", c.stored);
        EXPECT_EQ(Copy(Record("Hikari", 0, true))->GetHpLevel(), c.level);
        EXPECT_EQ(Character::StoredHpLevel(Record("Hikari", 0, true)), c.level);
    }
}

// A kill right after buying a level must not keep the level with the coins unpaid: both reach the disk in
// the same save.
TEST_F(RegistryTest, BoughtLevelIsSavedWithItsPrice) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite3";
    ASSERT_TRUE(engine::Preferences::Open(file));
    MakeWallet(1000);
    // Puts the 1000 on disk first. The 700 found after reopening can then only come from a save
    // made by SetHpLevel itself, since the test does not save again.
    ASSERT_TRUE(engine::Preferences::Save());
    Frames(1);
    Copy(Record("asakaze", 0))->SetHpLevel(3);
    engine::Preferences::Close();  // killed: whatever was not saved is gone
    ASSERT_TRUE(engine::Preferences::Open(file));
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("ASAKAZE_HP"), 3);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 700);
    engine::Preferences::Close();
}

CharacterManager* MakeRegistry() {
    engine::BuildScope build;
    auto* r = engine::GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
    // Set while the build scope is open, so the list is there when callers ask for the current
    // character, which they do without running a frame.
    r->characters = scenes::Roster();
    return r;
}

TEST_F(RegistryTest, ChoiceOnFreshInstallSavedAndUnknown) {
    CharacterManager* r = MakeRegistry();
    EXPECT_EQ(r->CurrentCharacterIndex(), 0);
    EXPECT_EQ(r->CurrentCharacterID(), "Hikari");

    r->SetCurrentCharacterIndex(3);
    r->Save();
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"), "asakaze");  // as written in the template
    // The first registry is removed so that a new one has to find the choice from the preferences.
    engine::GameObject::DestroyImmediate(&r->gameObject());
    EXPECT_EQ(MakeRegistry()->CurrentCharacterIndex(), 3);
    engine::GameObject::DestroyImmediate(&CharacterManager::Instance()->gameObject());

    // An ID that is not in the roster falls back to the first entry, just as a fresh install does.
    MyCrptPlayerPrefs::SetString("CURRENT_CHARACTER", "NoSuchTrain");
    r = MakeRegistry();
    EXPECT_EQ(r->CurrentCharacterIndex(), 0);
    EXPECT_EQ(r->CurrentCharacterID(), "Hikari");
}

TEST_F(RegistryTest, RosterPricesAndLevels) {
    const auto& roster = scenes::Roster();
    ASSERT_GE(roster.size(), 5u);
    EXPECT_TRUE(roster.front().record.isFree);
    // Leaves out the free first entry and the last one, which is not for sale. With five entries,
    // i is 2 and 3, so entry 2 is compared with 1 and entry 3 with 2.
    for (size_t i = 2; i + 1 < roster.size(); ++i) EXPECT_GT(roster[i].record.price, roster[i - 1].record.price);
    EXPECT_EQ(roster.back().record.price, Character::kNotForSale);
    for (const auto& t : roster) EXPECT_EQ(t.record.HpPrices, (std::array<int, 5>{0, 100, 300, 700, 1500}));
}

}  // namespace
