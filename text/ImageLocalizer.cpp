/*
 * Swaps the object's image for its English sprite at start, unless the system language is
 * Japanese.
 */
#include "text/ImageLocalizer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void ImageLocalizer::Start() {
    if (engine::Application::systemLanguage == engine::SystemLanguage::Japanese) return;
    if (auto* image = GetComponent<engine::ui::Image>()) image->sprite = englishImage;
}
