#pragma once
#include "engine/core/Object.h"
#include "widgets/ViewController.h"

namespace engine::ui {
class TextBase;
}

// A purchase view that asks again before buying; buying itself is left to whoever extends it.
class ShopConfirmationViewController : public ViewController {
public:
    engine::Ref<engine::ui::TextBase> messageLabel;

    std::string Title() const override { return "CONFIRMATION"; }
    void OnPressConfirmButton();
};
