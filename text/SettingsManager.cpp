/*
 * Copies the system language and turns it into TextManager's choice of table column, so text
 * lookups work once Initialize has run.
 */
#include "text/SettingsManager.h"

#include "engine/core/ProcessState.h"
#include "text/TextManager.h"

namespace MyGame {

engine::SystemLanguage SettingsManager::systemLanguage = engine::SystemLanguage{};
namespace {
// The initializer registers a callback that puts the language back to its zero value.
const bool registered =
    engine::ProcessState::Register("SettingsManager", [] { SettingsManager::systemLanguage = engine::SystemLanguage{}; });
}

void SettingsManager::Initialize() {
    systemLanguage = engine::Application::systemLanguage;
    const bool english = systemLanguage != engine::SystemLanguage::Japanese;
    TextManager::Init(english ? TextManager::LANGUAGE::ENGLISH : TextManager::LANGUAGE::JAPANESE);
}

}  // namespace MyGame
