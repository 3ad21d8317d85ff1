/*
 * Swaps in the English text, and the font size if one is set, once at start.
 */
#include "widgets/TextLocalizer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "state/SettingsManager.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

void TextLocalizer::Start() {
    if (MyGame::SettingsManager::DisplayLanguage() == engine::SystemLanguage::Japanese) return;
    // Text is preferred, RichText is the fallback; with neither on the object nothing changes.
    engine::ui::TextBase* widget = GetComponent<engine::ui::Text>();
    if (!widget) widget = GetComponent<engine::ui::RichText>();
    if (!widget) return;
    widget->text = englishText;
    if (englishFontSize != 0) widget->fontSize = static_cast<float>(englishFontSize);
}
