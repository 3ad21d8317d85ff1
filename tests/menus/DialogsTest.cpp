/*
 * Exercises alert dialogs on a bare engine, with no scene loaded. Setup registers the template,
 * then a test shows one or more dialogs, presses their buttons or the back key, and runs the
 * engine so that closed dialogs are gone before the open ones are counted. The count covers the
 * whole engine, so a loop must dismiss what it opened before its next pass. The effect of a button
 * is seen through counters and strings that its action captures by reference.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"
#include "widgets/AlertViewController.h"
#include "scenes/MenuKit.h"

namespace {

struct AlertTest : ::testing::Test {
    engine::Engine eng;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Debug::enabled = false;
        scenes::RegisterAlertViewTemplate();
    }
    void TearDown() override { engine::Debug::enabled = true; }
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b && b->gameObject().activeSelf(); }
    // Looks at the parent of the cancel button, which has an active flag of its own: the bar can
    // be hidden as a whole, whatever the flags of the buttons in it say.
    static bool BarShown(AlertViewController& a) { return a.cancelButton->transform().parent()->gameObject().activeSelf(); }
    static int OpenDialogs() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<AlertViewController>().size());
    }
};

// Passing no options is not the same as passing empty ones: here an OK button without an action
// appears, while an empty AlertViewOptions gives a dialog with no button.
TEST_F(AlertTest, WithoutOptionsOnlyOkShowsAndClosesWithoutAction) {
    AlertViewController* a = AlertViewController::Show("Title", "Message");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->titleLabel->text, "Title");
    EXPECT_EQ(a->messageLabel->text, "Message");
    EXPECT_FALSE(Shown(a->cancelButton));
    EXPECT_TRUE(Shown(a->okButton));
    EXPECT_EQ(a->okButtonLabel->text, "OK");
    EXPECT_FALSE(a->okButtonDelegate);
    a->okButton->Press();
    eng.Run(1);
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(AlertTest, ButtonsFollowTheirTitles) {
    struct Case {
        std::optional<std::string> cancel, ok;
        bool bar, cancelShown, okShown;
    };
    // A button shows when its title is set, and the bar shows when at least one title is: "No"
    // alone gives the bar and cancel, and no titles at all hide the bar.
    for (const Case& c : {Case{std::nullopt, std::nullopt, false, false, false},
                          Case{"No", std::nullopt, true, true, false}, Case{std::nullopt, "Yes", true, false, true},
                          Case{"No", "Yes", true, true, true}}) {
        AlertViewOptions o;
        o.cancelButtonTitle = c.cancel;
        o.okButtonTitle = c.ok;
        AlertViewController* a = AlertViewController::Show("T", "M", o);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(BarShown(*a), c.bar);
        EXPECT_EQ(Shown(a->cancelButton), c.cancelShown);
        EXPECT_EQ(Shown(a->okButton), c.okShown);
        // A missing title must leave the label empty, so that no text from the template stays in
        // it.
        EXPECT_EQ(a->cancelButtonLabel->text, c.cancel.value_or(""));
        // Dismiss and one frame clear this dialog away before the next case opens its own.
        a->Dismiss();
        eng.Run(1);
    }
}

TEST_F(AlertTest, ActionRunsWhileTheDialogStillStandsAndOnlyOnce) {
    int oks = 0, cancels = 0;
    bool openDuringAction = false;
    AlertViewOptions o{"Cancel", [&] { ++cancels; }, "OK", [&] {
                           ++oks;
                           // Counted inside the action: one open dialog here means the action ran
                           // before the dialog was taken down.
                           openDuringAction = OpenDialogs() == 1;
                       }};
    AlertViewController* a = AlertViewController::Show("T", "M", o);
    // A double tap, and a tap on the other button, in the frame of the first press.
    a->okButton->Press();
    a->okButton->Press();
    a->cancelButton->Press();
    eng.Run(1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(openDuringAction);
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(AlertTest, SeveralDialogsKeepTheirOwnActions) {
    std::string ran;
    // The fields go in the order cancel title, cancel action, OK title, OK action; an empty brace
    // leaves that one unset.
    AlertViewController* first = AlertViewController::Show("1", "", AlertViewOptions{{}, {}, "OK", [&] { ran += "1"; }});
    AlertViewController* second = AlertViewController::Show("2", "", AlertViewOptions{{}, {}, "OK", [&] { ran += "2"; }});
    // The later dialog is answered first, so the text must grow from "2" to "21"; an action shared
    // between dialogs would repeat a digit.
    second->OnPressOKButton();
    eng.Run(1);
    EXPECT_EQ(ran, "2");
    EXPECT_EQ(OpenDialogs(), 1);
    first->OnPressOKButton();
    eng.Run(1);
    EXPECT_EQ(ran, "21");
}

// The back button on a dialog: its cancel, or an OK that only closes; a dialog whose only way out does
// something, or that has no button at all, stays for an answer. The newest dialog answers first.
TEST_F(AlertTest, BackIsTheCancelAndNeverTheOnlyActionOfADialog) {
    struct Case {
        const char* name;
        // Left unset, Show is called as if without options, which is a different case from a set
        // but empty AlertViewOptions.
        std::optional<AlertViewOptions> options;
        const char* ran;  // what back ran
        bool closes;
    };
    std::string ran;
    const Case cases[] = {
        {"no options: OK only", std::nullopt, "", true},
        {"cancel and OK", AlertViewOptions{"Cancel", [&] { ran += "cancel"; }, "OK", [&] { ran += "ok"; }}, "cancel",
         true},
        {"an OK that acts", AlertViewOptions{{}, {}, "OK", [&] { ran += "ok"; }}, "", false},
        {"an OK that only closes", AlertViewOptions{{}, {}, "OK", {}}, "", true},
        {"no button", AlertViewOptions{}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        // This older dialog has a cancel that back could run. If the press fell through the newer
        // one, "under" would turn up in the text, even where the newer dialog has no answer to
        // give.
        AlertViewController* under =
            AlertViewController::Show("under", "", AlertViewOptions{"Cancel", [&] { ran += "under"; }, {}, {}});
        AlertViewController* a = AlertViewController::Show("T", "M", c.options);
        ASSERT_TRUE(under && a);
        auto& input = engine::ScriptedInput::Get();
        input.KeyPress(input.frame(), engine::Key::Escape);
        eng.Run(2);
        EXPECT_EQ(ran, c.ran);
        // One left means the newer dialog closed and the older one stayed; two means the press
        // closed neither.
        EXPECT_EQ(OpenDialogs(), c.closes ? 1 : 2);
        for (auto* d : engine::GameObject::FindObjectsOfType<AlertViewController>()) d->Dismiss();
        eng.Run(1);
    }
}

}  // namespace
