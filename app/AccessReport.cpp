/*
 * Writes the stored comfort settings next to the values in force, so that a report shows whether a
 * setting reached the run. The settings come from static accessors, while the swipe distances and
 * button side are read from live objects and stay null when those are not found.
 */
#include "app/AccessReport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/GUIManager.h"
#include "player/ScreenInput.h"
#include "state/AccessSettings.h"
#include "state/SettingsManager.h"

namespace app {

namespace {
using MyGame::AccessSettings;

const char* LanguageCode(engine::SystemLanguage l) { return l == engine::SystemLanguage::Japanese ? "ja" : "en"; }

engine::Json Pair(engine::Vec2 v) { return engine::Json::array({engine::JsonNumber(v.x), engine::JsonNumber(v.y)}); }

// Normal shares the final return with any value outside the enum. With no default label, a
// compiler can still warn about an enumerator left out.
const char* SwipeName() {
    switch (AccessSettings::Swipe()) {
        case AccessSettings::SwipeSensitivity::Low: return "low";
        case AccessSettings::SwipeSensitivity::High: return "high";
        case AccessSettings::SwipeSensitivity::Normal: break;
    }
    return "normal";
}

const char* LanguageName() {
    switch (AccessSettings::Language()) {
        case AccessSettings::LanguageChoice::Japanese: return "japanese";
        case AccessSettings::LanguageChoice::English: return "english";
        case AccessSettings::LanguageChoice::System: break;
    }
    return "system";
}
}  // namespace

void AddAccessFigures(engine::Json& report) {
    engine::Json a;
    a["swipeSensitivity"] = SwipeName();
    a["thresholdFactor"] = engine::JsonNumber(AccessSettings::SwipeThresholdFactor());
    a["reduceMotion"] = AccessSettings::ReduceMotion();
    a["highContrast"] = AccessSettings::HighContrast();
    a["colorSafe"] = AccessSettings::ColorSafe();
    a["leftHanded"] = AccessSettings::LeftHanded();
    a["language"] = LanguageName();
    // The language in use, not the choice: "system" above can stand beside "ja" here, and any
    // language but Japanese reads "en".
    a["effectiveLanguage"] = LanguageCode(MyGame::SettingsManager::systemLanguage);

    // Starts as null and becomes an object only once an input is found, so absent input differs
    // from zero distances.
    engine::Json input = nullptr;
    if (const auto* in = engine::GameObject::FindObjectOfType<Trevik::Kelvor::ScreenInput>(true)) {
        input = engine::Json::object();
        input["factor"] = engine::JsonNumber(in->thresholdFactor());
        input["screenScale"] = engine::JsonNumber(in->screenScale());
        input["flickMinRange"] = Pair(in->FlickMinRange);
        input["swipeMinRange"] = Pair(in->SwipeMinRange);
        input["swipeMinRange1st"] = Pair(in->SwipeMinRange1st);
        input["swipeMinRange2nd"] = Pair(in->SwipeMinRange2nd);
    }
    a["input"] = std::move(input);

    engine::Json side = nullptr;
    if (const auto* hud = Trevik::Kelvor::GUIManager::Instance())
        if (engine::GameObject* button = hud->pauseButton.get())
            side = engine::ui::RectTransform::Of(*button).anchorMin.x < 0.5f ? "left" : "right";
    a["pauseButtonSide"] = std::move(side);
    report["access"] = std::move(a);
}

}  // namespace app
