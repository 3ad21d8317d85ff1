// The settings panel: sound, music and shadow quality, each a row that switches when tapped, showing its state
// with the pair of images the controller refreshes.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

namespace {
engine::GameObject* StatePill(const char* name, engine::Transform* row, const char* japanese, const char* english,
                              Color fill) {
    auto* pill = Rounded(name, row, {290, 0}, {250, 104}, fill);
    pill->raycastTarget = false;
    Label("Text", &pill->transform(), japanese, english, 64, {}, {230, 96}, Color::White())->fontStyle =
        ui::FontStyle::Bold;
    return &pill->gameObject();
}
}  // namespace

void BuildSettingsPanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* card = Window("settingsUI", canvas, {900, 1060}, "設定", "OPTIONS", kTeal);
    title.settingsUI = &card->transform().parent()->gameObject();

    struct Row {
        const char* name;
        const char* japanese;
        const char* english;
        float y;
        void (*toggle)(TitleUIManager&);
    };
    const Row rows[] = {
        {"SoundRow", "効果音", "SOUND", 250, [](TitleUIManager& t) { t.ToggleSound(); }},
        {"MusicRow", "音楽", "MUSIC", 70, [](TitleUIManager& t) { t.ToggleMusic(); }},
        {"ShadowRow", "影", "SHADOWS", -110, [](TitleUIManager& t) { t.ToggleInput(); }},
    };
    for (const Row& r : rows) {
        auto* row = MakeButton(r.name, &card->transform(), {0, r.y}, {800, 150}, "", "", {.fill = kPaperDim});
        auto* label = Label("Label", &row->transform(), r.japanese, r.english, 68, {-150, 0}, {440, 120}, kInk);
        label->alignment = ui::TextAnchor::MiddleLeft;
        label->fontStyle = ui::FontStyle::Bold;
        auto toggle = r.toggle;
        row->onClick.AddListener(Call(title, [toggle](TitleUIManager& t) {
            t.ButtonClickSound();
            toggle(t);
        }));
        engine::Transform* rt = &row->transform();
        if (r.y > 200) {
            title.soundOnBtn = StatePill("soundOnBtn", rt, "オン", "ON", kGreen);
            title.soundOffBtn = StatePill("soundOffBtn", rt, "オフ", "OFF", kGrey);
        } else if (r.y > 0) {
            title.musicOnBtn = StatePill("musicOnBtn", rt, "オン", "ON", kGreen);
            title.musicOffBtn = StatePill("musicOffBtn", rt, "オフ", "OFF", kGrey);
        } else {
            title.tapOnBtn = StatePill("tapOnBtn", rt, "ふつう", "LOW", kGrey);
            title.swipeOnBtn = StatePill("swipeOnBtn", rt, "くっきり", "HIGH", kBlue);
        }
    }

    auto* close = MakeButton("SettingsCloseButton", &card->transform(), {0, -380}, {520, 150}, "とじる", "CLOSE",
                             {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideSettingsUI();
    }));
}

}  // namespace scenes::title
