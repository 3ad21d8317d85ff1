// The title's object templates: the stage select's list item and the results' score row.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "menus/PressFeedback.h"
#include "menus/StageListManager.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"
#include "state/SettingsManager.h"

namespace scenes::title {

namespace {
using namespace scenes::widgets;
namespace ui = engine::ui;
using engine::GameObject;

constexpr Vec2 kPlateSize{380, 150};

ui::Image* Ring(const char* name, engine::Transform* parent, Vec2 size, Color c) {
    auto* img = ui::UIFactory::CreateImage(name, parent, {}, size, c);
    img->sprite = RingSprite();
    img->type = ui::ImageType::Sliced;
    img->raycastTarget = false;
    return img;
}

// One station of the list: a plate shifted sideways by the list, with its number on a badge, the name, the
// English name on a pill, the frames and the glow of the highlight, and the button over it all.
GameObject* BuildStageListItem() {
    GameObject* root = ui::UIFactory::CreateRect(kStageListItemTemplate, nullptr, {}, {1040, 170});
    auto* plate = ui::UIFactory::CreateImage("Plate", &root->transform(), {-310, 0}, kPlateSize, Color::White());
    plate->sprite = PaleRoundedSprite();
    plate->type = ui::ImageType::Sliced;
    plate->raycastTarget = false;
    engine::Transform* p = &plate->transform();

    auto* effect = Rounded("Effect", p, {}, kPlateSize + Vec2{24, 24}, Color{1, 0.8f, 0.2f, 0.35f});
    effect->raycastTarget = false;
    Ring("Frame", p, kPlateSize, kNavy);
    Ring("FrameHighLight", p, kPlateSize + Vec2{16, 16}, Color::FromRGBA8(236, 150, 0));

    auto* badge = ui::UIFactory::CreateImage("NumBadge", p, {-140, 0}, {88, 88}, kNavy);
    badge->sprite = DiscSprite();
    badge->raycastTarget = false;
    auto* num = Label("Num", p, "", "", 48, {-140, 0}, {88, 80}, Color::White());
    num->fontStyle = ui::FontStyle::Bold;
    num->enableAutoSizing = false;

    auto* name = Label("Name", p, "", "", 64, {44, 24}, {280, 80}, kInk);
    name->fontStyle = ui::FontStyle::Bold;
    name->wrap = false;  // a long name shrinks to one line
    name->fontSizeMin = 30;
    auto* pill = Rounded("EngPill", p, {44, -40}, {270, 46}, kNavy);
    pill->raycastTarget = false;
    auto* english = Label("EngName", p, "", "", 34, {44, -40}, {260, 44}, Color::White());
    // In English the name is the romaji already: one name, across the plate, instead of the same word twice.
    if (MyGame::SettingsManager::DisplayLanguage() != engine::SystemLanguage::Japanese) {
        pill->gameObject().SetActive(false);
        english->gameObject().SetActive(false);
        auto& rt = ui::RectTransform::Of(name->gameObject());
        rt.SetAnchoredPosition({44, 0});
        rt.sizeDelta = {280, 110};
    }

    // The button covers the plate, last so that it takes the touch.
    auto* hit = ui::UIFactory::CreateImage("Button", p, {}, kPlateSize, Color::Clear());
    auto* button = hit->gameObject().AddComponent<ui::Button>();
    button->transition = ui::Selectable::Transition::None;
    auto* item = hit->gameObject().AddComponent<StageListItem>();
    engine::Ref<StageListItem> ref(item);
    button->onClick.AddListener([ref] {
        if (StageListItem* i = ref.get()) i->OnSelect();
    });

    // The highlighted plate's glow breathes; the list switches the animation with the highlight.
    auto clip = engine::AnimationClip::Create("Glow", engine::WrapMode::Loop);
    clip->AddTrack(engine::AnimProperty::Alpha("Effect"), {{0, 0.2f}, {0.6f, 0.55f}, {1.2f, 0.2f}},
                   engine::Interpolation::Smooth);
    auto* anim = plate->gameObject().AddComponent<engine::Animation>();
    anim->clip = clip;
    anim->playAutomatically = true;
    root->SetActive(false);  // the list activates it once it is filled
    return root;
}

// One row of the score table: position, score and date.
GameObject* BuildScoreRow() {
    GameObject* root = ui::UIFactory::CreateRect(kScoreRowTemplate, nullptr, {}, {860, 96});
    auto* band = Rounded("Band", &root->transform(), {}, {860, 88}, kPaperDim);
    band->raycastTarget = false;
    auto cell = [&](const char* name, float x, float w, ui::TextAnchor a, bool bold) {
        auto* t = Label(name, &root->transform(), "", "", 56, {x, 0}, {w, 80}, kInk);
        t->alignment = a;
        if (bold) t->fontStyle = ui::FontStyle::Bold;
    };
    cell("No", -360, 110, ui::TextAnchor::MiddleCenter, true);
    // A gap between the score's right edge and the date: a long score never runs into it.
    cell("Score", -60, 320, ui::TextAnchor::MiddleRight, true);
    cell("Date", 265, 300, ui::TextAnchor::MiddleRight, false);
    root->SetActive(false);
    return root;
}
}  // namespace

void RegisterTitleTemplates() {
    engine::Engine::RegisterTemplate(kStageListItemTemplate, BuildStageListItem);
    engine::Engine::RegisterTemplate(kScoreRowTemplate, BuildScoreRow);
}

}  // namespace scenes::title
