/*
 * Builds the offer to continue a run and ties it to SecondChance, which is added to the HUD's own
 * object. The widgets are made first, under one backdrop button, and then handed to that
 * component, after which the backdrop is hidden. Control comes back through the buttons: each
 * press looks up the current SecondChance and calls its decline, ad or coins method. Apart from
 * the offer, a small component on the game-over caption asks the same SecondChance about a record
 * whenever it is enabled.
 */
#include "scenes/main/ContinueOffer.h"

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "hud/GUIManager.h"
#include "widgets/UiLook.h"
#include "run/SecondChance.h"
#include "scenes/attract/AttractMode.h"
#include "text/TextManager.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using Trevik::Kelvor::SecondChance;
using Key = TextManager::KEY;

ui::Text* Label(const char* name, engine::Transform* parent, Key key, float size, engine::Vec2 pos, engine::Vec2 box,
                Color color = Color::White()) {
    auto* t = ui::UIFactory::CreateText(name, parent, TextManager::Get(key), size, pos, box);
    t->color = color;
    // Lets taps through, so one on the title or the hint lands on the backdrop behind it.
    t->raycastTarget = false;
    t->fontStyle = ui::FontStyle::Bold;
    return t;
}

ui::Button* Button(const char* name, engine::Transform* parent, engine::Vec2 pos, Key key, Color color) {
    auto* b = ui::UIFactory::CreateButton(name, parent, pos, {780, 180}, TextManager::Get(key));
    Trevik::Kelvor::StyleButton(*b, color, 66);
    return b;
}

// Every press finds the offer anew: the buttons outlive nothing, but the offer may have gone first.
template <class F>
void OnPress(ui::Button& b, F act) {
    // The listener keeps its own copy of act, because the parameter is gone once OnPress returns.
    b.onClick.AddListener([act] {
        if (SecondChance* chance = SecondChance::Instance()) act(*chance);
    });
}
// The game-over screen's score caption says "NEW RECORD!" in gold when the run beat the high
// score (already saved by then).
class NewRecordBadge : public engine::Component {
public:
    // Assigned only after AddComponent has returned; an OnEnable that runs before that finds it
    // empty and leaves the caption alone.
    engine::Ref<engine::ui::Text> text;
    bool record = false;
    void OnEnable() override {
        // Asked again at each enabling; without a SecondChance it counts as no record.
        const SecondChance* chance = SecondChance::Instance();
        record = chance && chance->newRecord();
        if (!record || !text) return;
        text->SetText(TextManager::Get(Key::NEW_RECORD));
        text->color = Color::FromRGBA8(255, 212, 60);
        MyGame::SoundManager::SEPlayLevelUp();
    }
};
}  // namespace

void BuildContinueOffer(Trevik::Kelvor::GUIManager& hud) {
    engine::Transform* canvasT = hud.transform().Find("Canvas");
    // Checked before anything is added, so a HUD without a Canvas gets no SecondChance either.
    if (!canvasT) return;
    auto* chance = hud.gameObject().AddComponent<SecondChance>();
    // The title's demo run ends as it always did: it has nothing of the player's to spend.
    SecondChance::OfferAllowed = [] {
        // Looked up at each call and not captured here, so a demo that starts later still blocks
        // the offer.
        const AttractMode* demo = AttractMode::Current();
        return !(demo && demo->demoActive());
    };

    // The backdrop is one big button: a tap beside the offer's buttons is a "no".
    auto* back = ui::UIFactory::CreateButton("ContinueOffer", canvasT, {}, {0, 0});
    // Created with no size of its own; stretching makes it cover the whole Canvas.
    ui::RectTransform::Of(back->gameObject()).Stretch();
    if (auto* img = back->GetComponent<ui::Image>()) img->color = Color{0.02f, 0.04f, 0.1f, 0.78f};
    OnPress(*back, [](SecondChance& c) { c.Decline(); });
    engine::Transform* p = &back->transform();

    auto* title = Label("ContinueTitle", p, Key::CONTINUE_TITLE, 130, {0, 520}, {1000, 170}, Color::FromRGBA8(255, 212, 60));
    Trevik::Kelvor::TextOutline::Add(*title, 6);
    auto* count = ui::UIFactory::CreateText("ContinueCountdown", p, "", 220, {0, 270}, {400, 260});
    count->fontStyle = ui::FontStyle::Bold;
    count->raycastTarget = false;
    Trevik::Kelvor::TextOutline::Add(*count, 8);

    // Buttons are 180 high and these two stand 220 apart (y 20 and -200), which leaves a gap of
    // 40.
    auto* ad = Button("ContinueAdButton", p, {0, 20}, Key::CONTINUE_AD, Color::FromRGBA8(196, 84, 0));
    OnPress(*ad, [](SecondChance& c) { c.TakeWithAd(); });
    auto* coins = Button("ContinueCoinsButton", p, {0, -200}, Key::CONTINUE_COINS, Color::FromRGBA8(24, 128, 60));
    OnPress(*coins, [](SecondChance& c) { c.TakeWithCoins(); });
    if (auto* label = coins->gameObject().GetComponentInChildren<ui::Text>(true)) {
        // The same shift on both sides slides the label left without squeezing it, making room for
        // the coin and price.
        ui::RectTransform::Of(label->gameObject()).SetOffsets({-250, 0}, {-250, 0});
        label->alignment = ui::TextAnchor::MiddleCenter;
    }
    // The coin spans x 140 to 220 and the price 220 to 380, just inside the button's half width of
    // 390.
    auto* icon = ui::UIFactory::CreateImage("PriceCoin", &coins->transform(), {180, 0}, {80, 80});
    icon->sprite = Trevik::Kelvor::CoinSprite();
    icon->raycastTarget = false;
    auto* price = ui::UIFactory::CreateText("Price", &coins->transform(), "", 66, {300, 0}, {160, 120});
    price->fontStyle = ui::FontStyle::Bold;
    price->raycastTarget = false;
    price->alignment = ui::TextAnchor::MiddleLeft;

    auto* no = Button("NoThanksButton", p, {0, -440}, Key::NO_THANKS, Color::FromRGBA8(64, 74, 92));
    ui::RectTransform::Of(no->gameObject()).sizeDelta = {520, 150};
    OnPress(*no, [](SecondChance& c) { c.Decline(); });
    Label("ContinueTapHint", p, Key::CONTINUE_TAP, 48, {0, -600}, {900, 80}, Color::FromRGBA8(200, 220, 255));

    // Each step may find nothing; then only the badge is left out and the offer still works.
    if (hud.GameOverScreen)
        if (engine::Transform* caption = hud.GameOverScreen->transform().Find("ScoreCaption"))
            if (auto* t = caption->gameObject().GetComponent<ui::Text>())
                caption->gameObject().AddComponent<NewRecordBadge>()->text = t;

    chance->panel = &back->gameObject();
    chance->adButton = &ad->gameObject();
    chance->coinsButton = &coins->gameObject();
    chance->countdownText = &count->gameObject();
    chance->priceText = &price->gameObject();
    // Hidden until offered, as the full-size backdrop would otherwise take the taps meant for the
    // game.
    back->gameObject().SetActive(false);
    // Under the pause screen (the offer's countdown stands while it shows) and the fader.
    if (hud.PauseScreen) back->transform().SetSiblingIndex(hud.PauseScreen->transform().GetSiblingIndex());
    // Later siblings draw on top, so this comes after the offer has taken its place.
    if (hud.Fader) hud.Fader->transform().SetAsLastSibling();
}

}  // namespace scenes
