#pragma once
// The parts of "TitleScene", one file each. The canvas parts set their references on the title's controller.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "menus/TitleUIManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes::title {

void BuildHeader(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildTitleLogo(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildMainMenu(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildSettingsPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildInfoPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildStageSelectPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildResultsPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildDebugPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildStorePanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildSharePanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildLoadingPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildRewardPanel(engine::Transform* canvas, Pomral::TitleUIManager& ui);
void BuildRateWindow(engine::Transform* canvas);

// The list item of the stage select ("StageListItem") and the row of the results ("ScoreRow").
void RegisterTitleTemplates();
inline constexpr const char* kStageListItemTemplate = "StageListItem";
inline constexpr const char* kScoreRowTemplate = "ScoreRow";

// A button handler that calls `fn` on the controller while it lives.
template <class Fn>
std::function<void()> Call(Pomral::TitleUIManager& ui, Fn fn) {
    engine::Ref<Pomral::TitleUIManager> ref(&ui);
    return [ref, fn] {
        if (Pomral::TitleUIManager* t = ref.get()) fn(*t);
    };
}

}  // namespace scenes::title
