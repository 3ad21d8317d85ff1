/*
 * Assembles the reward popup as one object tree: a backdrop, a card on it, and on the card the
 * ribbon, coin, amount and OK button. The popup component on the backdrop receives the amount text
 * and the button object, while an animation beside it scales the card. The caller gets that
 * component back.
 */
#include "scenes/widgets/RewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "widgets/RewardPopup.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::widgets {

RewardPopup* BuildRewardPopup(engine::Transform* canvas, std::function<void()> onClose) {
    namespace ui = engine::ui;
    engine::GameObject* root = Backdrop("rewardUI", canvas);
    auto* popup = root->AddComponent<RewardPopup>();

    auto* card = Rounded("Card", &root->transform(), {0, 60}, {820, 900}, kPaper);
    auto* ribbon = Rounded("Ribbon", &card->transform(), {0, 330}, {740, 150}, kOrange);
    ribbon->raycastTarget = false;
    auto* title = Label("Title", &ribbon->transform(), "ボーナス！", "BONUS!", 88, {}, {700, 140}, Color::White());
    title->fontStyle = ui::FontStyle::Bold;

    // A coin: a gold disc with a darker rim and its mark.
    auto* rim =
        ui::UIFactory::CreateImage("Coin", &card->transform(), {0, 90}, {260, 260}, Color::FromRGBA8(206, 140, 20));
    rim->sprite = DiscSprite();
    rim->raycastTarget = false;
    auto* coin = ui::UIFactory::CreateImage("Face", &rim->transform(), {}, {220, 220}, kGold);
    coin->sprite = DiscSprite();
    coin->raycastTarget = false;
    auto* mark = ui::UIFactory::CreateText("Mark", &coin->transform(), "¥", 130, {}, {200, 200});
    mark->color = Color::FromRGBA8(150, 96, 10);
    mark->fontStyle = ui::FontStyle::Bold;
    mark->raycastTarget = false;

    auto* plus = Label("Plus", &card->transform(), "+", "", 110, {-150, -140}, {90, 140}, kInk);
    plus->fontStyle = ui::FontStyle::Bold;
    plus->alignment = ui::TextAnchor::MiddleRight;
    // The plus is right-aligned in a box ending at -150 + 45 = -105, and the amount is
    // left-aligned in one starting at 85 - 190 = -105, so the sign stays against the first digit
    // however long the number grows.
    auto* amount = Label("Amount", &card->transform(), "0", "", 130, {85, -140}, {380, 150}, kInk);
    amount->fontStyle = ui::FontStyle::Bold;
    // Label turns auto sizing on; here the size stays at 130 while the count changes the digits.
    amount->enableAutoSizing = false;
    amount->alignment = ui::TextAnchor::MiddleLeft;
    popup->amountText = amount;

    auto* close =
        MakeButton("RewardCloseButton", &card->transform(), {0, -340}, {480, 150}, "OK", "", {.fill = kGreen});
    popup->closeButton = &close->gameObject();
    engine::Ref<RewardPopup> ref(popup);
    // A given onClose replaces Close, so that handler must close the popup itself if it should go.
    close->onClick.AddListener([ref, onClose] {
        if (onClose)
            onClose();
        else if (ref)
            ref->Close();
    });

    // Pops in from small, overshoots a little and settles; runs on real time like the count.
    auto clip = engine::AnimationClip::Create("Reward", engine::WrapMode::Once);
    clip->AddTrack(engine::AnimProperty::LocalScale("Card"), {{0, 0.5f}, {0.18f, 1.08f}, {0.3f, 1}},
                   engine::Interpolation::Smooth);
    auto* anim = root->AddComponent<engine::Animation>();
    anim->AddClip(clip);
    // Activating the popup does not start the clip; a call has to play it.
    anim->playAutomatically = false;
    anim->useUnscaledTime = true;
    return popup;
}

}  // namespace scenes::widgets
