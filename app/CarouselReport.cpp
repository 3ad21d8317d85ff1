/*
 * Reports the chosen character and the one centred in the carousel, which can differ while the
 * player is scrolling. Outside the title scene and without a carousel, the report is left
 * untouched.
 */
#include "app/CarouselReport.h"

#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterScroller.h"
#include "engine/core/Core.h"
#include "state/SceneIds.h"

namespace app {

void AddCarouselFigures(engine::Json& report) {
    const Pomral::CharacterScroller* carousel = Pomral::CharacterScroller::Instance();
    const bool title = engine::Engine::HasCurrent() && engine::Engine::Current().activeSceneName() == SceneId::kTitle;
    if (!title && !carousel) return;
    if (const Pomral::CharacterManager* registry = Pomral::CharacterManager::Instance())
        report["character"] = engine::JsonText(registry->CurrentCharacterID());
    // On the title without a carousel, "character" may be written but the "carousel" key stays
    // absent.
    if (!carousel) return;
    engine::Json figures = engine::Json::object();
    if (const Pomral::Character* record = carousel->CurrentRecord()) {
        figures["centred"] = engine::JsonText(record->characterID.value_or(""));
        figures["unlocked"] = record->IsUnlocked();
        figures["level"] = record->GetHpLevel();
    } else {
        // A carousel with no current record gives a null centre and no unlock state or level.
        figures["centred"] = nullptr;
    }
    report["carousel"] = figures;
}

}  // namespace app
