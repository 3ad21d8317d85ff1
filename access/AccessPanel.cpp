/*
 * Fills the rows of the settings page: Refresh asks ValueText for each row's words and picks the
 * pill's colour by the kind of row. The values come straight from AccessSettings, so the panel
 * keeps no copy, only the revision it last drew. Update compares that number each frame and
 * redraws when it has moved.
 */
#include "access/AccessPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "state/AccessSettings.h"
#include "state/SettingsManager.h"

namespace Pomral {

namespace {
using MyGame::AccessSettings;

constexpr engine::Color kOn = engine::Color::FromRGBA8(16, 128, 68);    // green: white text reads on it
constexpr engine::Color kOff = engine::Color::FromRGBA8(88, 94, 108);   // grey
constexpr engine::Color kPick = engine::Color::FromRGBA8(30, 90, 200);  // blue: a choice, neither on nor off

bool Japanese() { return MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese; }
const char* Say(const char* japanese, const char* english) { return Japanese() ? japanese : english; }
const char* OnOff(bool on) { return on ? Say("オン", "ON") : Say("オフ", "OFF"); }

// Only the four switches have an on/off state. Swipe and Language fall to the default, so their
// false means "not a switch", and Refresh tests for them before it asks.
bool RowOn(AccessPanel::Row row) {
    switch (row) {
        case AccessPanel::ReduceMotion: return AccessSettings::ReduceMotion();
        case AccessPanel::HighContrast: return AccessSettings::HighContrast();
        case AccessPanel::ColorSafe: return AccessSettings::ColorSafe();
        case AccessPanel::LeftHanded: return AccessSettings::LeftHanded();
        default: return false;
    }
}
}  // namespace

const char* AccessPanel::ValueText(Row row) {
    switch (row) {
        case Swipe:
            switch (AccessSettings::Swipe()) {
                case AccessSettings::SwipeSensitivity::Low: return Say("ひくい", "LOW");
                case AccessSettings::SwipeSensitivity::High: return Say("たかい", "HIGH");
                case AccessSettings::SwipeSensitivity::Normal: break;
            }
            // Reached through the Normal case, and also by a value that matches no case.
            return Say("ふつう", "NORMAL");
        case Language:
            // Each language under its own name, so a player who cannot read the other one still finds theirs.
            switch (AccessSettings::Language()) {
                case AccessSettings::LanguageChoice::Japanese: return "日本語";
                case AccessSettings::LanguageChoice::English: return "ENGLISH";
                case AccessSettings::LanguageChoice::System: break;
            }
            return Say("端末の設定", "SYSTEM");
        case ReduceMotion:
        case HighContrast:
        case ColorSafe:
        case LeftHanded: return OnOff(RowOn(row));
        case kRowCount: break;
    }
    return "";
}

void AccessPanel::OnEnable() { Refresh(); }

void AccessPanel::Update() {
    if (AccessSettings::Revision() != shownRevision_) Refresh();
}

void AccessPanel::Refresh() {
    // Noted before the rows are read, so a change made while they are drawn still differs at the
    // next Update.
    shownRevision_ = AccessSettings::Revision();
    for (int i = 0; i < kRowCount; ++i) {
        const Row row = static_cast<Row>(i);
        if (engine::ui::TextBase* t = values[i].get()) t->SetText(ValueText(row));
        if (engine::ui::Image* pill = pills[i].get()) {
            const bool choice = row == Swipe || row == Language;
            // A choice wins over on/off: Swipe is always blue, while HighContrast is green when on
            // and grey when off.
            pill->color = choice ? kPick : RowOn(row) ? kOn : kOff;
        }
    }
}

}  // namespace Pomral
