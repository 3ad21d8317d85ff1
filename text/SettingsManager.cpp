#include "text/SettingsManager.h"

#include "text/TextManager.h"

namespace MyGame {

engine::SystemLanguage SettingsManager::systemLanguage = engine::SystemLanguage{};

void SettingsManager::Initialize() {
    systemLanguage = engine::Application::systemLanguage;
    const bool english = systemLanguage != engine::SystemLanguage::Japanese;
    TextManager::Init(english ? TextManager::LANGUAGE::ENGLISH : TextManager::LANGUAGE::JAPANESE);
}

}  // namespace MyGame
