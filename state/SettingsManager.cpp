#include "state/SettingsManager.h"

#include "engine/core/ProcessState.h"
#include "state/AccessSettings.h"
#include "text/TextManager.h"

namespace MyGame {

engine::SystemLanguage SettingsManager::systemLanguage = engine::SystemLanguage{};
namespace {
const bool registered =
    engine::ProcessState::Register("SettingsManager", [] { SettingsManager::systemLanguage = engine::SystemLanguage{}; });
}

engine::SystemLanguage SettingsManager::DisplayLanguage() {
    // The player's choice wins over the system's; the engine's value stays the system's own, so a later call
    // (the choice changed) works from it again.
    return AccessSettings::EffectiveLanguage(engine::Application::systemLanguage);
}

void SettingsManager::Initialize() {
    systemLanguage = DisplayLanguage();
    const bool english = systemLanguage != engine::SystemLanguage::Japanese;
    TextManager::Init(english ? TextManager::LANGUAGE::ENGLISH : TextManager::LANGUAGE::JAPANESE);
}

}  // namespace MyGame
