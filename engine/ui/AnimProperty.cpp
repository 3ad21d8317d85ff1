/*
 * Builds setters that write one animated float into a transform, a UI widget or the active flag of
 * an object. Each public function hands a small writer to On, which adds the path lookup and
 * returns the finished setter. No target is cached: the path and the widget are looked up again on
 * each call, so a setter holds no pointer into the scene and can be used with different roots.
 * Widget writers do nothing when the registry has no matching widget.
 */
#include "engine/ui/AnimProperty.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

namespace {
// Widgets are found through the UI registry: a setter runs every frame an animation plays.
ui::Graphic* GraphicOf(const GameObject& g) {
    const ui::UIObject* u = ui::UIRegistry::Of(g);
    return u && !u->graphics.empty() ? u->graphics.front() : nullptr;
}
// Searches past graphics that are not images, so the result can be a different graphic from the
// one GraphicOf returns.
ui::Image* ImageOf(const GameObject& g) {
    if (const ui::UIObject* u = ui::UIRegistry::Of(g))
        for (ui::Graphic* gr : u->graphics)
            if (ui::Image* img = gr->AsImage()) return img;
    return nullptr;
}

// The returned closure owns its copy of the path and the writer, so it may outlive the caller's
// string. A child added under that path later is found on the next call, and a missing one just
// skips the write.
template <class F>
PropertySetter On(std::string path, F f) {
    return [path = std::move(path), f](GameObject& root, float v) {
        Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
        if (t) f(t->gameObject(), v);
    };
}
}  // namespace

// Writes a single component and leaves y and z alone, so separate tracks can drive the axes of one
// object.
PropertySetter AnimProperty::LocalPositionX(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localPosition.x = v; });
}
PropertySetter AnimProperty::LocalPositionY(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localPosition.y = v; });
}
PropertySetter AnimProperty::LocalPositionZ(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localPosition.z = v; });
}
PropertySetter AnimProperty::LocalScaleX(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localScale.x = v; });
}
PropertySetter AnimProperty::LocalScaleY(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localScale.y = v; });
}
PropertySetter AnimProperty::LocalScaleZ(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localScale.z = v; });
}
// Overwrites all three axes. Next to a single-axis scale track on the same object, the track that
// runs later decides that axis.
PropertySetter AnimProperty::LocalScale(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { g.transform().localScale = {v, v, v}; });
}
PropertySetter AnimProperty::LocalEulerZ(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        // Angles are set as a whole triple, so the current ones are read first and x and y are
        // handed back as the transform reports them.
        Vec3 e = g.transform().localEulerAngles();
        g.transform().SetLocalEulerAngles({e.x, e.y, v});
    });
}
PropertySetter AnimProperty::LocalEulerY(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        Vec3 e = g.transform().localEulerAngles();
        g.transform().SetLocalEulerAngles({e.x, v, e.z});
    });
}
PropertySetter AnimProperty::AnchoredPositionX(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { ui::RectTransform::Of(g).SetAnchoredPositionX(v); });
}
PropertySetter AnimProperty::AnchoredPositionY(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { ui::RectTransform::Of(g).SetAnchoredPositionY(v); });
}
PropertySetter AnimProperty::SizeDeltaX(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { ui::RectTransform::Of(g).sizeDelta.x = v; });
}
PropertySetter AnimProperty::SizeDeltaY(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) { ui::RectTransform::Of(g).sizeDelta.y = v; });
}
// The colour setters change one channel each, so a fade with ColorA keeps the red, green and blue
// already there.
PropertySetter AnimProperty::ColorR(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        if (auto* gr = GraphicOf(g)) gr->color.r = v;
    });
}
PropertySetter AnimProperty::ColorG(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        if (auto* gr = GraphicOf(g)) gr->color.g = v;
    });
}
PropertySetter AnimProperty::ColorB(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        if (auto* gr = GraphicOf(g)) gr->color.b = v;
    });
}
PropertySetter AnimProperty::ColorA(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        if (auto* gr = GraphicOf(g)) gr->color.a = v;
    });
}
// The canvas group comes first: when there is one, the graphic's own alpha is not touched. Adding
// a group to an object thus changes what an existing track writes.
PropertySetter AnimProperty::Alpha(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        const ui::UIObject* u = ui::UIRegistry::Of(g);
        if (ui::CanvasGroup* cg = u ? u->canvasGroup : nullptr)
            cg->alpha = v;
        else if (auto* gr = GraphicOf(g))
            gr->color.a = v;
    });
}
PropertySetter AnimProperty::FontSize(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        const ui::UIObject* u = ui::UIRegistry::Of(g);
        if (ui::TextBase* t = u ? u->text : nullptr) t->fontSize = v;
    });
}
PropertySetter AnimProperty::FillAmount(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        // Goes through ImageOf because the first graphic need not be an image.
        if (auto* i = ImageOf(g)) i->fillAmount = v;
    });
}
PropertySetter AnimProperty::Active(std::string p) {
    return On(std::move(p), [](GameObject& g, float v) {
        // Turns the curve into a switch: a linear ramp from 0 to 1 over one second activates the
        // object at 0.5 seconds. The comparison with activeSelf keeps SetActive from being called
        // on frames where nothing changes.
        bool on = v >= 0.5f;
        if (g.activeSelf() != on) g.SetActive(on);
    });
}

}  // namespace engine
