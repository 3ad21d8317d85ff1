#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
class TextBase;
}  // namespace engine::ui

namespace Pomral {

// The comfort-settings page: each row's value pill shows the stored setting in the language on screen. It
// reads the settings when the page opens and again only after a setting has changed.
class AccessPanel : public engine::Component {
public:
    enum Row : int { Swipe = 0, ReduceMotion, HighContrast, ColorSafe, LeftHanded, Language, kRowCount };

    // Per row: the pill behind the value and the value's text.
    engine::Ref<engine::ui::Image> pills[kRowCount];
    engine::Ref<engine::ui::TextBase> values[kRowCount];

    void OnEnable() override;
    void Update() override;
    void Refresh();

    // What a row shows now, in the language on screen ("ON", "ふつう", "日本語", ...).
    static const char* ValueText(Row row);

private:
    std::uint32_t shownRevision_ = 0;
};

}  // namespace Pomral
