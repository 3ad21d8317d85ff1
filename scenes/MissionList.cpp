/*
 * Builds the mission panel and the text it shows. MissionLines reads the current multiplier and
 * slots from Missions on every call and keeps nothing itself, so a panel is only as fresh as its
 * last Refresh. BuildMissionList ties the two together by putting a MissionListView on the panel
 * and handing it the text to fill.
 */
#include "scenes/MissionList.h"

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "widgets/UiLook.h"
#include "run/Missions.h"
#include "text/TextManager.h"

namespace scenes {

namespace {
using Trevik::Kelvor::Missions;

// Hides its own object while missions are disabled. After that it cannot bring itself back:
// something else has to activate the object again, and OnEnable then repeats the check.
class MissionListView : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    void Refresh() {
        if (!Missions::Enabled()) {
            gameObject().SetActive(false);
            return;
        }
        // The text may still be unset here, because BuildMissionList assigns it only after
        // AddComponent returns. The Refresh in Start fills the lines in that case.
        if (text) text->SetText(MissionLines());
    }
};
}  // namespace

std::string MissionLines() {
    std::string lines = TextManager::Get(TextManager::KEY::MISSIONS_TITLE);
    lines += "  x";
    lines += std::to_string(Missions::multiplier());
    for (const Missions::Slot& s : Missions::slots()) {
        const Trevik::Kelvor::MissionGoal g = Missions::Goal(s.goal);
        lines += "\n・";
        lines += Missions::Describe(g);
        if (g.kind != Trevik::Kelvor::MissionKind::ReachStation) {
            lines += "  ";
            // Progress past the goal is capped, so 7 of 5 reads "5/5". ReachStation goals show
            // their description alone.
            lines += std::to_string(std::min(s.progress, g.target));
            lines += "/";
            lines += std::to_string(g.target);
        }
    }
    return lines;
}

void BuildMissionList(engine::Transform* parent, float y) {
    if (!parent) return;
    auto* back = engine::ui::UIFactory::CreateImage("MissionList", parent, {0, y}, {960, 300},
                                                    engine::Color{0.03f, 0.06f, 0.14f, 0.72f});
    back->sprite = Trevik::Kelvor::RoundedSprite();
    back->type = engine::ui::ImageType::Sliced;
    // Neither the panel nor its text takes touches, so presses reach whatever lies behind.
    back->raycastTarget = false;
    auto* text = engine::ui::UIFactory::CreateText("Lines", &back->transform(), "", 40, {0, 0}, {920, 280});
    text->raycastTarget = false;
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
    auto* view = back->gameObject().AddComponent<MissionListView>();
    view->text = text;
}

}  // namespace scenes
