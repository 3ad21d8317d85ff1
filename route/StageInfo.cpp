/*
 * Compares the system language at each call, so nothing is cached.
 */
#include "route/StageInfo.h"

#include "state/SettingsManager.h"

std::string StageInfo::GetLocalName() const {
    return MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese ? name : eng;
}
