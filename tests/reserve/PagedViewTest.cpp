/*
 * Drives a paged scroll view, its row of dots and a pair of scroll buttons through their public
 * calls, with no real pointer input. PagedViewTest builds a canvas in code, runs one frame so the
 * components lay themselves out, and then reads the result mainly from the content's x, where page
 * n sits at -520 x n. Drags are imitated by moving the content between the begin and end calls.
 * ScrollButtonsTest is separate and needs just a scrollbar and its controller.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "engine/ui/UI.h"
#include "reserve/PageControl.h"
#include "reserve/PagingScrollViewController.h"
#include "reserve/ScrollViewCtr.h"

namespace {
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// A 600 x 400 view over five 500 x 300 pages, 20 apart, with dots and prev / next buttons.
struct PagedViewTest : ::testing::Test {
    engine::Engine eng;
    PagingScrollViewController* pager = nullptr;
    PageControl* dots = nullptr;
    RectTransform* content = nullptr;
    GameObject *prev = nullptr, *next = nullptr;
    // The distance between neighbouring pages: 500 of page plus 20 of spacing.
    static constexpr float kPage = 520;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Screen::Reset();
        Build();
        eng.Run(1);
    }
    void Build() {
        engine::BuildScope build;  // every field set before the components wake, as a scene builds them
        GameObject* canvas = UIFactory::CreateCanvas("Canvas");
        GameObject* view = UIFactory::CreateRect("View", &canvas->transform(), {0, 0}, {600, 400});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        // The scroll view sets no bounds of its own, so the resting place of the content is
        // decided by the pager.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        GameObject* c = UIFactory::CreateRect("Content", &view->transform(), {0, 0}, {2600, 400}, {0, 0.5f});
        content = &RectTransform::Of(*c);
        // With pivot and anchor on the left edge, x is 0 on the first page and falls by kPage for
        // each page turned.
        content->pivot = {0, 0.5f};
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {500, 300};
        grid->spacing = {20, 0};
        // A single row keeps the pages side by side in the order they are created.
        grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        for (int i = 0; i < 5; ++i) UIFactory::CreateImage("Page" + std::to_string(i), &c->transform(), {}, {500, 300});
        scroll->content = content;
        content->SetAnchoredPosition({0, 0});

        GameObject* dotRow = UIFactory::CreateRect("Dots", &canvas->transform(), {0, -300}, {300, 40});
        auto* group = dotRow->AddComponent<ToggleGroup>();
        GameObject* baseObj = &UIFactory::CreateImage("Dot", &dotRow->transform(), {}, {30, 30})->gameObject();
        auto* base = baseObj->AddComponent<Toggle>();
        // The group is what turns the other dots off when one goes on, and the dots made from this
        // base depend on it.
        base->SetGroup(group);
        dots = GameObject::Create("PageControl", &canvas->transform())->AddComponent<PageControl>();
        dots->indicatorBase = base;

        prev = UIFactory::CreateRect("Prev", &canvas->transform());
        next = UIFactory::CreateRect("Next", &canvas->transform());
        pager = view->AddComponent<PagingScrollViewController>();
        pager->pageControl = dots;
        pager->buttonPrev = prev;
        pager->buttonNext = next;
    }
    float X() { return content->anchoredPosition().x; }
    // Stands in for a whole drag: the content is put where the finger would have left it, and
    // lastDeltaX is the movement of the final moment, from which a flick is recognised. Negative
    // values move towards later pages.
    void EndDrag(float contentX, float lastDeltaX) {
        PointerEventData e;
        pager->OnBeginDrag(e);
        content->SetAnchoredPositionX(contentX);
        e.delta = {lastDeltaX, 0};
        pager->OnEndDrag(e);
        eng.Run(20);  // well past the 0.3 s turn
    }
};

TEST_F(PagedViewTest, StartsOnTheFirstPageCentred) {
    // With no page before the first, the previous button is hidden.
    EXPECT_FALSE(prev->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    ASSERT_EQ(dots->indicators.size(), 5u);
    EXPECT_TRUE(dots->indicators[0]->isOn());
    auto* grid = content->gameObject().GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->padding.left, 50);  // (600 - 500) / 2
    EXPECT_EQ(grid->padding.top, 50);   // (400 - 300) / 2
}

TEST_F(PagedViewTest, ReleasesOntoAPage) {
    struct Case {
        int shown;
        float contentX, lastDeltaX;
        int page;
    };
    // A short flick turns a page its way; a slow short drag springs back; a long drag lands on the nearest.
    for (const Case& c : {Case{0, -100, -10, 1}, Case{0, -100, -1, 0}, Case{0, -400, -1, 1}, Case{1, -580, 8, 0},
                          Case{2, -1070, 0, 2}}) {
        // Set by hand because a flick is counted from the page shown. In the fourth case 580 / 520
        // = 1.1 is nearest to page 1, yet the flick of +8 goes back to page 0. In the third, 400 /
        // 520 = 0.77 rounds to page 1 without a flick.
        pager->prevPageIndex = c.shown;
        EndDrag(c.contentX, c.lastDeltaX);
        EXPECT_FLOAT_EQ(X(), -kPage * static_cast<float>(c.page)) << c.contentX << " " << c.lastDeltaX;
        EXPECT_EQ(pager->prevPageIndex, c.page);
        EXPECT_TRUE(dots->indicators[static_cast<size_t>(c.page)]->isOn());
    }
}

TEST_F(PagedViewTest, TurnFollowsTheCurveAndANewDragStopsIt) {
    pager->OnNextPage();
    // Three frames are 0.1 s of a 0.3 s turn, so the content must be strictly between the two
    // pages.
    eng.Run(3);
    EXPECT_LT(X(), 0);
    EXPECT_GT(X(), -kPage);
    PointerEventData e;
    pager->OnBeginDrag(e);
    // Read after the drag begins and with no drag end following, so any later movement could only
    // come from a turn that was still running.
    const float stopped = X();
    eng.Run(10);
    EXPECT_FLOAT_EQ(X(), stopped);
}

TEST_F(PagedViewTest, SetPagePastTheEndStaysOnTheLastPage) {
    // 9 is held to the last index, 4, which puts x at -2080. The -20 further down is held to 0 in
    // the same way.
    pager->setPage(9);
    eng.Run(20);
    EXPECT_FLOAT_EQ(X(), -kPage * 4);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(prev->activeSelf());
    pager->setPage(-20);
    eng.Run(20);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(prev->activeSelf());
}

TEST_F(PagedViewTest, DotsShrinkAndIgnorePagesTheyDoNotHave) {
    dots->SetNumberOfPages(3);
    eng.Run(1);
    EXPECT_EQ(dots->indicators.size(), 3u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Toggle>().size(), 3u);  // the base is hidden
    dots->SetCurrentPage(1);
    // There is no eighth dot, so the call changes nothing and the dot of page 1 stays lit.
    dots->SetCurrentPage(7);
    EXPECT_TRUE(dots->indicators[1]->isOn());
    EXPECT_FALSE(dots->indicators[0]->isOn());  // the group switched it off
}

struct ScrollButtonsTest : ::testing::Test {
    engine::Engine eng;
    Scrollbar* bar = nullptr;
    ScrollViewCtr* ctr = nullptr;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        GameObject* canvas = UIFactory::CreateCanvas("Canvas");
        bar = UIFactory::CreateRect("Bar", &canvas->transform(), {}, {400, 40})->AddComponent<Scrollbar>();
        ctr = GameObject::Create("Buttons")->AddComponent<ScrollViewCtr>();
        // Assigned before the first frame is run, so the controller has its bar by the time it
        // starts.
        ctr->_Scrollbar = bar;
        eng.Run(1);
    }
};

TEST_F(ScrollButtonsTest, HeldButtonsMoveToTheEnds) {
    ctr->ScrollLeft();  // already at 0: done at once
    // A count of 0 shows that the scroll did not leave a sequence waiting for a bar that cannot
    // move further.
    EXPECT_EQ(eng.runningSequenceCount(), 0u);
    ctr->ScrollRight();
    eng.Run(30);  // one second at 0.2 a second
    EXPECT_NEAR(bar->value(), 0.2f, 0.01f);
    ctr->StopScroll();
    eng.Run(10);
    // Had the scroll gone on, ten more frames would have added about 0.07, well outside the
    // tolerance.
    EXPECT_NEAR(bar->value(), 0.2f, 0.01f);
    ctr->ScrollRightest();
    // Two frames at the held speed would add just 0.013, so reaching 1 shows that this is a jump
    // and not a scroll.
    eng.Run(2);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    ctr->ScrollLeftest();
    eng.Run(2);
    EXPECT_FLOAT_EQ(bar->value(), 0);
}

}  // namespace
