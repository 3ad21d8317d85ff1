#pragma once
#include "engine/core/Application.h"

namespace MyGame {

// Picks the display language once at start-up: Japanese on a Japanese system, English on every other.
class SettingsManager {
public:
    static engine::SystemLanguage systemLanguage;
    static void Initialize();
};

}  // namespace MyGame
