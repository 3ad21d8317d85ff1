/*
 * Replaces the image's sprite with the English one at start unless the display language is
 * Japanese, which keeps the sprite already there.
 */
#include "reserve/ImageLocalizer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "state/SettingsManager.h"
#include "engine/ui/Image.h"

void ImageLocalizer::Start() {
    if (MyGame::SettingsManager::DisplayLanguage() == engine::SystemLanguage::Japanese) return;
    if (auto* image = GetComponent<engine::ui::Image>()) image->sprite = englishImage;
}
