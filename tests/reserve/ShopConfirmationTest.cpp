/*
 * Checks that pressing confirm in the shop opens a second question, with the shop's own message
 * and a BUY button. The fixture registers the dialog's template, the press brings the alert into
 * the world, and the test finds it there and reads its labels.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/UI.h"
#include "widgets/AlertViewController.h"
#include "reserve/ShopConfirmationViewController.h"
#include "scenes/MenuKit.h"

namespace {

// The alert dialog's template registered, as the title scene has it.
struct AlertTest : ::testing::Test {
    engine::Engine eng;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Debug::enabled = false;
        scenes::RegisterAlertViewTemplate();
    }
    void TearDown() override { engine::Debug::enabled = true; }
};

TEST_F(AlertTest, ShopConfirmationAsksBeforeBuying) {
    auto* view = engine::GameObject::Create("Shop")->AddComponent<ShopConfirmationViewController>();
    view->messageLabel = engine::GameObject::Create("Msg")->AddComponent<engine::ui::Text>();
    view->messageLabel->text = "100 coins";
    EXPECT_EQ(view->Title(), "CONFIRMATION");
    view->OnPressConfirmButton();
    // The press returns no dialog, so it is looked up by type. The null check is fatal because the
    // label checks read through the pointer.
    auto* a = engine::GameObject::FindObjectOfType<AlertViewController>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->titleLabel->text, "ARE YOU SURE?");
    EXPECT_EQ(a->messageLabel->text, "100 coins");
    EXPECT_EQ(a->cancelButtonLabel->text, "CANCEL");
    EXPECT_EQ(a->okButtonLabel->text, "BUY");
}

}  // namespace
