// The main menu: start, and the five panels' buttons in two rows, with the hidden buttons the controller
// switches ("watchRewardedAdBtn", "shareBtn").
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/MissionList.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

void BuildMainMenu(engine::Transform* canvas, TitleUIManager& title) {
    // Its lowest row stands clear of the ad banner along the bottom edge of the screen.
    auto* menu = ui::UIFactory::CreateRect("MenuButtons", canvas, {0, 510}, {1080, 700}, {0.5f, 0});
    title.menuButtons = menu;
    engine::Transform* m = &menu->transform();

    auto* start = MakeButton("StartButton", m, {0, 170}, {760, 200}, "出発！", "START!",
                             {.fill = kGreen, .text = Color::White(), .fontSize = 100});
    start->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.StartGame(); }));

    struct Entry {
        const char* name;
        const char* japanese;
        const char* english;
        Color fill;
        Vec2 pos;
        void (*action)(TitleUIManager&);
    };
    const Entry entries[] = {
        {"StageSelectButton",
         "駅をえらぶ",
         "STATIONS",
         kBlue,
         {-270, -20},
         [](TitleUIManager& t) { t.ShowStageSelectUI(); }},
        {"CharacterButton",
         "車両",
         "TRAINS",
         kOrange,
         {270, -20},
         [](TitleUIManager& t) { t.ShowCharacterSelectionScene(true); }},
        {"ResultsButton", "記録", "RECORDS", kPurple, {-345, -190}, [](TitleUIManager& t) { t.ShowOtherUI(); }},
        {"SettingsButton", "設定", "OPTIONS", kTeal, {0, -190}, [](TitleUIManager& t) { t.ShowSettingsUI(); }},
        {"InfoButton", "情報", "INFO", kGrey, {345, -190}, [](TitleUIManager& t) { t.ShowInfoUI(); }},
    };
    for (const Entry& e : entries) {
        const bool wide = e.pos.y > -100;
        auto* b = MakeButton(e.name, m, e.pos, wide ? Vec2{500, 150} : Vec2{330, 140}, e.japanese, e.english,
                             {.fill = e.fill, .text = Color::White(), .fontSize = wide ? 72.0f : 64.0f});
        auto action = e.action;
        b->onClick.AddListener(Call(title, [action](TitleUIManager& t) {
            t.ButtonClickSound();
            action(t);
        }));
    }

    // Kept for the controller's switches; nothing in the game shows them.
    auto* ad = MakeButton("watchRewardedAdBtn", m, {0, -330}, {500, 120}, "動画で +50", "+50 (AD)", {.fill = kRed});
    ad->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnAd(); }));
    title.watchRewardedAdBtn = &ad->gameObject();
    auto* share = MakeButton("shareBtn", m, {400, 300}, {200, 110}, "共有", "SHARE", {.fill = kBlue});
    share->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.ShowShareUI(); }));
    title.shareBtn = &share->gameObject();
    BuildMissionList(&menu->transform(), 580);  // with the menu: it hides with it
}

}  // namespace scenes::title
