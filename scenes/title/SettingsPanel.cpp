// The settings panel: sound, music and shadow quality, each a row that switches when tapped, showing its state
// with the pair of images the controller refreshes; a row that opens the comfort page (swipe sensitivity,
// motion, contrast, colours, handedness, language), whose rows show their value in words; and the privacy
// choices, which open the advertising consent form again.
#include "access/AccessPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::AccessPanel;
using Pomral::TitleUIManager;

namespace {
// Makes one state image for the right side of a settings row and returns its object for the
// controller to keep. The two pills of a row get the same position, so they lie on top of each
// other, and which one shows is left to the controller.
engine::GameObject* StatePill(const char* name, engine::Transform* row, const char* japanese, const char* english,
                              Color fill) {
    auto* pill = Rounded(name, row, {290, 0}, {250, 104}, fill);
    // The pill covers part of the row's button; not being a touch target, it lets a tap there
    // reach the row.
    pill->raycastTarget = false;
    Label("Text", &pill->transform(), japanese, english, 64, {}, {230, 96}, Color::White())->fontStyle =
        ui::FontStyle::Bold;
    return &pill->gameObject();
}

// Builds one button per line of the table, with the setting's name on the left and a value pill on
// the right. The pills and their texts are handed to the AccessPanel component on the card; the
// texts are left empty here.
void BuildAccessPage(engine::Transform* canvas, TitleUIManager& title) {
    constexpr float kWidth = 960, kHeight = 1500;
    engine::GameObject* card = Window("accessUI", canvas, {kWidth, kHeight}, "ユーザー補助", "ACCESSIBILITY", kPurple);
    // The controller is given the card's parent, so switching the page takes the card and
    // everything else under that parent with it.
    title.accessUI = &card->transform().parent()->gameObject();
    auto* panel = card->AddComponent<AccessPanel>();

    struct Line {
        AccessPanel::Row row;
        const char* name;
        const char* japanese;
        const char* english;
        // A plain function pointer is enough because these lambdas capture nothing; the title
        // reaches them as an argument through Call.
        void (*press)(TitleUIManager&);
    };
    // The language row says its name in both languages: whoever cannot read the one on screen finds it.
    const Line lines[] = {
        {AccessPanel::Swipe, "SwipeSensitivityRow", "スワイプ感度", "SWIPE SENSITIVITY",
         [](TitleUIManager& t) { t.CycleSwipeSensitivity(); }},
        {AccessPanel::ReduceMotion, "ReduceMotionRow", "動きをへらす", "REDUCE MOTION",
         [](TitleUIManager& t) { t.ToggleReduceMotion(); }},
        {AccessPanel::HighContrast, "HighContrastRow", "くっきり表示\n大きな文字", "HIGH CONTRAST\nLARGER TEXT",
         [](TitleUIManager& t) { t.ToggleHighContrast(); }},
        {AccessPanel::ColorSafe, "ColorSafeRow", "見分けやすい色", "COLOR-BLIND SAFE",
         [](TitleUIManager& t) { t.ToggleColorSafe(); }},
        {AccessPanel::LeftHanded, "LeftHandedRow", "左きき配置", "LEFT-HANDED",
         [](TitleUIManager& t) { t.ToggleLeftHanded(); }},
        {AccessPanel::Language, "LanguageRow", "言語 LANGUAGE", "LANGUAGE 言語",
         [](TitleUIManager& t) { t.CycleLanguage(); }},
    };
    // The first row is at 750 - 250 = 500 and each next one 185 lower, so the sixth is at -425 and
    // ends at -505. The back button's top is at -555; a seventh row, at -610, would run into it
    // unless kHeight grows.
    float y = kHeight / 2 - 250;
    for (const Line& l : lines) {
        auto* row = MakeButton(l.name, &card->transform(), {0, y}, {kWidth - 80, 160}, "", "", {.fill = kPaperDim});
        auto* label = Label("Label", &row->transform(), l.japanese, l.english, 58, {-170, 0}, {500, 140}, kInk);
        label->alignment = ui::TextAnchor::MiddleLeft;
        label->fontStyle = ui::FontStyle::Bold;
        auto* pill = Rounded("Value", &row->transform(), {260, 0}, {330, 116}, kGrey);
        pill->raycastTarget = false;
        auto* value = Label("Text", &pill->transform(), "", "", 56, {}, {306, 104}, Color::White());
        value->fontStyle = ui::FontStyle::Bold;
        // Indexed by the line's Row value and not by its place in the table, so the lines can be
        // reordered freely. A Row without a line would leave its two entries unset.
        panel->pills[l.row] = pill;
        panel->values[l.row] = value;
        // Copied out so the listener owns the pointer: l refers to the local table, which is gone
        // once the page is built.
        auto press = l.press;
        row->onClick.AddListener(Call(title, [press](TitleUIManager& t) {
            t.ButtonClickSound();
            press(t);
        }));
        y -= 185;
    }

    auto* back = MakeButton("AccessBackButton", &card->transform(), {0, -kHeight / 2 + 120}, {520, 150}, "もどる",
                            "BACK", {.fill = kNavy});
    back->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideAccessUI();
    }));
}
}  // namespace

// Builds the settings card: three switching rows from a table, then the buttons to the
// accessibility page and the privacy choices, then close. It also fills the title's on and off
// fields, so it has to run before the controller refreshes them.
void BuildSettingsPanel(engine::Transform* canvas, TitleUIManager& title) {
    constexpr float kHeight = 1280;
    engine::GameObject* card = Window("settingsUI", canvas, {900, kHeight}, "設定", "OPTIONS", kTeal);
    title.settingsUI = &card->transform().parent()->gameObject();

    // Tells the switch below which pair of the title's fields a row's pills belong to.
    enum class Shows { Sound, Music, Shadow };
    struct Line {
        const char* name;
        const char* japanese;
        const char* english;
        Shows shows;
        void (*toggle)(TitleUIManager&);
    };
    const Line lines[] = {
        {"SoundRow", "効果音", "SOUND", Shows::Sound, [](TitleUIManager& t) { t.ToggleSound(); }},
        {"MusicRow", "音楽", "MUSIC", Shows::Music, [](TitleUIManager& t) { t.ToggleMusic(); }},
        {"ShadowRow", "影", "SHADOWS", Shows::Shadow, [](TitleUIManager& t) { t.ToggleInput(); }},
    };
    // The rows start at 640 - 230 = 410 and step down by 180 to 230 and 50. y carries on after the
    // loop, which puts the accessibility button at -130 and the privacy button at -310.
    float y = kHeight / 2 - 230;
    for (const Line& r : lines) {
        auto* row = MakeButton(r.name, &card->transform(), {0, y}, {800, 150}, "", "", {.fill = kPaperDim});
        auto* label = Label("Label", &row->transform(), r.japanese, r.english, 68, {-150, 0}, {440, 120}, kInk);
        label->alignment = ui::TextAnchor::MiddleLeft;
        label->fontStyle = ui::FontStyle::Bold;
        // A copy for the listener, since r refers to a table that ends with this function.
        auto toggle = r.toggle;
        row->onClick.AddListener(Call(title, [toggle](TitleUIManager& t) {
            t.ButtonClickSound();
            toggle(t);
        }));
        engine::Transform* rt = &row->transform();
        switch (r.shows) {
            case Shows::Sound:
                title.soundOnBtn = StatePill("soundOnBtn", rt, "オン", "ON", kGreen);
                title.soundOffBtn = StatePill("soundOffBtn", rt, "オフ", "OFF", kGrey);
                break;
            case Shows::Music:
                title.musicOnBtn = StatePill("musicOnBtn", rt, "オン", "ON", kGreen);
                title.musicOffBtn = StatePill("musicOffBtn", rt, "オフ", "OFF", kGrey);
                break;
            // The shadow row works through members named for input: ToggleInput switches it,
            // tapOnBtn is the normal state and swipeOnBtn the sharp one. Keep that pairing when
            // touching either side.
            case Shows::Shadow:
                title.tapOnBtn = StatePill("tapOnBtn", rt, "ふつう", "NORMAL", kGrey);
                title.swipeOnBtn = StatePill("swipeOnBtn", rt, "くっきり", "SHARP", kBlue);
                break;
        }
        y -= 180;
    }

    auto* access = MakeButton("AccessibilityButton", &card->transform(), {0, y}, {800, 150}, "ユーザー補助",
                              "ACCESSIBILITY", {.fill = kPurple});
    access->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.ShowAccessUI();
    }));
    y -= 180;

    auto* privacy = MakeButton("PrivacyRow", &card->transform(), {0, y}, {800, 150}, "プライバシーの選択",
                               "PRIVACY CHOICES", {.fill = kBlue});
    privacy->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.ShowPrivacyChoices();
    }));

    // Placed from the card's bottom edge, at -640 + 120 = -520, and not from y, so it stays put
    // when rows are added. The privacy button ends at -385 and this one starts at -445, which
    // leaves no room for another 150 high row between them.
    auto* close = MakeButton("SettingsCloseButton", &card->transform(), {0, -kHeight / 2 + 120}, {520, 150}, "とじる",
                             "CLOSE", {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideSettingsUI();
    }));

    // Built after the settings card, so it draws over it when opened from there.
    BuildAccessPage(canvas, title);
}

}  // namespace scenes::title
