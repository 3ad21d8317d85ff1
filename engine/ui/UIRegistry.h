#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class TextBase;

// The UI components of one scene object. Where an object holds two of a kind, the first added counts,
// as a component search would find it.
struct UIObject {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    TextBase* text = nullptr;
    LayoutElement* element = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    RectMask2D* mask = nullptr;
    std::vector<Graphic*> graphics;  // every one, in the order they were added
};

enum class UIKind : uint8_t { Rect, Canvas, Group, Fitter, Text, Element, CanvasGroup, Mask, Graphic };

// The world's UI components by object, kept as they are made and destroyed, so that the layout, the
// drawing and the pointer find rectangles, texts and groups without searching component lists every
// frame. Also the list of enabled canvases.
class UIRegistry {
public:
    UIRegistry();
    ~UIRegistry();
    UIRegistry(const UIRegistry&) = delete;
    UIRegistry& operator=(const UIRegistry&) = delete;

    // The current world's registry (made on first use); nullptr when there is no world.
    static UIRegistry* Current();
    // The UI components on `g`; nullptr when it has none.
    static const UIObject* Of(const GameObject& g);

    const UIObject* Find(const GameObject& g);

    // A component is listed from its construction (its object is known from the next look-up on, once
    // it is attached) to its destruction.
    void Add(Component* c, UIKind kind);
    void Remove(Component* c, UIKind kind);

    // Every graphic attached, enabled or not, in the order they were made (to find the ones standing in
    // the world without searching every component).
    const std::vector<Graphic*>& graphics();
    // The graphics that stand in the world (on no canvas) and are drawn now (enabled, their object active),
    // in the order they were made. Kept between frames: looked for again only after a UI component was
    // made or destroyed, a canvas or a graphic was switched on or off, or an object changed its parent.
    const std::vector<Graphic*>& worldGraphics();
    // Called by a graphic as it is switched on or off (its OnEnable and OnDisable).
    void GraphicSwitched() { ++switches_; }
    // The canvas on the object of `t`, enabled or not; nullptr when it has none. Quicker than Find while
    // there are few canvases, as there are.
    Canvas* CanvasAt(const Transform& t);

    // Canvases join when enabled and leave when disabled or destroyed, in the order they joined.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Moves on whenever a UI component is made or destroyed, or a canvas is enabled or disabled.
    uint64_t version() const { return version_; }

private:
    struct Entry {
        std::vector<std::pair<UIKind, Component*>> members;
        UIObject ui;
    };
    void Drain();
    static void Fill(Entry& e);

    std::vector<std::pair<UIKind, Component*>> pending_;
    std::unordered_map<const GameObject*, Entry> objects_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> allCanvases_;  // every one attached, enabled or not
    std::vector<Graphic*> allGraphics_;
    uint64_t version_ = 1;
    uint64_t switches_ = 0;
    std::vector<Graphic*> worldGraphics_;
    struct Seen {
        uint64_t version = 0, switches = 0, parents = 0;
        bool operator==(const Seen&) const = default;
    } worldSeen_;
};

// Lists its owner in the current world's registry for as long as it lives: a member of each UI
// component class.
class UIRegistration {
public:
    UIRegistration(Component* owner, UIKind kind);
    ~UIRegistration();
    UIRegistration(const UIRegistration&) = delete;
    UIRegistration& operator=(const UIRegistration&) = delete;

    UIRegistry* registry() const { return registry_; }

private:
    UIRegistry* registry_;
    Component* owner_;
    UIKind kind_;
};

}  // namespace engine::ui
