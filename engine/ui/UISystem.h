#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;
class UIRegistry;
struct UIObject;

// One graphic as the canvases draw it.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // its root canvas
    int depth = 0;             // draw order across all canvases: higher draws on top
    float groupAlpha = 1;      // product of the canvas groups above
    bool raycastable = true;   // no canvas group above stops the pointer
    bool clipped = false;      // inside a RectMask2D
    Rect clip{};               // canvas space
};

// What the layout did in this frame so far, and since the world began.
struct LayoutStats {
    int64_t rectsThisFrame = 0;   // rectangles placed
    int64_t passesThisFrame = 0;  // passes over a changed subtree
    int64_t checksThisFrame = 0;  // rectangles looked at to find what changed
    int64_t rectsTotal = 0;
};

// Lays out the canvases and lists their graphics in draw order, for the renderer and for the pointer.
//
// Layout places each root canvas on the screen, sizes objects with content size fitters (children first),
// lets layout groups place their children and writes every rectangle's anchored position to its transform.
// It runs for what changed only: each rectangle keeps what its last layout saw (anchors, size, pivot, its
// parent's rectangle, its children, its layout components and their settings, the text a fitter or a
// group measures), and a look over the canvases finds the rectangles that differ. A change is laid out
// again from the highest rectangle it can move (up through the layout groups that place it), until the
// layout settles; a position written by hand is only taken in. Looking costs a few comparisons a
// rectangle, so asking often (the pointer before it routes, the renderer before it draws) is cheap.
class UISystem {
public:
    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem& Get();

    // Active, enabled root canvases in draw order: by sortingOrder, then by their place in the hierarchy
    // (the scene's objects before the persistent ones).
    const std::vector<Canvas*>& RootCanvases();
    // Lays out what changed since the last call. The Render phase calls it once a frame.
    void UpdateLayout();
    // The same, but only when UI components were made or destroyed or canvases switched on or off since
    // (a new screen is laid out before the pointer meets it).
    void UpdateLayoutIfRebuilt();
    // Lays out one subtree now, all of it (after building it, before reading positions that its layout
    // groups set).
    static void ForceLayout(GameObject& root);
    const LayoutStats& layoutStats() const { return stats_; }

    // Every enabled graphic on an active object under an active root canvas, back to front.
    const std::vector<GraphicEntry>& Graphics();
    // The raycast targets under a screen point, topmost first.
    std::vector<RaycastResult> Raycast(Vec2 screenPoint);
    void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out);

private:
    struct Region {
        RectTransform* root;
        Rect parent;  // the rectangle the root lies in
    };
    // One object under a root canvas, as the last look over the canvases found it.
    struct Node {
        Transform* t = nullptr;
        const UIObject* u = nullptr;
        int parent = -1;  // index; -1 for a root canvas
        uint32_t sibling = 0;
        uint32_t childCount = 0;
        uint64_t children = 0;
        bool active = false;
        bool destroyed = false;
        bool rootCanvas = false;
        bool rebuilt = false;  // its components or its children differ from those it was last laid out with
        Rect own{};  // its rectangle, as this look worked it out
    };
    void Build(const std::vector<Canvas*>& roots);
    void ReserveGraphics();
    void AddNode(Transform& t, int parent, uint32_t sibling);
    bool Scan(const std::vector<Canvas*>& roots);
    bool Changed(RectTransform& r, const UIObject& u, Rect parent, bool parentHasGroup, bool rebuilt);
    RectTransform* Climb(RectTransform* r, Rect& parent);
    bool Covered(RectTransform* r, size_t regionCount) const;
    void LayOut(const Region& region);
    static void Fit(UIRegistry* registry, GameObject& g);
    struct Pass {
        UIRegistry* registry = nullptr;
        UISystem* counter = nullptr;
        bool record = false;
        bool changed = false;
        bool sizes = false;  // a fitter or a group took part: another pass may move things again
    };
    static void Arrange(Pass& pass, GameObject& g, Rect parent);
    static bool Record(RectTransform& r, const UIObject& u, Rect parent);
    static uint64_t ChildrenKey(const GameObject& g);
    static RectTransform::Members MembersOf(const UIObject& u, uint64_t children);
    static uint32_t EnabledBits(const UIObject& u);
    void Count(int64_t rects) {
        stats_.rectsThisFrame += rects;
        stats_.rectsTotal += rects;
    }

    void Visit(GameObject& g, const UIObject* u, Canvas* canvas, float alpha, bool raycastable, bool clipped,
               Rect clip);

    UIRegistry* registry_;
    uint64_t laidOutVersion_ = 0;
    int hook_ = 0;
    int frameHook_ = 0;
    LayoutStats stats_;
    std::vector<GraphicEntry> graphics_;
    // Kept between frames so that the per-frame passes do not allocate.
    std::vector<Canvas*> roots_, sorted_, lastRoots_;
    std::vector<std::vector<int>> keys_;
    std::vector<size_t> order_;
    std::vector<Node> nodes_;
    std::vector<Canvas*> nodeRoots_;
    uint64_t nodesVersion_ = 0;
    std::vector<Region> regions_;
    std::vector<Region> moved_;
};

}  // namespace engine::ui
