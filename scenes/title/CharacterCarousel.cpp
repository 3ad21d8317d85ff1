/*
 * Builds the train selection of the title scene: a 3D stage with its own camera, placed far from
 * the title's world, and the widgets laid over it. The stage comes first because it creates the
 * carousel component, and the widget code then stores its labels, panels and buttons in that
 * component's fields. Presses go back to the carousel through callbacks that hold a reference and
 * check it. The pieces the scene needs afterwards are returned together in one struct.
 */
#include "scenes/title/PowerUpShop.h"
#include "scenes/title/CharacterCarousel.h"

#include <algorithm>
#include <cmath>

#include "characters/CarouselServices.h"
#include "characters/CharacterScroller.h"
#include "engine/core/Core.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/MenuKit.h"
#include "scenes/Roster.h"
#include "scenes/SharedAssets.h"
#include "widgets/TextLocalizer.h"

namespace scenes::title {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Pomral::CharacterScroller;
namespace menu = scenes::menu;

// Far from the title's own world, so neither camera sees the other's set.
constexpr Vec3 kStagePosition{0, 0, 400};
// Ties the stage together: the carousel's circle, the turntable's size, the spot at -kRadius and
// the camera's distance all follow from it, so a new radius moves them as one.
constexpr float kRadius = 7;
const Color kFloor = Color::FromRGBA8(214, 222, 236);
const Color kRim = Color::FromRGBA8(40, 86, 170);
// Dark under the centred train: its white nose stands out from the pale turntable.
const Color kSpot = Color::FromRGBA8(58, 78, 120);
const Color kBackdrop = Color::FromRGBA8(150, 196, 236);

// Wraps an action on the carousel as a button callback. The reference is looked up at each press,
// so a press that comes after the carousel is gone does nothing instead of using a dead pointer.
template <class Fn>
std::function<void()> Call(CharacterScroller& s, Fn fn) {
    engine::Ref<CharacterScroller> ref(&s);
    return [ref, fn] {
        if (CharacterScroller* c = ref.get()) fn(*c);
    };
}

std::shared_ptr<engine::Mesh> TurntableMesh() {
    return engine::MeshLibrary::Get("Carousel/Turntable", [] {
        using engine::MeshBuilder;
        using engine::MeshPiece;
        // The heights are stepped so that no two tops coincide: the turntable's top is at 0, the
        // spot's rim at 0.02 and the spot at 0.05. The outer rim's top is at -0.275 and the wide
        // floor's at -0.7.
        std::vector<MeshPiece> p{
            MeshPiece::At(MeshBuilder::Cylinder(kRadius + 3.5f, 0.5f, 48, kFloor), {0, -0.25f, 0}),
            MeshPiece::At(MeshBuilder::Cylinder(kRadius + 3.9f, 0.35f, 48, kRim), {0, -0.45f, 0}),
            // The spot the centred train turns on.
            MeshPiece::At(MeshBuilder::Cylinder(3.6f, 0.06f, 40, kSpot), {0, 0.02f, -kRadius}),
            MeshPiece::At(MeshBuilder::Cylinder(3.75f, 0.04f, 40, kRim), {0, 0.0f, -kRadius}),
            // A wide floor to the horizon and a soft backdrop behind the circle.
            MeshPiece::At(MeshBuilder::Box({160, 0.2f, 120}, Color::FromRGBA8(190, 204, 226)), {0, -0.8f, 20}),
            MeshPiece::At(MeshBuilder::Box({160, 60, 1}, kBackdrop), {0, 29, 60}),
        };
        return MeshBuilder::Merge(p, "Turntable");
    });
}

void BuildStage(CarouselParts& parts, int layer) {
    GameObject* stage = GameObject::Create("CharacterSelectionObject");
    stage->transform().localPosition = kStagePosition;
    auto* table = GameObject::Create("Turntable", &stage->transform());
    table->AddComponent<engine::MeshFilter>(TurntableMesh());
    table->AddComponent<engine::MeshRenderer>(SolidMaterial());
    // The stage camera's culling mask holds this one layer, so a piece of the stage on another
    // layer would not be drawn by it.
    table->layer = layer;

    GameObject* scroller = GameObject::Create("CharactorScroller", &stage->transform());
    auto* carousel = scroller->AddComponent<CharacterScroller>();
    carousel->scrollerStyle = Pomral::ScrollerStyle::Circle;
    carousel->characterScrollerRadius = kRadius;
    carousel->usingDefaultPosition = false;
    carousel->centerPoint = {0, 0, 0};
    carousel->minScale = 0.66f;
    carousel->maxScale = 0.9f;
    carousel->originalRotation = {0, -28, 0};
    carousel->rotateSpeed = 30;

    GameObject* camObj = GameObject::Create("CharacterSelectionCamera");
    // Far enough back that the centred train fits between the screen's edges, noses included.
    camObj->transform().localPosition = kStagePosition + Vec3{0, 3.4f, -kRadius - 18.0f};
    // The position has to be set before this, as the direction is taken from it. Aiming 1 below
    // the floor at the spot lifts the train above the middle of the screen, away from the card in
    // the lower part.
    camObj->transform().LookAt(kStagePosition + Vec3{0, -1.0f, -kRadius});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 34;
    cam->depth = 1;  // over the title's view while it shows
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // The same colour as the backdrop mesh, so its edges don't show where the view reaches past
    // it.
    cam->backgroundColor = kBackdrop;
    cam->cullingMask = engine::LayerMask::Bit(layer);
    carousel->characterScrollerCamera = camObj;

    parts.stage = stage;
    parts.scroller = scroller;
    parts.carousel = carousel;
    parts.camera = camObj;
}

// Puts the centred train's name on its label.
class TrainNameLabel : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> label;
    // Runs after the frame's Update calls, so a train they choose is named in the same frame. With
    // no current record the label keeps its last text, and a negative sequence number is read as
    // 0.
    void LateUpdate() override {
        engine::ui::TextBase* t = label.get();
        CharacterScroller* s = CharacterScroller::Instance();
        const Pomral::Character* record = s ? s->CurrentRecord() : nullptr;
        if (!t || !record) return;
        const char* name = scenes::TrainName(static_cast<size_t>(std::max(0, record->characterSequenceNumber)));
        // Compared first, so the text is set on a change of train and not in every frame.
        if (t->text != name) t->SetText(name);
    }
};

// A gentle throb that says "press me", for the first level-up of the first train.
std::shared_ptr<engine::AnimationClip> PulseClip() {
    // Made on the first call and shared from then on, so a change to this clip reaches everything
    // that plays it.
    static const auto clip = [] {
        auto c = engine::AnimationClip::Create("Pulse", engine::WrapMode::Loop);
        // One beat lasts 0.8 seconds, from normal size up to 1.1 and back. It ends on the value it
        // starts with, so the loop has no jump.
        c->AddTrack([](GameObject& g, float s) { g.transform().localScale = {s, s, 1}; },
                    {{0, 1}, {0.4f, 1.1f}, {0.8f, 1}});
        return c;
    }();
    return clip;
}
// The flash over the gauge when a level is bought.
std::shared_ptr<engine::AnimationClip> FlashClip() {
    static const auto clip = [] {
        auto c = engine::AnimationClip::Create("Flash", engine::WrapMode::Once);
        // A single value drives both fade and growth. As it falls from 0.9 to 0 in half a second,
        // the width goes from 1 to 1.27 and the height from 1 to 1.54.
        c->AddTrack(
            [](GameObject& g, float a) {
                if (auto* img = g.GetComponent<engine::ui::Image>()) img->color.a = a;
                g.transform().localScale = {1 + (0.9f - a) * 0.3f, 1 + (0.9f - a) * 0.6f, 1};
            },
            {{0, 0.9f}, {0.5f, 0}});
        return c;
    }();
    return clip;
}

// The English text a label shows on every system that is not Japanese.
engine::ui::Text* English(engine::ui::Text* label, const char* english) {
    // The label keeps the Japanese text it was made with, and the localizer carries the English
    // one. Returning the label lets the callers go on to its game object in the same expression.
    label->gameObject().AddComponent<TextLocalizer>()->englishText = english;
    return label;
}

// The "LIFE" gauge, drawn at half size and shown twice as large: a level is 45 of its units wide.
void BuildGauge(CharacterScroller& s, engine::Transform* panel) {
    auto* hp = GameObject::Create("AbilityHP", panel);
    menu::Place(hp, {0.5f, 0}, {0, 570}, {480, 90});
    hp->transform().localScale = {2, 2, 1};
    engine::Transform* g = &hp->transform();
    menu::Label("LifeLabel", g, "LIFE", 30, {0, 0.5f}, {40, 0}, {90, 50}, menu::kInk);
    menu::Label("TextLevel", g, "1", 36, {0, 0.5f}, {100, 0}, {40, 50}, menu::kRed());
    menu::RoundedPanel("GaugeBack", g, {0, 0.5f}, {246, 0}, {237, 30}, Color::FromRGBA8(200, 206, 218));
    auto* gauge = menu::RoundedPanel("Gauge", g, {0, 0.5f}, {134, 0}, {45, 24}, Color::FromRGBA8(236, 70, 90));
    auto& grt = engine::ui::RectTransform::Of(gauge->gameObject());
    // The bar must grow to the right from a fixed left end, so the pivot moves there and the
    // position is set anew: the 134 above was given for the old pivot.
    grt.pivot = {0, 0.5f};
    grt.SetAnchoredPosition({130, 0});
    // Four ticks, at 175, 220, 265 and 310, part five levels of 45. A full gauge ends at 130 + 225
    // = 355, still within its back plate, which reaches 364.5.
    for (int i = 1; i < 5; ++i)
        menu::Place(GameObject::Create("Tick" + std::to_string(i), g), {0, 0.5f}, {130 + 45.f * i, 0}, {2, 24})
            .gameObject()
            .AddComponent<engine::ui::Image>()
            ->color = Color{1, 1, 1, 0.7f};

    engine::ui::Button* up = menu::PillButton("button", g, "", {1, 0.5f}, {-50, 0}, {96, 60}, menu::kOrange,
                                              Call(s, [](CharacterScroller& c) { c.OnConfirmDialog(0); }), 26);
    // The pill's own text is hidden because the "PriceText" child added next takes its place. The
    // lookup by name relies on PillButton making a child called "Text".
    up->gameObject().transform().Find("Text")->gameObject().SetActive(false);
    menu::Label("PriceText", &up->transform(), "100", 28, {0.5f, 0.5f}, {0, 0}, {96, 60}, Color::White());
    auto* pulse = up->gameObject().AddComponent<engine::Animation>();
    pulse->clip = PulseClip();
    // Off from the start, so the button keeps still until the pulse is enabled.
    pulse->SetEnabled(false);
    // Lies exactly where the buying button does, as "PriceMax" does too: three states of one spot,
    // of which one is meant to show at a time. The empty callback makes a press here do nothing.
    engine::ui::Button* locked = menu::PillButton("buttonLock", g, "", {1, 0.5f}, {-50, 0}, {96, 60}, menu::kGrey, {}, 26);
    locked->gameObject().transform().Find("Text")->gameObject().SetActive(false);
    menu::Label("PriceText", &locked->transform(), "100", 28, {0.5f, 0.5f}, {0, 0}, {96, 60}, Color{1, 1, 1, 0.8f});
    menu::Label("PriceMax", g, "MAX", 32, {1, 0.5f}, {-50, 0}, {96, 60}, menu::kOrange);
    // Starts with an alpha of 0, so it is invisible until the flash clip sets one.
    auto* effect = menu::RoundedPanel("Effect", g, {0.5f, 0.5f}, {0, 0}, {480, 90}, Color{1, 0.95f, 0.6f, 0});
    // This panel covers the whole gauge and is its last child, so it would otherwise swallow the
    // presses meant for the buttons beneath.
    effect->raycastTarget = false;
    auto* flash = effect->gameObject().AddComponent<engine::Animation>();
    flash->clip = FlashClip();
    flash->playAutomatically = false;
    // The carousel gets just the root, so it can reach the level, prices and buttons only through
    // it. Keep the children's names and nesting when changing the gauge.
    s.AbilityHP = hp;
}

// Needs parts.carousel, so BuildStage must have run. Besides creating the widgets it fills the
// carousel's fields, and a widget left out here leaves its field unset.
void BuildWidgets(CarouselParts& parts, engine::GameObject& canvas) {
    CharacterScroller& s = *parts.carousel;
    auto* ui = GameObject::Create("CharacterSelectionUI", &canvas.transform());
    engine::ui::RectTransform::Of(*ui).Stretch();
    engine::Transform* panel = &ui->transform();
    const Vec2 top{0.5f, 1}, bottom{0.5f, 0};

    // On a plate of its own: the turntable behind it is nearly white.
    menu::RoundedPanel("HeadingPlate", panel, top, {0, -385}, {760, 120}, Color{0.08f, 0.1f, 0.2f, 0.85f});
    English(menu::Label("Heading", panel, "車両えらび", 76, top, {0, -385}, {740, 120}, Color::White(), true),
            "CHOOSE A TRAIN");
    // The coin total, top right, under the title's header (which stays up with the carousel).
    menu::RoundedPanel("CoinBox", panel, {1, 1}, {-210, -270}, {360, 110}, Color{0.08f, 0.1f, 0.2f, 0.85f});
    menu::Label("CoinIcon", panel, "●", 64, {1, 1}, {-340, -270}, {80, 100}, menu::kGold);
    s.totalCoins = menu::Label("TotalCoins", panel, "0", 64, {1, 1}, {-180, -270}, {260, 100}, Color::White());

    engine::ui::Button* ad = menu::PillButton("AdButton", panel, "▶ +50", {1, 1}, {-570, -270}, {300, 110},
                                              menu::kGreen, Call(s, [](CharacterScroller& c) { c.OnAdButton(); }));
    parts.adButton = ad;
    menu::PillButton("BackButton", panel, "◀", {0, 1}, {120, -270}, {160, 110}, Color{0.08f, 0.1f, 0.2f, 0.85f}, [] {
        // The hook is tested at the moment of the press, so it may be set after the widgets are
        // built; while it is empty the button does nothing.
        if (Pomral::CarouselServices::CloseCarousel) Pomral::CarouselServices::CloseCarousel();
    });

    // The centred train's card, and under it the big button, both clear of the ad banner along the bottom edge.
    menu::RoundedPanel("Card", panel, bottom, {0, 745}, {980, 650}, Color{1, 1, 1, 0.92f});
    // The centred train's name heads its card.
    auto* name = menu::Label("TrainName", panel, "", 68, bottom, {0, 1010}, {920, 90}, menu::kInk);
    name->fontStyle = engine::ui::FontStyle::Bold;
    // Sits on the widgets' root and not on the label, so it runs along with the whole selection
    // screen.
    ui->AddComponent<TrainNameLabel>()->label = name;
    s.descriptionText = menu::Label("Description", panel, "", 52, bottom, {0, 890}, {920, 130}, menu::kInk);
    s.descriptionText2 = menu::Label("Description2", panel, "", 40, bottom, {0, 830}, {920, 60}, menu::kGrey);
    auto* ability = menu::RoundedPanel("AbilityTextPanel", panel, bottom, {0, 735}, {900, 140},
                                       Color::FromRGBA8(232, 238, 250));
    s.AbilityTextPanel = &ability->gameObject();
    s.abilityText = menu::Label("AbilityText", &ability->transform(), "", 44, {0.5f, 0.5f}, {0, 0}, {880, 130},
                                Color::FromRGBA8(20, 56, 140));
    BuildGauge(s, panel);

    // The price of a locked train, where the gauge of an unlocked one sits.
    auto* price = GameObject::Create("Price", panel);
    menu::Place(price, bottom, {0, 570}, {600, 110});
    s.price = price;
    auto* coin = menu::Label("PriceImg", &price->transform(), "●", 72, {0.5f, 0.5f}, {-170, 0}, {100, 110}, menu::kGold);
    s.priceImg = &coin->gameObject();
    s.priceText = menu::Label("PriceText", &price->transform(), "", 72, {0.5f, 0.5f}, {40, 0}, {320, 110}, menu::kInk);

    // One big button, in three guises.
    const Vec2 at{0, 300}, size{820, 190};
    // All three call the same method, so the carousel and not the visible button decides whether a
    // press starts a run or unlocks a train.
    auto press = Call(s, [](CharacterScroller& c) { c.StartGameOrUnlockCharacter(); });
    engine::ui::Button* select = menu::PillButton("SelectButton", panel, "", bottom, at, size, menu::kGreen, press);
    s.selectButon = &select->gameObject();
    s.tapToPlayText = &English(menu::Label("TapToPlay", &select->transform(), "この車両で出発", 72, {0.5f, 0.5f},
                                           {0, 0}, size, Color::White()),
                               "RIDE THIS TRAIN")
                           ->gameObject();
    engine::ui::Button* unlock = menu::PillButton("UnlockButton", panel, "", bottom, at, size, menu::kOrange, press);
    s.unlockButton = &unlock->gameObject();
    s.tapToUnlockText = &English(menu::Label("TapToUnlock", &unlock->transform(), "解放する", 72, {0.5f, 0.5f},
                                             {-120, 0}, {500, 190}, Color::White()),
                                 "UNLOCK")
                             ->gameObject();
    // Stands to the right of the word "UNLOCK", which is shifted left by 120 to make room for it.
    s.priceText2 = menu::Label("PriceText2", &unlock->transform(), "", 64, {0.5f, 0.5f}, {230, 0}, {300, 190},
                               Color::FromRGBA8(255, 240, 180));
    // Not enough coins: the same press is refused by the wallet, so nothing can be bought from here.
    engine::ui::Button* lock = menu::PillButton("LockButton", panel, "", bottom, at, size, menu::kGrey, press);
    s.lockButton = &lock->gameObject();
    s.notEnoughCoins = &English(menu::Label("NotEnoughCoins", &lock->transform(), "コインが足りません", 64,
                                            {0.5f, 0.5f}, {50, 0}, {640, 190}, Color::White()),
                                "NOT ENOUGH COINS")
                            ->gameObject();
    auto* padlock = GameObject::Create("LockImage", &lock->transform());
    menu::Place(padlock, {0.5f, 0.5f}, {-320, -10}, {80, 70});
    menu::RoundedPanel("Shackle", &padlock->transform(), {0.5f, 1}, {0, 12}, {56, 70}, Color::White());
    // Has the grey of the button, so it looks like an opening in the white shackle and leaves an
    // arch with sides 13 wide. It must keep the button's colour, and the body comes last to cover
    // the lower ends of both.
    menu::RoundedPanel("ShackleHole", &padlock->transform(), {0.5f, 1}, {0, 4}, {30, 54}, menu::kGrey);
    menu::RoundedPanel("LockBody", &padlock->transform(), {0.5f, 0.5f}, {0, -8}, {80, 56}, Color::White());
    s.lockCharacterImage = padlock;
    // Added after the other widgets, so what it puts directly on the panel draws over them.
    BuildPowerUpShop(panel);
    parts.ui = ui;
}
}  // namespace

CarouselParts BuildCharacterCarousel(engine::GameObject& canvas) {
    CarouselParts parts;
    int layer = engine::LayerMask::NameToLayer("CharacterSelectionUI");
    // A negative index means the name is not known as a layer; the built-in constant is used then,
    // since a negative number cannot be turned into a mask bit.
    if (layer < 0) layer = engine::LayerMask::CharacterSelectionUI;
    BuildStage(parts, layer);
    BuildWidgets(parts, canvas);
    return parts;
}

}  // namespace scenes::title
