/*
 * Opens a CANCEL/BUY alert whose two delegates only write to the log; the message comes from
 * messageLabel, or is empty when no label is set.
 */
#include "reserve/ShopConfirmationViewController.h"

#include "engine/core/Log.h"
#include "engine/ui/TextBase.h"
#include "widgets/AlertViewController.h"

void ShopConfirmationViewController::OnPressConfirmButton() {
    AlertViewOptions options;
    options.cancelButtonTitle = "CANCEL";
    options.cancelButtonDelegate = [] { engine::Debug::Log("Cancelled."); };
    options.okButtonTitle = "BUY";
    options.okButtonDelegate = [] { engine::Debug::Log("Bought."); };
    AlertViewController::Show("ARE YOU SURE?", messageLabel ? messageLabel->text : std::string{}, options);
}
