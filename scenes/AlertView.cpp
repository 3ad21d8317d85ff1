// The alert dialog's template: its own canvas over everything, a dimmed screen that swallows taps behind
// it, and a card with the title, the message and a bar of up to two buttons.
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "widgets/AlertViewController.h"
#include "scenes/MenuKit.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
// The run's HUD canvas is built with order 0, so 100 puts the alert above it.
constexpr int kAlertSortingOrder = 100;

// Builds the widgets from back to front and hands the controller the labels and buttons it works
// with; both texts start empty.
GameObject* BuildAlertView() {
    GameObject* root = engine::ui::UIFactory::CreateCanvas(AlertViewController::kTemplatePath, kAlertSortingOrder);
    auto* alert = root->AddComponent<AlertViewController>();
    engine::Transform* canvas = &root->transform();

    // Created before the card so that it lies beneath it. Its raycastTarget is left on, unlike the
    // HUD's fader, so taps stop here.
    auto* dim = engine::GameObject::Create("Dim", canvas);
    engine::ui::RectTransform::Of(*dim).Stretch();
    dim->AddComponent<engine::ui::Image>()->color = Color{0.05f, 0.07f, 0.12f, 0.6f};

    const Vec2 mid{0.5f, 0.5f};
    engine::ui::Image* card = menu::RoundedPanel("Card", canvas, mid, {0, 40}, {900, 620}, menu::kPaper);
    engine::Transform* c = &card->transform();
    // Hung from the card's top edge: 140 tall and centred 70 below it, it fills the top 140 units.
    menu::RoundedPanel("Band", c, {0.5f, 1}, {0, -70}, {900, 140}, menu::kBlue);
    alert->titleLabel = menu::Label("Title", c, "", 72, {0.5f, 1}, {0, -70}, {860, 120}, Color::White());
    alert->messageLabel = menu::Label("Message", c, "", 60, mid, {0, 40}, {820, 240}, menu::kInk);

    auto* bar = GameObject::Create("ButtonBar", c);
    menu::Place(bar, {0.5f, 0}, {0, 110}, {860, 150});
    // The button callbacks capture this handle rather than the raw pointer, so a press after the
    // controller is gone finds null and does nothing.
    engine::Ref<AlertViewController> self(alert);
    engine::ui::Button* cancel =
        menu::PillButton("CancelButton", &bar->transform(), "Cancel", mid, {-210, 0}, {380, 140}, menu::kGrey, [self] {
            if (AlertViewController* a = self.get()) a->OnPressCancelButton();
        });
    // At 380 wide and 210 either side of the middle, the buttons span 20 to 400 each way, leaving
    // a gap of 40.
    engine::ui::Button* ok =
        menu::PillButton("OKButton", &bar->transform(), "OK", mid, {210, 0}, {380, 140}, menu::kOrange, [self] {
            if (AlertViewController* a = self.get()) a->OnPressOKButton();
        });
    alert->cancelButton = cancel;
    alert->okButton = ok;
    // Relies on the button's label being a child named "Text"; a rename in PillButton must be
    // matched here.
    alert->cancelButtonLabel = cancel->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::ui::Text>();
    alert->okButtonLabel = ok->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::ui::Text>();
    return root;
}
}  // namespace

void RegisterAlertViewTemplate() { engine::Engine::RegisterTemplate(AlertViewController::kTemplatePath, BuildAlertView); }

}  // namespace scenes
