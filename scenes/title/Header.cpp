// The header bar: the coin total (the wallet's label) and the daily-reward button.
#include "characters/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;

void BuildHeader(engine::Transform* canvas, Pomral::TitleUIManager& title) {
    // Anchored to the top centre of the canvas. The centre lies 90 down, half the height of 180,
    // so the band's upper edge meets the canvas edge.
    auto* band = ui::UIFactory::CreateImage("Header", canvas, {0, -90}, {1080, 180}, Color{0.03f, 0.05f, 0.12f, 0.55f},
                                            {0.5f, 1});
    band->raycastTarget = false;
    title.header = &band->gameObject();

    auto* pill = Rounded("CoinPill", &band->transform(), {-250, 0}, {500, 120}, Color{0.02f, 0.03f, 0.08f, 0.7f});
    pill->raycastTarget = false;
    auto* rim =
        ui::UIFactory::CreateImage("CoinIcon", &pill->transform(), {-190, 0}, {96, 96}, Color::FromRGBA8(206, 140, 20));
    // The coin is two discs, 96 and 78 across, which leaves a darker ring 9 wide around the face.
    rim->sprite = DiscSprite();
    rim->raycastTarget = false;
    auto* face = ui::UIFactory::CreateImage("Face", &rim->transform(), {}, {78, 78}, kGold);
    face->sprite = DiscSprite();
    face->raycastTarget = false;
    auto* coins = Label("Coins", &pill->transform(), "0", "", 72, {40, 0}, {340, 110}, Color::White());
    coins->alignment = ui::TextAnchor::MiddleLeft;
    coins->fontStyle = ui::FontStyle::Bold;
    // The size stays at 72 however many digits the total has; left alignment keeps the first digit
    // in place beside the coin.
    coins->enableAutoSizing = false;

    auto* daily = MakeButton("dailyRewardBtn", &band->transform(), {300, 0}, {380, 124}, "DAILY", "",
                             {.fill = kGold, .text = kInk, .fontSize = 64});
    daily->onClick.AddListener(Call(title, [](Pomral::TitleUIManager& t) {
        t.ButtonClickSound();
        t.GrabDailyReward();
    }));
    title.dailyRewardBtn = &daily->gameObject();
    // Looked up before the badge is added, because the badge's "!" is a Text below the same button
    // and would be a second candidate for this search.
    title.dailyRewardBtnText = daily->gameObject().GetComponentInChildren<ui::Text>();
    if (auto* label = title.dailyRewardBtnText.get()) label->enableAutoSizing = false;
    // The "ready" badge at the button's corner.
    auto* badge = ui::UIFactory::CreateImage("dailyRewardBtnImg", &daily->transform(), {170, 50}, {64, 64}, kRed);
    badge->sprite = DiscSprite();
    badge->raycastTarget = false;
    auto* mark = ui::UIFactory::CreateText("Mark", &badge->transform(), "!", 52, {}, {64, 64});
    mark->color = Color::White();
    mark->fontStyle = ui::FontStyle::Bold;
    mark->raycastTarget = false;
    // The title keeps the badge separately from the button, so it can be switched without touching
    // the button. It is left active here.
    title.dailyRewardBtnImg = &badge->gameObject();

    // The wallet gets an object of its own, not a child of the band, so deactivating the header
    // does not deactivate the wallet with it.
    auto* wallet = engine::GameObject::Create("CoinManager")->AddComponent<Pomral::CoinManager>();
    // Replaces the whole list, leaving this label as its single entry.
    wallet->coinTextArray = {coins};
}

}  // namespace scenes::title
