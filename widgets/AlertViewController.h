#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "widgets/ViewController.h"

namespace engine::ui {
class Button;
class TextBase;
}  // namespace engine::ui

// What an alert offers: each button shows only with a title; each action is optional.
struct AlertViewOptions {
    std::optional<std::string> cancelButtonTitle;
    std::function<void()> cancelButtonDelegate;
    std::optional<std::string> okButtonTitle;
    std::function<void()> okButtonDelegate;
};

// A modal dialog with a title, a message and up to two buttons. Several may be open at once, each with its
// own actions; a button runs its action and then closes the dialog.
class AlertViewController : public ViewController {
public:
    static constexpr const char* kTemplatePath = "Alert View";

    engine::Ref<engine::ui::TextBase> titleLabel, messageLabel;
    engine::Ref<engine::ui::Button> cancelButton, okButton;
    engine::Ref<engine::ui::TextBase> cancelButtonLabel, okButtonLabel;
    std::function<void()> cancelButtonDelegate, okButtonDelegate;

    // The dialog's template, found once and kept; empty until the first Show.
    static std::optional<std::string> alertTemplate;

    // Creates a dialog from the template and fills it. Null when the template is missing.
    static AlertViewController* Show(const std::string& title, const std::string& message,
                                     const std::optional<AlertViewOptions>& options = std::nullopt);

    void UpdateContent(const std::string& title, const std::string& message,
                       const std::optional<AlertViewOptions>& options = std::nullopt);
    void OnPressCancelButton();
    void OnPressOKButton();
    void Dismiss();
    // The back button: cancel when the dialog offers it, or an OK that only closes; a dialog whose only way
    // out does something (or that has no button) stays until it is answered.
    void OnBack();

    void OnEnable() override;
    void OnDisable() override;

    // A button has been pressed: the dialog is on its way out.
    bool dismissed() const { return dismissed_; }

    static void ResetClassState();

private:
    void Press(const std::function<void()>& action);
    bool dismissed_ = false;
    int backHandler_ = 0;
};
