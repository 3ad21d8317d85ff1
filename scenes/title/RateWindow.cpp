// The rating window, asked for when the player quits from the title.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/RateGame.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;

void BuildRateWindow(engine::Transform* canvas) {
    engine::GameObject* card =
        Window("RateWindow", canvas, {900, 1000}, "おしまいにしますか？", "LEAVING ALREADY?", kNavy);
    // Window returns the inner card; its parent is the whole window, and that is what RateGame
    // receives.
    engine::GameObject* window = &card->transform().parent()->gameObject();
    auto* rate = engine::GameObject::Create("RateGame")->AddComponent<RateGame>();
    rate->rateWindow = window;
    // The buttons keep this reference rather than the raw pointer, so a press after the component
    // is gone does nothing.
    engine::Ref<RateGame> ref(rate);

    Label("Question", &card->transform(), "楽しんでいただけたら\n評価をお願いします！",
          "Enjoying Station Dash?\nPlease rate it!", 64, {0, 200}, {820, 220}, kInk);
    struct Choice {
        const char* name;
        const char* japanese;
        const char* english;
        Color fill;
        float y;
        void (*act)(RateGame&);
    };
    // The buttons are 150 high and 180 apart, leaving gaps of 30. The actions capture nothing,
    // which lets them convert to plain function pointers.
    for (const Choice& c :
         {Choice{"RateButton", "評価する", "RATE IT", kOrange, 0, [](RateGame& r) { r.Rate(); }},
          Choice{"RateLaterButton", "あとで", "NOT NOW", kGrey, -180, [](RateGame& r) { r.CloseWindow(); }},
          Choice{"RateQuitButton", "終了する", "QUIT", kRed, -360, [](RateGame& r) { r.Exit(); }}}) {
        auto* b = MakeButton(c.name, &card->transform(), {0, c.y}, {620, 150}, c.japanese, c.english, {.fill = c.fill});
        // Copied because `c` refers to a temporary list that ends with the loop, while the
        // listener lives on.
        auto act = c.act;
        b->onClick.AddListener([ref, act] {
            if (RateGame* r = ref.get()) act(*r);
        });
    }
}

}  // namespace scenes::title
