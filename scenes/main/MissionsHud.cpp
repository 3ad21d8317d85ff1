#include "scenes/main/MissionsHud.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "hud/GUIManager.h"
#include "widgets/UiLook.h"
#include "run/LevelManager.h"
#include "run/MissionTracker.h"
#include "run/Missions.h"
#include "scenes/MissionList.h"
#include "scenes/attract/AttractMode.h"
#include "text/TextManager.h"

namespace scenes {

namespace {
using Trevik::Kelvor::Missions;
constexpr size_t kMessageRoom = 96;  // a goal's message in either language, with its coins

// "x3" beside the points while the goals' multiplier is above 1.
class MultiplierBadge : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    int shown = -1;
    void Update() override {
        const int m = Missions::Enabled() ? Missions::multiplier() : 1;
        if (m == shown || !text) return;
        shown = m;
        char t[16];
        std::snprintf(t, sizeof t, "x%d", m);
        text->SetText(m > 1 ? t : "");
    }
};
}  // namespace

void BuildMissionsHud(Trevik::Kelvor::LevelManager& lm, Trevik::Kelvor::GUIManager& hud) {
    lm.gameObject().AddComponent<Trevik::Kelvor::MissionTracker>();
    // The title's demo run counts for nobody.
    Trevik::Kelvor::MissionTracker::CountingAllowed = [] {
        const AttractMode* demo = AttractMode::Current();
        return !(demo && demo->demoActive());
    };
    // The message's words and its room are made with the stage (its language stays for the run), and the
    // message widget gets the room too: a goal reached in play shows it without the heap.
    auto message = std::make_shared<std::string>();
    message->reserve(kMessageRoom);
    if (hud.MessageText)
        if (auto* t = hud.MessageText->GetComponent<engine::ui::TextBase>()) t->text.reserve(kMessageRoom);
    Missions::onCompleted = [done = TextManager::Get(TextManager::KEY::MISSION_DONE),
                             message](const Trevik::Kelvor::MissionGoal& g) {
        if (Trevik::Kelvor::GUIManager* h = Trevik::Kelvor::GUIManager::Instance()) {
            std::string& m = *message;
            m.assign(done);
            m += " +";
            char digits[16];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, g.reward);
            if (ec == std::errc()) m.append(digits, end);
            h->ShowMessage(m, 2.5f);
        }
    };
    engine::Transform* canvas = hud.transform().Find("Canvas");
    if (canvas) {
        auto* badge = engine::ui::UIFactory::CreateText("ScoreMultiplier", canvas, "", 64, {-90, -70}, {160, 90}, {1, 1});
        badge->color = engine::Color::FromRGBA8(255, 212, 60);
        badge->fontStyle = engine::ui::FontStyle::Bold;
        badge->raycastTarget = false;
        Trevik::Kelvor::TextOutline::Add(*badge, 5);
        badge->gameObject().AddComponent<MultiplierBadge>()->text = badge;
    }
    if (hud.PauseScreen) BuildMissionList(&hud.PauseScreen->transform(), -620);
    if (hud.Fader) hud.Fader->transform().SetAsLastSibling();
}

}  // namespace scenes
