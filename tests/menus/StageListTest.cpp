/*
 * Drives the station list of the title screen inside the real title scene and checks which plates
 * can be picked, how they are laid out and what a pick changes. Open shows the list and stores its
 * manager; the plate helpers go through that pointer, so they work only after Open has run.
 * Progress goes in through static numbers in GameManager before the list opens. A pick goes
 * straight to an item's handler or through the scripted pointer, and its effect is read back from
 * GameManager, the audio log and the plates.
 */
#include "engine/ui/HtmlColor.h"
#include "menus/StageListManager.h"
#include "TitleFixture.h"

namespace sdtest {
namespace {

using MyGame::GameManager;

struct StageListTest : TitleFixture {
    StageListManager* list = nullptr;

    // Looks the manager up again at each call, so that list follows the scene that is loaded now.
    // It calls through ui, which has to be current as well.
    void Open() {
        ui->ShowStageSelectUI();
        list = engine::GameObject::FindWithTag("StageContent")->GetComponent<StageListManager>();
        ASSERT_NE(list, nullptr);
    }
    // Stations count from 1 and children from 0, so station 17 is child 16. A number out of range
    // or a list without contents gives null.
    engine::GameObject* Plate(int station) {
        engine::GameObject* c = list->contents.get();
        if (!c || station < 1 || station > c->transform().childCount()) return nullptr;
        return Child(&c->transform().GetChild(station - 1)->gameObject(), "Plate");
    }
    bool HasButton(int station) { return Child(Plate(station), "Button")->activeSelf(); }
    StageListItem* Item(int station) { return Child(Plate(station), "Button")->GetComponent<StageListItem>(); }
    // True only when all three signs are on. A false result says no more than that at least one of
    // them is off.
    bool Highlighted(int station) {
        engine::GameObject* p = Plate(station);
        return Child(p, "Effect")->activeSelf() && Child(p, "FrameHighLight")->activeSelf() &&
               p->GetComponent<engine::Animation>()->enabled();
    }
    size_t PickSounds() { return Log().Count({engine::AudioEvent::Play, "SE/Pomral/jump"}); }
    // A tap on the plate's button through the pointer, at the middle of its rectangle.
    void Tap(int station) {
        // Brings the layout up to date before the rectangle is read, so that the tap lands where
        // the button is now.
        engine::ui::UISystem::Get().UpdateLayout();
        auto& rt = engine::ui::RectTransform::Of(*Child(Plate(station), "Button"));
        const engine::Rect r = rt.worldRect();
        auto& input = engine::ScriptedInput::Get();
        // The rectangle is in canvas units and the pointer wants screen ones, hence the
        // conversion. The tap is set for the current frame and has its effect in the frames
        // stepped next.
        input.Tap(input.frame(), rt.canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2}));
        Frames(3);
    }
};

TEST_F(StageListTest, FirstPlayOnlyTokyoCanBePicked) {
    Frames(1);
    Open();
    ASSERT_EQ(list->contents->transform().childCount(), 17);
    EXPECT_EQ(TextAt(Plate(1), "Name"), "東  京");
    EXPECT_EQ(TextAt(Plate(1), "EngName"), "Tokyo");
    EXPECT_EQ(TextAt(Plate(17), "Num"), "17");
    EXPECT_TRUE(HasButton(1));
    const auto grey = *engine::ui::HtmlColor::Parse("#828282");
    // On a fresh install the locked plates lose their button and their image turns grey, while the
    // name on them stays white.
    for (int s = 2; s <= 17; ++s) {
        EXPECT_FALSE(HasButton(s)) << s;
        EXPECT_EQ(Plate(s)->GetComponent<engine::ui::Image>()->color, grey) << s;
        EXPECT_EQ(Child(Plate(s), "Name")->GetComponent<engine::ui::TextBase>()->color, engine::Color::White()) << s;
    }
    EXPECT_NE(Plate(1)->GetComponent<engine::ui::Image>()->color, grey);
    EXPECT_TRUE(Highlighted(1));
    for (int s = 2; s <= 17; ++s) EXPECT_FALSE(Highlighted(s)) << s;
}

TEST_F(StageListTest, AfterTheDebugUnlockEveryPlateCanBePicked) {
    Frames(1);
    // Unlocks before the list opens, since the plates are checked right after Open with no frame
    // in between.
    ui->OnDebugStage();
    Open();
    for (int s = 1; s <= 17; ++s) EXPECT_TRUE(HasButton(s)) << s;
}

TEST_F(StageListTest, ZigZagAndMajorStations) {
    Frames(1);
    Open();
    auto x = [&](int s) { return Plate(s)->transform().localPosition.x; };
    // The offsets repeat every four stations as 0, 310, 620, 310: station 5 is back at 0, 6 at
    // 310, 7 at 620 and 8 at 310.
    for (int s : {5, 9, 13, 17}) EXPECT_FLOAT_EQ(x(s), x(1)) << s;
    for (int s : {7, 11, 15}) EXPECT_FLOAT_EQ(x(s), x(3)) << s;
    for (int s : {4, 6, 8, 10, 12, 14, 16}) EXPECT_FLOAT_EQ(x(s), x(2)) << s;
    EXPECT_FLOAT_EQ(x(2) - x(1), 310);
    EXPECT_FLOAT_EQ(x(3) - x(1), 620);
    for (int s = 1; s <= 17; ++s) {
        // Stations 1, 2, 3, 13, 16 and 17 carry the frame and the larger scale; the rest have
        // neither.
        const bool major = s <= 3 || s == 13 || s == 16 || s == 17;
        EXPECT_EQ(Child(Plate(s), "Frame")->activeSelf(), major) << s;
        EXPECT_FLOAT_EQ(Plate(s)->transform().localScale.x, major ? 1.1f : 1.0f) << s;
    }
}

TEST_F(StageListTest, PickingMovesTheHighlightAndTheSelection) {
    GameManager::highStageNumber = 17;
    GameManager::currentStageNumber = 5;
    Frames(1);
    Open();
    EXPECT_EQ(GameManager::selectingStageNumber, 5);
    EXPECT_TRUE(Highlighted(5));

    // The highlighted plate again: no sound, no change.
    const size_t before = PickSounds();
    Item(5)->OnSelect();
    EXPECT_EQ(PickSounds(), before);
    EXPECT_EQ(GameManager::selectingStageNumber, 5);

    Frames(2);  // laid out and scrolled to the current station
    Tap(8);
    EXPECT_EQ(GameManager::selectingStageNumber, 8);
    EXPECT_EQ(PickSounds(), before + 1);
    EXPECT_TRUE(Highlighted(8));
    EXPECT_FALSE(Highlighted(5));
    // Station 5 is not a major one, so once the highlight has moved on its plate must stand at 1.0
    // and not 1.1.
    EXPECT_FLOAT_EQ(Plate(5)->transform().localScale.x, 1.0f);
    // goCurrent is the list item, which is the plate's parent, not the plate itself.
    EXPECT_EQ(list->goCurrent.get(), &Plate(8)->transform().parent()->gameObject());
}

// The list opens on the current station: in the first frame after it opens, the station's item is brought to
// 600 below the top of the view.
TEST_F(StageListTest, CurrentStationScrolledIntoView) {
    GameManager::highStageNumber = 17;
    GameManager::currentStageNumber = 12;
    Frames(1);
    Open();
    Frames(1);
    engine::GameObject* item = &Plate(12)->transform().parent()->gameObject();
    EXPECT_EQ(list->goCurrent.get(), item);
    // The content's offset makes up for the item's place in it. An item at -2500 needs the content
    // at 1900, which puts it at -600 in the view.
    EXPECT_FLOAT_EQ(list->contents->transform().localPosition.y, -600 - item->transform().localPosition.y);
    EXPECT_NEAR(list->contents->transform().localPosition.y + item->transform().localPosition.y, -600, 1.0f);

    // Reopened: a fresh set of plates, not two.
    ui->HideStageSelectUI(false);
    Open();
    EXPECT_EQ(list->contents->transform().childCount(), 17);
}

// The items keep the list they belong to class-wide: after the title scene loaded again, a pick once reached
// the list of the scene that was gone and changed nothing.
TEST_F(StageListTest, PicksStillWorkAfterTheSceneLoadsAgain) {
    GameManager::highStageNumber = 17;
    Frames(1);
    Open();
    Frames(1);
    eng.LoadScene("TitleScene");
    Frames(1);
    // The old title manager went with its scene, so ui is taken anew before Open calls through it.
    ui = Pomral::TitleUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    Open();
    Frames(1);
    Item(3)->OnSelect();
    EXPECT_EQ(GameManager::selectingStageNumber, 3);
    EXPECT_TRUE(Highlighted(3));
}

}  // namespace
}  // namespace sdtest
