/*
 * Snaps a horizontally dragged content rect to whole pages and glides it there. OnEndDrag and
 * setPage each choose a page and pass it to TurnTo, which clamps it, updates buttons and dots, and
 * records the start, end and timing curve of the glide. LateUpdate plays that curve to its last
 * key. isAnimating links them: TurnTo sets it, and a new drag clears it.
 */
#include "reserve/PagingScrollViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/ui/EventData.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "reserve/PageControl.h"

namespace {
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
void SetShown(engine::Ref<engine::GameObject>& g, bool shown) {
    if (engine::GameObject* o = g.get()) o->SetActive(shown);
}
}  // namespace

engine::ui::ScrollRect* PagingScrollViewController::cachedScrollRect() {
    if (!scrollRect_) scrollRect_ = GetComponent<engine::ui::ScrollRect>();
    return scrollRect_.get();
}

engine::ui::GridLayoutGroup* PagingScrollViewController::grid() {
    engine::ui::ScrollRect* sr = cachedScrollRect();
    if (!sr || !sr->content) return nullptr;
    return sr->content->gameObject().GetComponent<engine::ui::GridLayoutGroup>();
}

float PagingScrollViewController::PageWidth() {
    engine::ui::GridLayoutGroup* g = grid();
    return g ? g->cellSize.x + g->spacing.x : 0;
}

int PagingScrollViewController::PageCount() {
    engine::ui::GridLayoutGroup* g = grid();
    return g ? static_cast<int>(g->LayoutChildren().size()) : 0;
}

// Content moves left as pages advance, hence the negated width: at width 640, x = -1300 gives
// 2.03, so page 2. Overscroll can give an index outside the pages; TurnTo clamps it.
int PagingScrollViewController::NearestPage() {
    engine::ui::ScrollRect* sr = cachedScrollRect();
    const float w = PageWidth();
    if (!sr || !sr->content || w <= 0) return 0;
    return RoundToInt(sr->content->anchoredPosition().x / -w);
}

void PagingScrollViewController::Start() {
    UpdateView();
    SetShown(buttonPrev, false);
    if (PageControl* dots = pageControl.get()) {
        dots->SetNumberOfPages(kNumberOfPages);
        dots->SetCurrentPage(0);
    }
}

void PagingScrollViewController::UpdateView() {
    auto& rt = CachedRectTransform();
    currentViewRect = rt.rect();
    engine::ui::GridLayoutGroup* g = grid();
    if (!g) return;
    // Half the leftover space goes on each side, so one cell sits centred: view 800 and cell 600
    // give 100.
    const int h = RoundToInt((currentViewRect.width - g->cellSize.x) * 0.5f);
    const int v = RoundToInt((currentViewRect.height - g->cellSize.y) * 0.5f);
    g->padding = {h, h, v, v};
}

void PagingScrollViewController::Update() {
    const engine::Rect now = CachedRectTransform().rect();
    if (now.width != currentViewRect.width || now.height != currentViewRect.height) UpdateView();
}

// Without this, LateUpdate would keep overwriting the dragged position.
void PagingScrollViewController::OnBeginDrag(engine::ui::PointerEventData&) { isAnimating = false; }

void PagingScrollViewController::OnEndDrag(engine::ui::PointerEventData& e) {
    engine::ui::ScrollRect* sr = cachedScrollRect();
    if (!sr || !sr->content) return;
    sr->StopMovement();
    int page = NearestPage();
    // A flick counts only if the nearest page is still the last one settled on; a drag past the
    // halfway point has already changed page and would otherwise turn two.
    if (page == prevPageIndex && std::fabs(e.delta.x) >= kFlickDeltaX) {
        engine::ui::RectTransform& content = *sr->content;
        content.SetAnchoredPositionX(content.anchoredPosition().x + e.delta.x);
        page += e.delta.x < 0 ? 1 : -1;
    }
    TurnTo(page);
}

void PagingScrollViewController::setPage(int _page) { TurnTo(NearestPage() + _page); }

void PagingScrollViewController::TurnTo(int page) {
    engine::ui::ScrollRect* sr = cachedScrollRect();
    if (!sr || !sr->content) return;
    // The inner max keeps the upper bound at 0 for an empty grid, as std::clamp needs low <= high.
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    SetShown(buttonPrev, true);
    SetShown(buttonNext, true);
    if (page == 0) SetShown(buttonPrev, false);
    if (page == PageCount() - 1) SetShown(buttonNext, false);
    prevPageIndex = page;
    // Starting from the present position lets a turn requested mid-glide continue without a jump.
    const engine::Vec2 now = sr->content->anchoredPosition();
    destPosition = {-PageWidth() * static_cast<float>(page), now.y};
    initialPosition = now;
    const auto t = static_cast<float>(engine::Time::time);
    // Keys use absolute game time: a turn at 10 s ends at 10.3 s by default.
    animationCurve = engine::AnimationCurve({{t, 0, key1InTangent, key1OutTangent},
                                             {t + animationDuration, 1, key2InTangent, key2OutTangent}});
    isAnimating = true;
    if (PageControl* dots = pageControl.get()) dots->SetCurrentPage(page);
}

void PagingScrollViewController::LateUpdate() {
    if (!isAnimating) return;
    engine::ui::ScrollRect* sr = cachedScrollRect();
    if (!sr || !sr->content) {
        isAnimating = false;
        return;
    }
    const auto t = static_cast<float>(engine::Time::time);
    if (t >= animationCurve.keys().back().time) {
        sr->content->SetAnchoredPosition(destPosition);
        isAnimating = false;
        return;
    }
    sr->content->SetAnchoredPosition(initialPosition + (destPosition - initialPosition) * animationCurve.Evaluate(t));
}
