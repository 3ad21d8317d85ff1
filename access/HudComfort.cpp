#include "access/HudComfort.h"

#include <algorithm>

#include "access/Comfort.h"
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "widgets/UiLook.h"

namespace Trevik::Kelvor {

namespace {
// Where in its box a text is set: 0 left / bottom, 0.5 centre, 1 right / top.
engine::Vec2 AlignmentPoint(engine::ui::TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1 - static_cast<float>(i / 3) * 0.5f};
}

bool SameRgb(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Ink on a light card (the reward popup's amount): high contrast makes it black, not white.
bool IsDark(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.3f; }

// Backgrounds that high contrast turns solid, by path below the HUD's canvas.
constexpr const char* kPlates[] = {"TopBand",       "PauseScreen",   "GameOverScreen",  "StageClearScreen",
                                   "Tutorial/Back", "DistanceGauge", "InvincibleGauge", "GameOverScreen/HintPanel"};
// Glyph icons, by object name: not texts to scale.
constexpr const char* kIcons[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "Pointer"};

bool IsIcon(const engine::GameObject& g) {
    for (const char* name : kIcons)
        if (g.name == name) return true;
    for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
        if (t->gameObject().name == "HeartsContainer") return true;
    return false;
}

// Room made for the tutorial's larger text: its plate a little wider, the arrows out to its edges.
struct Nudge {
    const char* path;
    engine::Vec2 move, grow;
};
constexpr Nudge kNudges[] = {{"GameOverScreen/ScoreCaption", {0, 22}, {}},
                             {"GameOverScreen/ScoreText", {0, 22}, {}},
                             {"StageClearScreen/ScoreCaption", {0, 22}, {}},
                             {"StageClearScreen/ScoreText", {0, 22}, {}},
                             {"GameOverScreen/HintPanel/HintTitle", {0, 25}, {}},
                             {"Tutorial", {}, {60, 0}},
                             {"Tutorial/Back", {}, {60, 0}},
                             {"Tutorial/ArrowLeft", {-50, 0}, {}},
                             {"Tutorial/ArrowRight", {50, 0}, {}},
                             {"Tutorial/ArrowUp", {0, 25}, {}}};
}  // namespace

void HudComfort::Start() {
    Collect();
    ApplyAll();
}

void HudComfort::Collect() {
    texts_.clear();
    plates_.clear();
    for (engine::ui::TextBase* t : gameObject().GetComponentsInChildren<engine::ui::TextBase>(true)) {
        if (t->gameObject().GetComponent<TextOutline>() || IsIcon(t->gameObject())) continue;
        Entry e;
        e.text = t;
        e.baseSize = e.shownSize = t->fontSize;
        e.baseMin = e.shownMin = t->fontSizeMin;
        e.baseMax = e.shownMax = t->fontSizeMax;
        auto& rt = t->rectTransform();
        e.baseBox = e.shownBox = rt.sizeDelta;
        e.basePos = e.shownPos = rt.anchoredPosition();
        e.baseColor = e.shownColor = t->color;
        e.baseAuto = t->enableAutoSizing;
        texts_.push_back(e);
    }
    for (Entry& e : texts_) FindOutlines(e);
    engine::Transform* canvas = transform().Find("Canvas");
    for (const char* path : kPlates)
        if (engine::Transform* p = canvas ? canvas->Find(path) : nullptr)
            if (auto* img = p->gameObject().GetComponent<engine::ui::Image>()) plates_.push_back({img, img->color.a});
    nudged_.clear();
    for (const Nudge& n : kNudges)
        if (engine::Transform* w = canvas ? canvas->Find(n.path) : nullptr) {
            // A text's move goes with its scaling, which owns its place.
            bool text = false;
            for (Entry& e : texts_)
                if (e.text && &e.text->gameObject() == &w->gameObject()) e.move = n.move, text = true;
            if (text) continue;
            auto& rt = engine::ui::RectTransform::Of(w->gameObject());
            nudged_.push_back({&w->gameObject(), rt.anchoredPosition(), rt.sizeDelta, n.move, n.grow});
        }
    collected_ = true;
}

void HudComfort::FindOutlines(Entry& e) {
    e.outlineCount = 0;
    engine::Transform* parent = e.text ? e.text->transform().parent() : nullptr;
    if (!parent) return;
    for (engine::Transform* c : parent->children())
        if (auto* o = c->gameObject().GetComponent<TextOutline>(); o && o->source.get() == e.text.get()) {
            if (e.outlineCount >= 4) break;
            e.outlines[static_cast<size_t>(e.outlineCount)] = o;
            e.baseOffsets[static_cast<size_t>(e.outlineCount)] = o->offset;
            ++e.outlineCount;
        }
}

void HudComfort::LateUpdate() {
    if (!collected_) return;
    if (MyGame::Comfort::Current().revision != seen_) {
        ApplyAll();
        return;
    }
    if (scale_ == 1 && !contrast_) return;  // as built: nothing to follow
    for (Entry& e : texts_) Apply(e, false);
}

void HudComfort::ApplyAll() {
    const MyGame::ComfortLook& look = MyGame::Comfort::Current();
    seen_ = look.revision;
    scale_ = look.textScale;
    contrast_ = look.highContrast;
    for (Entry& e : texts_) {
        // A text without an outline gets one the first time high contrast is on; it lies flat under the text
        // (invisible) whenever high contrast is off again.
        if (contrast_ && e.outlineCount == 0 && e.text && !IsDark(e.baseColor)) {
            TextOutline::Add(*e.text, kOutlineWidth);
            FindOutlines(e);
            e.ownOutline = true;
        }
        Apply(e, true);
    }
    for (Plate& p : plates_)
        if (engine::ui::Image* img = p.image.get())
            img->color.a = contrast_ ? std::max(p.baseAlpha, kPlateAlpha) : p.baseAlpha;
    for (Nudged& n : nudged_)
        if (engine::GameObject* w = n.widget.get()) {
            auto& rt = engine::ui::RectTransform::Of(*w);
            rt.SetAnchoredPosition(contrast_ ? n.basePos + n.move : n.basePos);
            rt.sizeDelta = contrast_ ? n.baseBox + n.grow : n.baseBox;
        }
}

void HudComfort::Apply(Entry& e, bool force) {
    engine::ui::TextBase* t = e.text.get();
    if (!t) return;
    auto& rt = t->rectTransform();
    // Something else set a value since: that is the text's own value now.
    bool changed = force;
    if (t->fontSize != e.shownSize) e.baseSize = t->fontSize, changed = true;
    if (t->fontSizeMin != e.shownMin) e.baseMin = t->fontSizeMin, changed = true;
    if (t->fontSizeMax != e.shownMax) e.baseMax = t->fontSizeMax, changed = true;
    if (rt.sizeDelta != e.shownBox) e.baseBox = rt.sizeDelta, changed = true;
    const engine::Vec2 pos = rt.anchoredPosition();
    if (pos != e.shownPos) e.basePos = pos, changed = true;
    if (!SameRgb(t->color, e.shownColor)) e.baseColor = t->color, changed = true;
    if (!changed) return;

    t->fontSize = e.shownSize = e.baseSize * scale_;
    t->fontSizeMin = e.shownMin = e.baseMin * scale_;
    t->fontSizeMax = e.shownMax = e.baseMax * scale_;
    // The box grows on the axes where it has a size of its own (not stretched with its parent), around the
    // point the text is aligned to.
    engine::Vec2 box = e.baseBox, at = e.basePos;
    const engine::Vec2 align = AlignmentPoint(t->alignment);
    bool held = false;
    if (rt.anchorMin.x == rt.anchorMax.x) {
        box.x = e.baseBox.x * scale_;
        if (engine::Transform* parent = t->transform().parent()) {
            const float room = engine::ui::RectTransform::Of(parent->gameObject()).rect().width - kMargin;
            if (scale_ > 1 && box.x > room) box.x = std::max(room, e.baseBox.x), held = true;
        }
        at.x = e.basePos.x + (align.x - rt.pivot.x) * (e.baseBox.x - box.x);
    }
    if (rt.anchorMin.y == rt.anchorMax.y) {
        box.y = e.baseBox.y * scale_;
        at.y = e.basePos.y + (align.y - rt.pivot.y) * (e.baseBox.y - box.y);
    }
    if (contrast_) at = at + e.move;
    // Held to its parent's width: as large as fits, from the scaled size down to the standard one.
    t->enableAutoSizing = e.baseAuto || held;
    if (held && !e.baseAuto) {
        t->fontSizeMax = e.shownMax = e.baseSize * scale_;
        t->fontSizeMin = e.shownMin = e.baseSize;
    }
    rt.sizeDelta = e.shownBox = box;
    rt.SetAnchoredPosition(at);
    e.shownPos = rt.anchoredPosition();
    const engine::Color c = e.baseColor;
    const engine::Color strong = IsDark(c) ? engine::Color{0, 0, 0, t->color.a} : engine::Color{1, 1, 1, t->color.a};
    t->color = contrast_ ? strong : engine::Color{c.r, c.g, c.b, t->color.a};
    e.shownColor = t->color;
    for (int i = 0; i < e.outlineCount; ++i)
        if (TextOutline* o = e.outlines[static_cast<size_t>(i)].get()) {
            const engine::Vec2 base = e.baseOffsets[static_cast<size_t>(i)];
            o->offset = e.ownOutline && !contrast_ ? engine::Vec2{} : contrast_ ? base * kThickOutline : base;
        }
}

}  // namespace Trevik::Kelvor
