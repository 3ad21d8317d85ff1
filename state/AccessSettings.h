#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Application.h"

namespace MyGame {

// The player's comfort settings, kept as plain preferences (nothing here is worth protecting) and read
// through this one place so every reader agrees on the keys, the defaults and the limits. Every default
// gives the game exactly as it plays without the settings panel ever being opened.
//
// A stored value outside its range (an old build, a hand-edited file) reads as the default, never as a
// wild factor: the settings scale thresholds and text sizes, so a huge value would make the game unplayable.
class AccessSettings {
public:
    enum class SwipeSensitivity : std::int32_t { Low = 0, Normal = 1, High = 2 };
    enum class LanguageChoice : std::int32_t { System = 0, Japanese = 1, English = 2 };

    // Preference keys.
    static constexpr const char* kSwipeKey = "access.swipeSensitivity";
    static constexpr const char* kReduceMotionKey = "access.reduceMotion";
    static constexpr const char* kHighContrastKey = "access.highContrast";
    static constexpr const char* kColorSafeKey = "access.colorSafe";
    static constexpr const char* kLeftHandedKey = "access.leftHanded";
    static constexpr const char* kLanguageKey = "access.language";

    static SwipeSensitivity Swipe();
    static bool ReduceMotion();
    static bool HighContrast();
    static bool ColorSafe();
    static bool LeftHanded();
    static LanguageChoice Language();

    // Each setter stores the value and saves the preferences at once (a setting changed just before the
    // app is killed is not lost), then tells the listeners of Changed().
    static void SetSwipe(SwipeSensitivity s);
    static void SetReduceMotion(bool on);
    static void SetHighContrast(bool on);
    static void SetColorSafe(bool on);
    static void SetLeftHanded(bool on);
    static void SetLanguage(LanguageChoice c);

    // What the settings do to the values they change.
    // The factor on every swipe and flick distance: a more sensitive setting needs a shorter swipe.
    static float SwipeThresholdFactor();  // Low 1.5, Normal 1, High 0.6
    // Every HUD text's size is multiplied by this: 1.25 with high contrast, else 1.
    static float HudTextScale();
    // The share of the camera shake and screen flash that is kept: 0 with reduce motion, else 1.
    static float MotionFactor();

    // The display language the choice gives on a system whose own language is `system`.
    static engine::SystemLanguage EffectiveLanguage(engine::SystemLanguage system);

    // Bumped by every setter; a component that caches a derived value compares it once a frame instead of
    // subscribing (no listener to forget on destruction, nothing allocated).
    static std::uint32_t Revision();
};

}  // namespace MyGame
