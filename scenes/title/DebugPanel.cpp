// The hidden debug panel: delete all data, coins, every station, the obstacle and short-route switches and the
// consent reset.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"
#include "state/GameManager.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

namespace {
// A round lamp at the button's right end, lit green while the switch is on.
void AddImageOn(engine::GameObject* button, bool on) {
    auto* lamp = ui::UIFactory::CreateImage("Lamp", &button->transform(), {330, 0}, {90, 90}, Color::White());
    lamp->sprite = DiscSprite();
    // Keeps both discs out of pointer hits, so a tap on the lamp counts for the button beneath it.
    lamp->raycastTarget = false;
    auto* lit = ui::UIFactory::CreateImage("ImageOn", &button->transform(), {330, 0}, {64, 64}, kGreen);
    lit->sprite = DiscSprite();
    lit->raycastTarget = false;
    // The green disc is built in either state and only its active flag differs, so an unlit button
    // still has an "ImageOn" child that can be switched on later. The white disc around it stays
    // visible.
    lit->gameObject().SetActive(on);
}
}  // namespace

void BuildDebugPanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* card = Window("DebugUI", canvas, {900, 1500}, "デバッグ", "DEBUG", kRed);
    // Window returns the inner card, so the title is given the card's parent: showing or hiding
    // that takes the whole window along, not just the card.
    title.DebugUI = &card->transform().parent()->gameObject();
    engine::Transform* c = &card->transform();
    const float x = 0, w = 800, h = 140;
    float y = 500;
    // Lowers y first and then returns it. The first button uses y as it stands, so the rows fall
    // at 500, 330, 160, -10, -180 and -350, and the order of the calls is the order on screen.
    auto next = [&y] { return y -= 170; };

    auto* reset =
        MakeButton("DebugResetButton", c, {x, y}, {w, h}, "データを全部消す", "DELETE ALL DATA", {.fill = kRed});
    reset->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnDebugReset(); }));
    auto* coins =
        MakeButton("DebugCoinButton", c, {x, next()}, {w, h}, "コイン +2000", "+2000 COINS", {.fill = kOrange});
    coins->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnDebugCoin(); }));
    auto* stages = MakeButton("DebugStageButton", c, {x, next()}, {w, h}, "全部の駅をひらく", "OPEN ALL STATIONS",
                              {.fill = kBlue});
    stages->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnDebugStage(); }));

    auto* kills =
        MakeButton("DebugKillsToggle", c, {x, next()}, {w, h}, "障害物でやられる", "OBSTACLES HIT", {.fill = kGrey});
    // The lamp takes its starting state from the mode at build time and does not follow it
    // afterwards.
    AddImageOn(&kills->gameObject(), MyGame::GameManager::killMode == MyGame::KillMode::kill);
    // The listener keeps a Ref and resolves it at the click, then passes the button's own object,
    // the parent of the lamp, to the handler.
    engine::Ref<engine::GameObject> killsObj(&kills->gameObject());
    kills->onClick.AddListener(Call(title, [killsObj](TitleUIManager& t) { t.OnDebugKills(killsObj.get()); }));

    auto* route = MakeButton("DebugShortToggle", c, {x, next()}, {w, h}, "短いルート", "SHORT ROUTE", {.fill = kGrey});
    AddImageOn(&route->gameObject(), MyGame::GameManager::shortMode == 1);
    engine::Ref<engine::GameObject> routeObj(&route->gameObject());
    route->onClick.AddListener(Call(title, [routeObj](TitleUIManager& t) { t.OnDebugShort(routeObj.get()); }));

    auto* consent = MakeButton("DebugConsentButton", c, {x, next()}, {w, h}, "広告の同意をリセット", "RESET AD CONSENT",
                               {.fill = kTeal});
    consent->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnUmpReset(); }));

    // Placed by hand, outside the run of next(). One more row above would be centred at -520 and
    // reach down to -590, over this button's top edge at -535.
    auto* close = MakeButton("DebugCloseButton", c, {0, -610}, {520, 150}, "とじる", "CLOSE", {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.HideDebugUI(); }));
}

}  // namespace scenes::title
