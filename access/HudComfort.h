#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
class TextBase;
}  // namespace engine::ui

namespace Trevik::Kelvor {

class TextOutline;

// Puts the comfort settings on every text of the HUD below its object (the run's texts, the pause and end
// screens, popups and hints): with high contrast each text is drawn 1.25 times as large in a box grown by as
// much (the side it is aligned to stays put), in white with a thicker dark outline (dark ink on a light card turns
// black instead), and the plates behind the texts turn solid. Without it everything stays exactly as built.
//
// A grown box wider than the text's parent is held to the parent's width (less a margin), and the text then sizes
// itself down to what fits, never below its standard size: a long title or hint still shows whole.
//
// Icons drawn with a glyph (the hearts, the tutorial's arrows, the pointer beside a button) are not texts: they
// keep their size and colour, and the arrows move aside for the larger tutorial text.
//
// Whatever else sets a text's size, box or colour later (a countdown growing, a language switch) is taken as the
// text's new own value and scaled again in the same frame. Read when the HUD starts and whenever the settings'
// revision moves; nothing is looked up or allocated in a frame where it does not.
class HudComfort : public engine::Component {
public:
    static constexpr float kOutlineWidth = 5;
    static constexpr float kThickOutline = 1.8f;  // high contrast: every outline's width times this
    static constexpr float kPlateAlpha = 1.0f;
    static constexpr float kMargin = 40;  // kept free on a text's parent when its box is held to the parent

    void Start() override;
    void LateUpdate() override;

    // The texts it looks after (outline copies are not among them: they follow their text).
    size_t textCount() const { return texts_.size(); }
    float appliedScale() const { return scale_; }
    bool appliedContrast() const { return contrast_; }

private:
    struct Entry {
        engine::Ref<engine::ui::TextBase> text;
        float baseSize = 0, shownSize = 0;
        float baseMin = 0, shownMin = 0, baseMax = 0, shownMax = 0;
        engine::Vec2 baseBox{}, shownBox{};
        engine::Vec2 basePos{}, shownPos{};
        engine::Color baseColor{}, shownColor{};
        engine::Vec2 move{};  // high contrast: moved by this, to make room
        bool baseAuto = false;  // the text's own auto-sizing
        std::array<engine::Ref<TextOutline>, 4> outlines{};
        std::array<engine::Vec2, 4> baseOffsets{};
        int outlineCount = 0;
        bool ownOutline = false;  // added for high contrast: shown only with it
    };
    struct Plate {
        engine::Ref<engine::ui::Image> image;
        float baseAlpha = 0;
    };
    // A widget moved or grown with high contrast, to make room for the larger texts beside it.
    struct Nudged {
        engine::Ref<engine::GameObject> widget;
        engine::Vec2 basePos{}, baseBox{}, move{}, grow{};
    };

    void Collect();
    void FindOutlines(Entry& e);
    void ApplyAll();
    void Apply(Entry& e, bool force);

    std::vector<Entry> texts_;
    std::vector<Plate> plates_;
    std::vector<Nudged> nudged_;
    std::uint32_t seen_ = ~0u;
    float scale_ = 1;
    bool contrast_ = false;
    bool collected_ = false;
};

}  // namespace Trevik::Kelvor
