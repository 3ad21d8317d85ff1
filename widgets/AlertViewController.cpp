/*
 * Builds a modal alert from a template, fills in its texts and buttons, and closes it after one
 * answer. The static Show clones the template and passes the title, message and options to
 * UpdateContent, which stores the delegates that the button handlers later run through Press.
 * While enabled, the alert also listens for the back button, which is turned into a press of
 * cancel or of a plain OK. Both routes share dismissed_, so an alert answers once at most.
 */
#include "widgets/AlertViewController.h"

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "state/SettingsManager.h"

std::optional<std::string> AlertViewController::alertTemplate;

namespace {
const bool registered = engine::ProcessState::Register("AlertViewController", &AlertViewController::ResetClassState);

// Members of the class must call this as ::Show, since the static member Show hides the plain name
// there.
void Show(engine::ui::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
// Tests the whole hierarchy, so a button inside a hidden bar counts as not shown.
bool Shown(const engine::ui::Button* button) { return button && button->gameObject().activeInHierarchy(); }
void SetLabel(engine::ui::TextBase* label, const std::string& text) {
    if (label) label->text = text;
}
// The callers name the buttons in English; a Japanese screen shows the Japanese word for the cancel button
// ("OK" reads as it is in Japanese too).
std::string ButtonWord(const std::string& title) {
    if (title == "Cancel" && MyGame::SettingsManager::DisplayLanguage() == engine::SystemLanguage::Japanese)
        return "キャンセル";
    return title;
}
}  // namespace

void AlertViewController::ResetClassState() { alertTemplate.reset(); }

AlertViewController* AlertViewController::Show(const std::string& title, const std::string& message,
                                               const std::optional<AlertViewOptions>& options) {
    // The path is stored only after the template is found, so a failed lookup is tried again on
    // the next call.
    if (!alertTemplate) {
        if (!engine::Engine::HasTemplate(kTemplatePath)) {
            engine::Debug::LogError("AlertViewController: no template \"Alert View\"");
            return nullptr;
        }
        alertTemplate = kTemplatePath;
    }
    engine::GameObject* copy = engine::GameObject::Instantiate(*alertTemplate);
    auto* alert = copy ? copy->GetComponentInChildren<AlertViewController>(true) : nullptr;
    if (!alert) {
        engine::Debug::LogError("AlertViewController: the \"Alert View\" template has no controller");
        return nullptr;
    }
    alert->UpdateContent(title, message, options);
    return alert;
}

void AlertViewController::UpdateContent(const std::string& title, const std::string& message,
                                        const std::optional<AlertViewOptions>& options) {
    SetLabel(titleLabel.get(), title);
    SetLabel(messageLabel.get(), message);
    // Without options the alert is a plain notice: one OK button with no delegate, which the back
    // button may also press.
    if (!options) {
        ::Show(cancelButton.get(), false);
        ::Show(okButton.get(), true);
        SetLabel(okButtonLabel.get(), "OK");
        cancelButtonDelegate = nullptr;
        okButtonDelegate = nullptr;
        return;
    }
    if (engine::ui::Button* cancel = cancelButton.get()) {
        // The bar holding the cancel button goes only when neither title is given; with just an OK
        // title it stays and cancel alone is hidden.
        if (engine::Transform* bar = cancel->transform().parent())
            bar->gameObject().SetActive(options->cancelButtonTitle || options->okButtonTitle);
    }
    ::Show(cancelButton.get(), options->cancelButtonTitle.has_value());
    SetLabel(cancelButtonLabel.get(), ButtonWord(options->cancelButtonTitle.value_or("")));
    ::Show(okButton.get(), options->okButtonTitle.has_value());
    SetLabel(okButtonLabel.get(), options->okButtonTitle.value_or(""));
    cancelButtonDelegate = options->cancelButtonDelegate;
    okButtonDelegate = options->okButtonDelegate;
}

void AlertViewController::OnPressCancelButton() { Press(cancelButtonDelegate); }
void AlertViewController::OnPressOKButton() { Press(okButtonDelegate); }

void AlertViewController::Press(const std::function<void()>& action) {
    // The dialog only goes at the end of the frame: a second tap before then (a double tap, or the other
    // button) must not run an action again — an OK that pays would pay twice.
    if (dismissed_) return;
    // Set before the action runs, so a press arriving from inside the action is ignored too.
    dismissed_ = true;
    if (action) {
        std::function<void()> run = action;  // the action may replace the stored one
        run();
    }
    Dismiss();
}

void AlertViewController::OnEnable() {
    // The handler holds a Ref instead of a bare this, so it can tell when the alert is gone and
    // let the press pass on.
    engine::Ref<AlertViewController> self(this);
    backHandler_ = engine::BackButton::Get().Add(engine::BackButton::Layer::Dialog, &gameObject(), [self] {
        AlertViewController* alert = self.get();
        if (!alert) return false;
        alert->OnBack();
        return true;  // a modal dialog: nothing under it takes the press
    });
}

void AlertViewController::OnDisable() { engine::BackButton::RemoveFromCurrent(backHandler_); }

void AlertViewController::OnBack() {
    if (dismissed_) return;
    if (Shown(cancelButton.get())) {
        OnPressCancelButton();
        return;
    }
    // An OK that carries an action needs a deliberate tap: back does nothing here, yet the handler
    // still consumes the press.
    if (Shown(okButton.get()) && !okButtonDelegate) OnPressOKButton();
}

void AlertViewController::Dismiss() {
    dismissed_ = true;
    engine::GameObject::Destroy(&gameObject());
}
