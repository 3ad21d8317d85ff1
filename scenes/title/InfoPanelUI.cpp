// The information panel: the outside pages (privacy policy, the developer's and this app's store pages, a
// sibling app, the social pages) and the version.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/InfoPanel.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"
#include "state/GameManager.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

void BuildInfoPanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* card = Window("infoUI", canvas, {900, 1420}, "情報", "INFO", kGrey);
    // Window returns the inner card, while its parent is the whole window. The parent is what the
    // title and the InfoPanel get, so hiding it takes everything along.
    engine::GameObject* panel = &card->transform().parent()->gameObject();
    title.infoUI = panel;
    auto* info = panel->AddComponent<InfoPanel>();
    info->infoPanel = panel;
    engine::Ref<InfoPanel> ref(info);

    struct Link {
        const char* name;
        const char* japanese;
        const char* english;
        Color fill;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*open)(InfoPanel&);
    };
    const Link links[] = {
        {"ReviewButton", "レビューを書く", "WRITE A REVIEW", kOrange, [](InfoPanel& i) { i.OnClickReview(); }},
        {"OtherAppButton", "ほかのゲーム", "MORE GAMES", kPurple, [](InfoPanel& i) { i.OnClickOther(); }},
        {"DeveloperButton", "開発者のページ", "DEVELOPER", kBlue, [](InfoPanel& i) { i.OnClickDeveloper(); }},
        {"TwitterButton", "X（旧Twitter）", "X (TWITTER)", kInk, [](InfoPanel& i) { i.OnClickTwitterButton(); }},
        {"PrivacyButton", "プライバシーポリシー", "PRIVACY POLICY", kTeal, [](InfoPanel& i) { i.OnClickPrivacy(); }},
    };
    float y = 470;
    for (const Link& l : links) {
        auto* b = MakeButton(l.name, &card->transform(), {0, y}, {780, 140}, l.japanese, l.english, {.fill = l.fill});
        // Copied out of the row because the table is gone once this function returns, long before
        // a press.
        auto open = l.open;
        b->onClick.AddListener([ref, open] {
            if (InfoPanel* i = ref.get()) open(*i);
        });
        // Buttons 140 high with 20 between them. Five rows lead from 470 to -330, where the
        // Facebook button goes; its lower edge at -400 is just above the version text, so another
        // row needs a new layout.
        y -= 160;
    }
    auto* facebook = MakeButton("FacebookButton", &card->transform(), {0, y}, {780, 140}, "Facebook", "",
                                {.fill = Color::FromRGBA8(40, 80, 160)});
    // Goes through the title and not the InfoPanel, which is why this button is not in the table.
    facebook->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OpenFacebookPage(); }));

    // Joined once, while the panel is built, so a later change of the version would not show.
    Label("Version", &card->transform(), "バージョン " + MyGame::GameManager::version,
          "Version " + MyGame::GameManager::version, 48, {0, -440}, {780, 60}, kInk);
    auto* close =
        MakeButton("InfoCloseButton", &card->transform(), {0, -590}, {520, 150}, "とじる", "CLOSE", {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideInfoUI();
    }));
}

}  // namespace scenes::title
