/*
 * Reports the comfort settings as applied, read from the camera, flash, HUD and palette code
 * rather than from storage. It counts the palette parts in one pass, then writes all figures
 * together.
 */
#include "app/ComfortReport.h"

#include "access/Comfort.h"
#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "access/HudComfort.h"
#include "scenes/main/Effects.h"
#include "scenes/main/Palette.h"

namespace app {

void AddComfortFigures(engine::Json& report) {
    using scenes::palette::PaletteCue;
    const MyGame::ComfortLook& look = MyGame::Comfort::Current();
    const auto* hud = engine::GameObject::FindObjectOfType<Trevik::Kelvor::HudComfort>(true);
    int cues = 0, safeParts = 0, parts = 0;
    for (const PaletteCue* c : engine::GameObject::FindObjectsOfType<PaletteCue>(true)) {
        ++parts;
        safeParts += c->safeShown() ? 1 : 0;
        // A part without a cue object still counts in parts; only a cue switched on adds to the
        // hazard count.
        if (const engine::GameObject* cue = c->cue(); cue && cue->activeSelf()) ++cues;
    }
    report["comfort"] = {
        {"reduceMotion", look.reduceMotion},
        {"shakeAmplitude", engine::JsonNumber(CameraChanger::ShakeAmplitude())},
        {"flashAlpha", engine::JsonNumber(scenes::FlashLayer::Alpha())},
        {"blinkHz", engine::JsonNumber(MyGame::Comfort::BlinkHz())},
        {"highContrast", hud ? hud->appliedContrast() : look.highContrast},
        {"hudTextScale", engine::JsonNumber(hud ? hud->appliedScale() : look.textScale)},
        {"hudTexts", hud ? static_cast<int>(hud->textCount()) : 0},
        {"palette", engine::JsonText(scenes::palette::Name())},
        {"paletteParts", parts},
        {"safeParts", safeParts},
        {"hazardCues", cues},
    };
}

}  // namespace app
