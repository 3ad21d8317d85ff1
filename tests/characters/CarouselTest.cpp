/*
 * Drives the character carousel inside a loaded scene: turning and snapping, the buttons shown,
 * buying characters and levels, the ad reward and the final choice. Open saves a wallet and a
 * choice, loads the scene and takes its scroller; called again, it changes the running world and
 * reopens the carousel. Tests then queue touches or call the scroller's handlers, run frames so
 * that these take effect, and compare the scroller, the managers and the saved preferences. Values
 * meant to be read at loading have to be saved before Open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "characters/CarouselServices.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterScroller.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputAll.h"
#include "engine/prefs/Preferences.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UI.h"
#include "widgets/AlertViewController.h"
#include "scenes/Roster.h"
#include "scenes/Scenes.h"
#include "state/MyCrptPlayerPrefs.h"
#include "text/TextManager.h"

namespace {
using engine::GameObject;
using engine::Vec2;
using Pomral::Character;
using Pomral::CharacterManager;
using Pomral::CharacterScroller;
using Pomral::CoinManager;
using Pomral::ScrollerStyle;
// Angles on the circle are in radians. The character at index i is centred at i times
// characterAngleSpace, and the first one at both 0 and this value.
constexpr float kTwoPi = 2 * engine::kPi;

// The "CarouselTest" scene, headless: the roster (Hikari free; Kodama 300; Tsubame 800; asakaze 2000;
// Hayate 5000; Kinkaku 999999) on a circle, a wallet, and the carousel opened on the saved character.
struct CarouselFixture : ::testing::Test {
    engine::Engine eng;
    // Touches are queued under a frame number and play out as Frames runs, so a gesture is
    // scripted first and run afterwards.
    engine::ScriptedInput& input = engine::ScriptedInput::Get();
    // Null until the first Open, which is how Open tells a fresh scene from a world it can use
    // again.
    CharacterScroller* s = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Screen::Reset();
        engine::Debug::enabled = false;
        // The language is fixed because tests compare whole texts, such as the dialog's LIFE and
        // Upgrade?.
        TextManager::Init(TextManager::LANGUAGE::ENGLISH);
        scenes::RegisterAll();
    }
    void TearDown() override { engine::Debug::enabled = true; }

    // Opens the scene on roster character `index` with `coins` saved.
    void Open(int coins, int index = 0) {
        if (s) {  // open again in the same world, on another character and wallet
            CoinManager::Instance()->Coins = coins;
            CharacterManager::Instance()->SetCurrentCharacterIndex(index);
            Reopen();
            return;
        }
        // Saved before the scene loads, so that the wallet is already there when the managers
        // start.
        MyCrptPlayerPrefs::SetInt("COINS", coins);
        // Index 0 needs no saved choice: without one the carousel opens on the first character.
        if (index > 0)
            MyCrptPlayerPrefs::SetString("CURRENT_CHARACTER", scenes::Roster()[static_cast<size_t>(index)]
                                                                  .record.characterID.value_or(""));
        ASSERT_TRUE(eng.LoadSceneNow("CarouselTest"));
        Frames(1);
        s = CharacterScroller::Instance();
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(s->listCharacter.empty());
    }
    // Opens again, as the title does each time, after a change of style or roster.
    void Reopen() {
        s->Initialize();
        Frames(1);
    }
    void Frames(int n) { eng.Run(n); }
    static bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }
    static GameObject* Gauge(const char* path) {
        engine::Transform* t = CharacterScroller::Instance()->AbilityHP->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The path must lead to a child of AbilityHP that carries a text; Gauge returns null for one
    // that does not exist.
    static std::string GaugeText(const char* path) { return Gauge(path)->GetComponent<engine::ui::TextBase>()->text; }
    static int Coins() { return CoinManager::Instance()->Coins; }
    // Takes the first material of the first mesh renderer, hidden children included. The shader's
    // name tells a lit train from a locked one.
    static std::string ShaderOf(GameObject* copy) {
        return copy->GetComponentInChildren<engine::MeshRenderer>(true)->materials().front()->shader()->name();
    }
    Character* Record() { return s->CurrentRecord(); }
    // A finger dragged sideways by `dx` pixels in steps of `step`, then lifted.
    void Drag(float dx, float step = 30) {
        // Drag(-200) with the default step makes 6 moves of about 33 px. A drag shorter than one
        // step still gets one move, and the three frames more leave time for the lift to be
        // handled.
        const int frames = std::max(1, static_cast<int>(std::fabs(dx) / step));
        const Vec2 from{540, 1300};
        input.Drag(input.frame(), from, from + Vec2{dx, 0}, frames);
        Frames(frames + 3);
    }
    // Null when no dialog is open, which tests use to see that one has closed.
    AlertViewController* Dialog() { return GameObject::FindObjectOfType<AlertViewController>(); }
};

TEST_F(CarouselFixture, OpensOnTheSavedCharacterWithTheCentredOneLargest) {
    Open(0, 2);
    EXPECT_EQ(s->currentCharacter.get(), s->listCharacter[2].get());
    EXPECT_FLOAT_EQ(s->currentAngle, s->characterAngleSpace * 2);
    EXPECT_EQ(s->currentCharacter->transform().localScale, s->originalScale * s->maxScale);
    EXPECT_EQ(s->listCharacter[0]->layer, engine::LayerMask::CharacterSelectionUI);
    // The copies are for show: no runner, no physics body.
    EXPECT_EQ(s->listCharacter[0]->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(ShaderOf(s->listCharacter[0].get()), "Standard");          // free
    EXPECT_EQ(ShaderOf(s->listCharacter[1].get()), "Unlit/UnlitShadow");  // locked
    EXPECT_TRUE(s->isCurrentCharacterRotating);
    const engine::Quat before = s->currentCharacter->transform().localRotation;
    Frames(10);
    EXPECT_NE(s->currentCharacter->transform().localRotation, before);  // it spins
}

TEST_F(CarouselFixture, APressUnderTheThresholdDoesNothing) {
    Open(0);
    const engine::Vec3 where = s->listCharacter[1]->transform().localPosition;
    s->lastCurrentCharacter = s->currentCharacter;
    // One move of 4 px, just under the 5 px at which a press becomes a drag.
    Drag(4, 4);
    EXPECT_FLOAT_EQ(s->currentAngle, 0);
    EXPECT_EQ(s->listCharacter[1]->transform().localPosition, where);
    EXPECT_FALSE(s->hasMoved);
    EXPECT_TRUE(s->isCurrentCharacterRotating);
}

// The distance counts from the press and not from the frame before. Measured frame by frame, no
// step of 3 px would reach 5 px and the circle would stay at 0.
TEST_F(CarouselFixture, SmallMovesAddUpUntilTheyPassTheThreshold) {
    Open(0);
    Drag(12, 3);  // four steps of 3 px: the second passes 5 px from the press
    EXPECT_NE(s->currentAngle, 0);
}

TEST_F(CarouselFixture, DraggingRightTurnsTheCircleBackAndWraps) {
    Open(0);
    const int frames = 3;
    // Scripted by hand instead of with Drag, because the checks below need the finger still down.
    // It moves 20 px a frame to x = 360 and is lifted there later.
    input.TouchDown(input.frame(), 0, {300, 1300});
    for (int i = 1; i <= frames; ++i) input.TouchMove(input.frame() + i, 0, {300 + 20.f * i, 1300});
    Frames(frames + 1);
    // Right lowers the angle: from 0 it wraps to just below 2π.
    EXPECT_GT(s->currentAngle, kTwoPi - s->characterAngleSpace / 2);
    EXPECT_LE(s->currentAngle, kTwoPi);
    EXPECT_FALSE(s->isCurrentCharacterRotating);
    input.TouchUp(input.frame(), 0, {360, 1300});
    Frames(40);
    EXPECT_NEAR(s->currentAngle, kTwoPi, 0.011f);  // back onto the first, at 2π
    // Dragging left from there passes 2π and wraps to the start.
    Drag(-150);
    // Without the wrap the angle would have grown past 2π; a value below π shows that it started
    // again from 0.
    EXPECT_LT(s->currentAngle, kTwoPi / 2);
}

TEST_F(CarouselFixture, LineMovesWithTheFingerAndSnapsOntoTheNearest) {
    Open(0);
    s->scrollerStyle = ScrollerStyle::Line;
    // The copies have to be laid out anew for the line, and only then is their x worth comparing.
    Reopen();
    const float x1 = s->listCharacter[1]->transform().localPosition.x;
    input.TouchDown(input.frame(), 0, {300, 1300});
    input.TouchMove(input.frame() + 1, 0, {340, 1300});
    Frames(2);
    EXPECT_GT(s->listCharacter[1]->transform().localPosition.x, x1);  // right moves the line right
    input.TouchUp(input.frame(), 0, {340, 1300});
    Frames(30);
    // Back onto the first: it is centred again, stepped forward and largest.
    EXPECT_EQ(s->currentCharacter.get(), s->listCharacter[0].get());
    EXPECT_NEAR(s->listCharacter[0]->transform().localPosition.x, s->CenterLocal().x, 1e-4f);
    EXPECT_NEAR(s->listCharacter[0]->transform().localScale.x, s->maxScale, 1e-4f);
}

TEST_F(CarouselFixture, ASecondReleaseDuringASnapStillCentresTheTrain) {
    Open(0);
    s->scrollerStyle = ScrollerStyle::Line;
    Reopen();
    // All copies move together, so their spacing stays as it was and the first stands one unit
    // left of its place, which gives the glide some way to go.
    for (auto& copy : s->listCharacter) copy->transform().localPosition.x -= 1;
    s->StartSnap();
    Frames(3);
    // Released again while the first glide still has some way to go.
    s->StartSnap();
    Frames(30);
    // Two glides running at once, each adding its own distance, would leave the train off the
    // centre.
    EXPECT_NEAR(s->listCharacter[0]->transform().localPosition.x, s->CenterLocal().x, 1e-3f);
}

TEST_F(CarouselFixture, ADragWithTheClockStoppedMovesNothing) {
    Open(0);
    // A stopped clock makes the scaled frame time zero. A speed got by dividing by it would be
    // infinite or NaN and spread into the positions, hence the isfinite checks.
    engine::Time::timeScale = 0;
    Drag(-200);
    // Put back before the checks, since timeScale is static and not part of this fixture's engine
    // object.
    engine::Time::timeScale = 1;
    for (auto& copy : s->listCharacter) EXPECT_TRUE(std::isfinite(copy->transform().localPosition.x));
    EXPECT_TRUE(std::isfinite(s->currentAngle));
    EXPECT_FLOAT_EQ(s->currentAngle, 0);
}

TEST_F(CarouselFixture, ExactlyBetweenTwoOnTheLineThePickIsTheFirst) {
    Open(0);
    s->scrollerStyle = ScrollerStyle::Line;
    Reopen();
    const engine::Vec3 c = s->CenterLocal();
    // Copies 0 and 1 are put 1.5 to either side of the centre, an exact tie, which has to go to
    // the lower index.
    s->listCharacter[0]->transform().localPosition = c + engine::Vec3{-1.5f, 0, 0};
    s->listCharacter[1]->transform().localPosition = c + engine::Vec3{1.5f, 0, 0};
    EXPECT_EQ(s->NearestIndex(), 0);
}

TEST_F(CarouselFixture, CircleSnapNextTo2PiSettlesOnTheFirst) {
    // Four and three characters: the turn towards the target used to overshoot it, wrap past 2π to the far
    // side of the circle (four) or swing further out every frame (three).
    for (int n : {4, 3, 6}) {
        Open(0);
        CharacterManager::Instance()->characters.resize(static_cast<size_t>(n));
        Reopen();
        // Just 0.05 short of a full turn, so the short way to the first character leads forward to
        // 2π and not back through the whole circle to 0.
        s->currentAngle = kTwoPi - 0.05f;
        EXPECT_EQ(s->NearestIndex(), 0) << n;
        s->lastCurrentCharacter = s->currentCharacter;
        s->StartSnap();
        Frames(60);
        EXPECT_NEAR(s->currentAngle, kTwoPi, 0.011f) << n;
        EXPECT_EQ(s->NearestIndex(), 0) << n;
        // Measured from CenterLocal, the first copy must stand straight ahead, with x near 0, and
        // on the near side, where z is negative. Ending on the far side would make z positive.
        const engine::Vec3 front = s->listCharacter[0]->transform().localPosition - s->CenterLocal();
        EXPECT_NEAR(front.x, 0, 0.1f) << n;
        EXPECT_LT(front.z, 0) << n;
        EXPECT_TRUE(s->isCurrentCharacterRotating) << n;
    }
}

TEST_F(CarouselFixture, ButtonsFollowTheCentredCharacter) {
    struct Case {
        int index, coins;
        bool select, unlock, lock;
    };
    // Kodama costs 300, so 300 coins are just enough and 299 bring the lock. The last character
    // shows none of the three buttons although 2000000 would cover its 999999, because it is not
    // for sale.
    for (const Case& c : {Case{0, 0, true, false, false}, Case{1, 300, false, true, false},
                          Case{1, 299, false, false, true}, Case{5, 2000000, false, false, false}}) {
        Open(c.coins, c.index);
        Frames(1);
        EXPECT_EQ(Shown(s->selectButon), c.select) << c.index;
        EXPECT_EQ(Shown(s->unlockButton), c.unlock) << c.index;
        EXPECT_EQ(Shown(s->lockButton), c.lock) << c.index;
    }
    EXPECT_EQ(s->priceText->text, "999999");
    EXPECT_TRUE(Shown(s->priceImg));
}

TEST_F(CarouselFixture, TheCharacterNotForSaleCannotBeBought) {
    Open(2000000, 5);
    // The wallet covers the price, so only the rule that this character is not for sale can
    // refuse. It must hold behind the button and in a direct call to UnlockCharacter alike.
    s->StartGameOrUnlockCharacter();
    s->UnlockCharacter();
    EXPECT_FALSE(Record()->IsUnlocked());
    EXPECT_EQ(Coins(), 2000000);
    EXPECT_EQ(ShaderOf(s->currentCharacter.get()), "Unlit/UnlitShadow");
}

TEST_F(CarouselFixture, UnlockPaysOnceAndLightsTheTrain) {
    Open(5000, 1);
    EXPECT_TRUE(Shown(s->tapToUnlockText));
    EXPECT_EQ(ShaderOf(s->currentCharacter.get()), "Unlit/UnlitShadow");
    // A double tap in one frame: the second finds it unlocked and chooses it, paying nothing.
    s->StartGameOrUnlockCharacter();
    s->StartGameOrUnlockCharacter();
    EXPECT_EQ(ShaderOf(s->currentCharacter.get()), "Standard");
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("KODAMA"), 1);
    // 5000 - 300 leaves 4700; a second payment would leave 4400. The wallet in memory and the
    // saved one must agree.
    EXPECT_EQ(Coins(), 4700);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 4700);
    EXPECT_TRUE(Shown(s->selectButon));
    EXPECT_FALSE(Shown(s->unlockButton));
    EXPECT_TRUE(Shown(s->tapToPlayText));
    EXPECT_TRUE(Shown(s->AbilityHP));
    // Written by the second tap, which chose the train. The choice is saved as Kodama, while the
    // unlock flag above has the key KODAMA.
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"), "Kodama");
}

TEST_F(CarouselFixture, NotEnoughCoinsChangesNothing) {
    Open(299, 1);
    EXPECT_TRUE(Shown(s->notEnoughCoins));
    EXPECT_TRUE(Shown(s->lockCharacterImage));
    s->StartGameOrUnlockCharacter();
    EXPECT_FALSE(Record()->IsUnlocked());
    EXPECT_EQ(Coins(), 299);
    EXPECT_TRUE(Shown(s->notEnoughCoins));
}

TEST_F(CarouselFixture, AdRewardCanTurnNotEnoughIntoTapToUnlock) {
    int asked = 0;
    // Stands in for the ad service and grants the reward at once, inside the call, so no waiting
    // for an ad is needed.
    Pomral::CarouselServices::RequestRewardedAd = [&](std::function<void()> onRewarded) {
        ++asked;
        onRewarded();
        return true;
    };
    // 260 is 40 short of Kodama's 300. The reward of 50 brings it to 310, which crosses the price
    // and must change the texts shown.
    Open(260, 1);
    EXPECT_TRUE(Shown(s->notEnoughCoins));
    EXPECT_FALSE(Shown(s->tapToUnlockText));
    s->OnAdButton();
    Frames(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Coins(), 310);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 310);
    EXPECT_FALSE(Shown(s->notEnoughCoins));
    EXPECT_FALSE(Shown(s->lockCharacterImage));
    EXPECT_TRUE(Shown(s->tapToUnlockText));
}

TEST_F(CarouselFixture, WithoutAnAdServiceTheAdButtonGivesNothing) {
    Open(260, 1);
    s->OnAdButton();
    Frames(2);
    EXPECT_EQ(Coins(), 260);
}

TEST_F(CarouselFixture, LevelFourToFiveForFifteenHundred) {
    // Saved before Open, so that the character already has level 4 when the carousel first fills
    // the gauge.
    MyCrptPlayerPrefs::SetInt("HIKARI_HP", 4);
    Open(2000);
    EXPECT_EQ(GaugeText("TextLevel"), "4");
    EXPECT_EQ(GaugeText("button/PriceText"), "1500");
    EXPECT_TRUE(Gauge("button")->activeSelf());
    EXPECT_FALSE(Gauge("PriceMax")->activeSelf());
    // Ability 0 is the life level, as the dialog's title shows. Nothing is paid until its OK
    // button is pressed.
    s->OnConfirmDialog(0);
    AlertViewController* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel->text, "LIFE");
    EXPECT_EQ(dialog->messageLabel->text, "Upgrade?");
    // The carousel stays frozen while the dialog is open, so the character being upgraded cannot
    // be scrolled away.
    EXPECT_FALSE(s->scrollOn);
    dialog->okButton->Press();
    Frames(1);
    EXPECT_TRUE(s->scrollOn);
    EXPECT_EQ(Record()->GetHpLevel(), 5);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIKARI_HP"), 5);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(GaugeText("TextLevel"), "5");
    // At the top level there is no next price: both buttons are hidden and PriceMax takes their
    // place.
    EXPECT_EQ(GaugeText("button/PriceText"), "-");
    EXPECT_FALSE(Gauge("button")->activeSelf());
    EXPECT_FALSE(Gauge("buttonLock")->activeSelf());
    EXPECT_TRUE(Gauge("PriceMax")->activeSelf());
    // The gauge grows by 45 a level, so level 5 gives 5 × 45 = 225; level 1 gives 45.
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(*Gauge("Gauge")).rect().width, 225);
    // At the top the level cannot be bought again, whatever calls it.
    s->LevelUpHp();
    EXPECT_EQ(Record()->GetHpLevel(), 5);
    EXPECT_EQ(Coins(), 500);
}

TEST_F(CarouselFixture, GaugeOffersOnlyWhatTheWalletCanPay) {
    // One coin less than the 100 that level 2 costs, so the locked button has to show in place of
    // the live one.
    Open(99);
    EXPECT_EQ(GaugeText("buttonLock/PriceText"), "100");
    EXPECT_FALSE(Gauge("button")->activeSelf());
    EXPECT_TRUE(Gauge("buttonLock")->activeSelf());
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(*Gauge("Gauge")).rect().width, 45);
}

TEST_F(CarouselFixture, CancellingTheDialogChangesNothingElse) {
    Open(2000);
    s->OnConfirmDialog(0);
    ASSERT_NE(Dialog(), nullptr);
    // Frozen behind the dialog: drags and the play button do nothing.
    const float angle = s->currentAngle;
    Drag(-200);
    EXPECT_FLOAT_EQ(s->currentAngle, angle);
    s->StartGameOrUnlockCharacter();
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"), "");
    Dialog()->cancelButton->Press();
    Frames(1);
    EXPECT_EQ(Dialog(), nullptr);
    // Cancel must lift the freeze just as OK does, or the carousel would stay still with no dialog
    // left to close.
    EXPECT_TRUE(s->scrollOn);
    EXPECT_EQ(Record()->GetHpLevel(), 1);
    EXPECT_EQ(Coins(), 2000);
}

TEST_F(CarouselFixture, ALevelIsPaidOnceHoweverFastTheTaps) {
    // Enough for one level at 100, with 50 left over.
    Open(150);
    // Two taps on the level button in one frame open one dialog; two taps on its OK pay one level.
    s->OnConfirmDialog(0);
    s->OnConfirmDialog(0);
    EXPECT_EQ(GameObject::FindObjectsOfType<AlertViewController>().size(), 1u);
    Dialog()->okButton->Press();
    Dialog()->okButton->Press();
    Frames(1);
    EXPECT_EQ(Record()->GetHpLevel(), 2);
    EXPECT_EQ(Coins(), 50);
    // A dialog confirmed after the coins went elsewhere pays nothing.
    CoinManager::Instance()->AddCoins(250);
    s->OnConfirmDialog(0);
    // The wallet goes from 50 to 300 and down to 100 while the dialog is open. The price must
    // therefore be checked again when OK is pressed, not only when the dialog is opened.
    CoinManager::Instance()->RemoveCoins(200);
    Dialog()->okButton->Press();
    Frames(1);
    EXPECT_EQ(Record()->GetHpLevel(), 2);
    EXPECT_EQ(Coins(), 100);
}

TEST_F(CarouselFixture, SelectingSavesAndHandsOverToTheTitle) {
    int closed = 0;
    // Takes the title's part and counts the calls, so that a choice handed over twice would show.
    Pomral::CarouselServices::CloseCarouselAndRespawn = [&] { ++closed; };
    Open(0);
    Drag(-200);  // to the second
    ASSERT_EQ(s->currentCharacter.get(), s->listCharacter[1].get());
    // SelectCharacter goes by currentCharacter, so pointing it at the free first train is enough;
    // the circle itself stays turned to the second.
    s->currentCharacter = s->listCharacter[0];
    s->SelectCharacter();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterIndex(), 0);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"), "Hikari");
}

TEST_F(CarouselFixture, TheNewestCarouselWins) {
    Open(0);
    GameObject* old = &s->gameObject();
    auto* newer = GameObject::Create("Newer")->AddComponent<CharacterScroller>();
    Frames(1);
    EXPECT_EQ(CharacterScroller::Instance(), newer);
    // The older object is looked up by name, because its pointer must not be followed once the
    // object may be gone.
    EXPECT_EQ(GameObject::Find("CharactorScroller"), nullptr);
    (void)old;
}

TEST_F(CarouselFixture, ReopeningKeepsTheConfiguredCentre) {
    Open(0);
    const engine::Vec3 centre = s->centerPoint;
    Reopen();
    // Opened twice more, so that an offset added to the centre at each opening would show up.
    Reopen();
    EXPECT_EQ(s->centerPoint, centre);
    EXPECT_NEAR(engine::Distance(s->centerPoint, s->transform().position()), 0, 1e-4f);
}

// A player with 5000 coins opens the carousel, drags to the second train, unlocks it, raises its level,
// and chooses it — all with a finger on the screen.
TEST_F(CarouselFixture, ScriptedUnlockUpgradeAndSelect) {
    Open(5000);
    // Goes through the screen and not straight to the handler, so a button that is hidden or out
    // of reach makes the test fail. A failed ASSERT in here leaves only the lambda; the test
    // itself goes on.
    auto tap = [&](GameObject* g) {
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->activeInHierarchy()) << g->name;
        engine::Rect r = engine::ui::RectTransform::Of(*g).worldRect();
        // The rectangle is in the canvas's reference units, so its centre is converted to screen
        // pixels before the tap.
        input.Tap(input.frame(), engine::Screen::ReferenceToScreen({r.x + r.width / 2, r.y + r.height / 2}));
        Frames(4);
    };
    Drag(-210);
    // Drag has already run 10 frames, 7 moves and 3 more; these 20 let the snap finish, so that
    // the buttons belong to the second train.
    Frames(20);
    ASSERT_EQ(s->currentCharacter.get(), s->listCharacter[1].get());
    EXPECT_EQ(Record()->characterID.value_or(""), "KODAMA");
    tap(s->unlockButton.get());
    EXPECT_TRUE(Record()->IsUnlocked());
    EXPECT_EQ(Coins(), 4700);
    tap(Gauge("button"));
    ASSERT_NE(Dialog(), nullptr);
    tap(&Dialog()->okButton->gameObject());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Record()->GetHpLevel(), 2);
    tap(s->selectButon.get());
    // 300 for the train and 100 for its second level leave 4600. Choosing it costs nothing.
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 5000 - 300 - 100);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("CURRENT_CHARACTER"), "Kodama");
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("KODAMA_HP"), 2);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterIndex(), 1);
}

}  // namespace
