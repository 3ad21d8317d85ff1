#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/EventHandlers.h"
#include "widgets/ViewController.h"

namespace engine::ui {
class GridLayoutGroup;
class ScrollRect;
}  // namespace engine::ui
class PageControl;

// A horizontal scroll view that rests on whole pages: one page per grid cell in a single row. A drag
// lets go onto the nearest page, a short flick turns one page, and the prev/next buttons step.
class PagingScrollViewController : public ViewController,
                                   public engine::ui::IBeginDragHandler,
                                   public engine::ui::IEndDragHandler {
public:
    static constexpr int kNumberOfPages = 5;
    static constexpr float kFlickDeltaX = 4;

    float animationDuration = 0.3f;
    float key1InTangent = 0, key1OutTangent = 0.1f;
    float key2InTangent = 0, key2OutTangent = 0;
    engine::Ref<PageControl> pageControl;
    engine::Ref<engine::GameObject> buttonPrev, buttonNext;

    bool isAnimating = false;
    engine::Vec2 initialPosition{}, destPosition{};
    engine::AnimationCurve animationCurve;
    int prevPageIndex = 0;
    engine::Rect currentViewRect{};

    engine::ui::ScrollRect* cachedScrollRect();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnNextPage() { setPage(1); }
    void OnPrevPage() { setPage(-1); }
    void setPage(int _page);
    void UpdateView();

private:
    engine::ui::GridLayoutGroup* grid();
    float PageWidth();
    int PageCount();
    int NearestPage();
    void TurnTo(int page);
    engine::Ref<engine::ui::ScrollRect> scrollRect_;
};
