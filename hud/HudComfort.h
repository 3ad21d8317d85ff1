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
// much (the side it is aligned to stays put), in white, with a thicker dark outline, and the plates behind the
// texts turn solid. Without it everything stays exactly as built.
//
// Whatever else sets a text's size, box or colour later (a countdown growing, a language switch) is taken as the
// text's new own value and scaled again in the same frame. Read when the HUD starts and whenever the settings'
// revision moves; nothing is looked up or allocated in a frame where it does not.
class HudComfort : public engine::Component {
public:
    static constexpr float kOutlineWidth = 5;
    static constexpr float kThickOutline = 1.8f;  // high contrast: every outline's width times this
    static constexpr float kPlateAlpha = 0.96f;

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
        std::array<engine::Ref<TextOutline>, 4> outlines{};
        std::array<engine::Vec2, 4> baseOffsets{};
        int outlineCount = 0;
        bool ownOutline = false;  // added for high contrast: shown only with it
    };
    struct Plate {
        engine::Ref<engine::ui::Image> image;
        float baseAlpha = 0;
    };

    void Collect();
    void FindOutlines(Entry& e);
    void ApplyAll();
    void Apply(Entry& e, bool force);

    std::vector<Entry> texts_;
    std::vector<Plate> plates_;
    std::uint32_t seen_ = ~0u;
    float scale_ = 1;
    bool contrast_ = false;
    bool collected_ = false;
};

}  // namespace Trevik::Kelvor
