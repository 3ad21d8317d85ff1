/*
 * Adds the title screen's state to a JSON report: coins, stage numbers, character, open panel and
 * daily reward. The managers are looked up on the spot and may be absent, in which case their
 * figures fall back to zero, empty text or null. The stage numbers are static and need no
 * instance.
 */
#include "app/TitleReport.h"

#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/TextBase.h"
#include "menus/DailyRewardController.h"
#include "menus/TitleUIManager.h"
#include "state/GameManager.h"

namespace app {

void AddTitleFigures(engine::Json& r) {
    using MyGame::GameManager;
    const auto* wallet = Pomral::CoinManager::Instance();
    r["coins"] = wallet ? wallet->Coins : 0;
    r["currentStage"] = GameManager::currentStageNumber;
    r["highStage"] = GameManager::highStageNumber;
    const auto* registry = Pomral::CharacterManager::Instance();
    r["character"] = engine::JsonText(registry ? registry->CurrentCharacterID() : "");

    const auto* title = Pomral::TitleUIManager::Instance();
    r["panel"] = title ? engine::Json(title->OpenPanelName()) : engine::Json(nullptr);
    r["selectingStage"] = GameManager::selectingStageNumber;

    // The daily reward as stored: due, or the seconds until it is, and the stored next time.
    engine::Json daily;
    const std::string stored = engine::Preferences::GetString(Pomral::DailyRewardController::kNextRewardTimeKey);
    // Null tells the reader that no next time has been stored.
    daily["next"] = stored.empty() ? engine::Json(nullptr) : engine::Json(stored);
    // Without a title or its controller, the object holds only the stored time.
    if (const auto* controller = title ? title->dailyReward.get() : nullptr) {
        const std::int64_t left = controller->RemainingTicks();
        daily["due"] = left <= 0;
        // An overdue reward can have negative ticks left, so the wait is held at 0.
        daily["remainingSeconds"] = left <= 0 ? 0 : left / Pomral::DailyRewardController::kTicksPerSecond;
        daily["text"] =
            title->dailyRewardBtnText ? engine::JsonText(title->dailyRewardBtnText->text) : engine::Json(nullptr);
    }
    r["dailyReward"] = daily;
}

}  // namespace app
