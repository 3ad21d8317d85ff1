#pragma once
#include "engine/core/Application.h"

namespace MyGame {

// Picks the display language at start-up: Japanese on a Japanese system, English on every other, unless the
// player chose one in the settings. Called again when the choice changes.
class SettingsManager {
public:
    // The language the game shows (the system's, or the player's choice).
    static engine::SystemLanguage systemLanguage;
    static void Initialize();
    // The display language for the system language now set, with the stored choice; what Initialize sets.
    static engine::SystemLanguage DisplayLanguage();
};

}  // namespace MyGame
