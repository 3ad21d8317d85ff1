/*
 * Reads the stored settings through range checks and turns them into the factors and the language
 * other code uses. The getters keep no copy: each call asks the preference store again, so a value
 * just set is seen by the next read. The setters all go through Store, which writes, saves and
 * then moves the counter returned by Revision.
 */
#include "state/AccessSettings.h"

#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"

namespace MyGame {

namespace {
std::uint32_t revision = 0;
// The reset callback clears only the counter; the stored settings stay as they are.
const bool registered = engine::ProcessState::Register("AccessSettings", [] { revision = 0; });

// A stored int within [lo, hi], else the default.
std::int32_t Ranged(const char* key, std::int32_t lo, std::int32_t hi, std::int32_t fallback) {
    const std::int32_t v = engine::Preferences::GetInt(key, fallback);
    // With the range 0 to 2 and the default 1, a stored 7 reads as 1. The fallback itself is
    // returned unchecked, so callers must pass one inside the range.
    return v < lo || v > hi ? fallback : v;
}
bool Flag(const char* key) { return Ranged(key, 0, 1, 0) == 1; }

void Store(const char* key, std::int32_t value) {
    engine::Preferences::SetInt(key, value);
    engine::Preferences::Save();
    // Moved last, so code reacting to a new revision reads the new value. It also moves when the
    // same value is stored again.
    ++revision;
}
}  // namespace

AccessSettings::SwipeSensitivity AccessSettings::Swipe() {
    // The cast relies on the bounds matching the enumerators; a new one needs a higher upper bound
    // here.
    return static_cast<SwipeSensitivity>(Ranged(kSwipeKey, 0, 2, static_cast<std::int32_t>(SwipeSensitivity::Normal)));
}
bool AccessSettings::ReduceMotion() { return Flag(kReduceMotionKey); }
bool AccessSettings::HighContrast() { return Flag(kHighContrastKey); }
bool AccessSettings::ColorSafe() { return Flag(kColorSafeKey); }
bool AccessSettings::LeftHanded() { return Flag(kLeftHandedKey); }
AccessSettings::LanguageChoice AccessSettings::Language() {
    return static_cast<LanguageChoice>(Ranged(kLanguageKey, 0, 2, static_cast<std::int32_t>(LanguageChoice::System)));
}

void AccessSettings::SetSwipe(SwipeSensitivity s) { Store(kSwipeKey, static_cast<std::int32_t>(s)); }
void AccessSettings::SetReduceMotion(bool on) { Store(kReduceMotionKey, on ? 1 : 0); }
void AccessSettings::SetHighContrast(bool on) { Store(kHighContrastKey, on ? 1 : 0); }
void AccessSettings::SetColorSafe(bool on) { Store(kColorSafeKey, on ? 1 : 0); }
void AccessSettings::SetLeftHanded(bool on) { Store(kLeftHandedKey, on ? 1 : 0); }
void AccessSettings::SetLanguage(LanguageChoice c) { Store(kLanguageKey, static_cast<std::int32_t>(c)); }

float AccessSettings::SwipeThresholdFactor() {
    switch (Swipe()) {
        case SwipeSensitivity::Low: return 1.5f;
        case SwipeSensitivity::High: return 0.6f;
        case SwipeSensitivity::Normal: break;
    }
    return 1.0f;
}
float AccessSettings::HudTextScale() { return HighContrast() ? 1.25f : 1.0f; }
float AccessSettings::MotionFactor() { return ReduceMotion() ? 0.0f : 1.0f; }

engine::SystemLanguage AccessSettings::EffectiveLanguage(engine::SystemLanguage system) {
    switch (Language()) {
        case LanguageChoice::Japanese: return engine::SystemLanguage::Japanese;
        case LanguageChoice::English: return engine::SystemLanguage::English;
        case LanguageChoice::System: break;
    }
    return system;
}

std::uint32_t AccessSettings::Revision() { return revision; }

}  // namespace MyGame
