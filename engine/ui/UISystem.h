#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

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

// Lays out the canvases and lists their graphics in draw order, for the renderer and for the pointer.
//
// Layout runs in the Render phase of every frame (and whenever asked): each root canvas is fitted to the
// screen, content size fitters size their objects (children first), layout groups place their children and
// every rectangle's anchored position is written to its transform.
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
    void UpdateLayout();
    // Lays out one subtree now (after building it, before reading positions that its layout groups set).
    static void ForceLayout(GameObject& root);

    // Every enabled graphic on an active object under an active root canvas, back to front.
    const std::vector<GraphicEntry>& Graphics();
    // The raycast targets under a screen point, topmost first.
    std::vector<RaycastResult> Raycast(Vec2 screenPoint);

private:
    void Visit(GameObject& g, Canvas* canvas, float alpha, bool raycastable, bool clipped, Rect clip);
    int hook_ = 0;
    std::vector<GraphicEntry> graphics_;
    // Kept between frames so that the per-frame passes do not allocate.
    std::vector<Canvas*> roots_, sorted_;
    std::vector<std::vector<int>> keys_;
    std::vector<size_t> order_;
};

}  // namespace engine::ui
