// Dialog 168: a text and up to three buttons captioned from the string
// table, answering with the string id of the button pressed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>

#include "editor/document/string_ids.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Shown records what the answerer saw; -1 in a margin means no button was visible, and -1 in gap
// means fewer than two were.
struct Shown {
    std::string text;
    std::vector<std::string> captions;  // of the visible buttons, left to right
    int leftMargin = -1;
    int rightMargin = -1;
    int gap = -1;  // between the first two visible buttons
    // Counts buttons that are hidden yet still enabled; the tests expect 0.
    int hiddenEnabled = 0;
    std::string caption;
};

// Runs the box; look records what it shows, then press answers it.
int RunBox(const char* text, int id1, int id2, int id3, Shown& shown,
           const std::function<int(plat::DialogBase&)>& press) {
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        shown.text = plat::GetDlgItemText(&dialog, kChoiceBoxText);
        shown.caption = dialog.windowTitle().toStdString();
        // Only visible buttons count for the captions and spacing, taken in id order.
        std::vector<QWidget*> visible;
        for (int id : {kChoiceBoxButton1, kChoiceBoxButton2, kChoiceBoxButton3}) {
            QWidget* button = dialog.GetDlgItem(id);
            if (!button->isHidden()) {
                visible.push_back(button);
                shown.captions.push_back(plat::GetWindowText(button));
            } else if (button->isEnabled()) {
                ++shown.hiddenEnabled;
            }
        }
        if (!visible.empty()) {
            shown.leftMargin = visible.front()->x();
            // Right margin is the dialog width minus the right edge of the last visible button.
            shown.rightMargin = dialog.width() - (visible.back()->x() + visible.back()->width());
            // Gap is the left edge of the second visible button minus the right edge of the first.
            if (visible.size() > 1) shown.gap = visible[1]->x() - (visible[0]->x() + visible[0]->width());
        }
        // press decides how the box ends; its return value is what the answerer returns.
        return press(dialog);
    });
    return RunChoiceBox(text, id1, id2, id3);
}

TEST(ChoiceBox, TwoButtonsCentredAnswerWithTheirIds) {
    Shown shown;
    // A zero id leaves that button out, so only two buttons show.
    const int answer = RunBox("Concave block.", kStrOk, kStrIgnore, 0, shown, [](plat::DialogBase& d) {
        EXPECT_TRUE(plat::ClickDialogButton(&d, kChoiceBoxButton2));
        return 0;
    });
    EXPECT_EQ(answer, kStrIgnore);
    EXPECT_EQ(shown.text, "Concave block.");
    EXPECT_EQ(shown.caption, "ZIV");
    EXPECT_EQ(shown.captions, (std::vector<std::string>{"Ok", "Ignore"}));
    EXPECT_EQ(shown.gap, kChoiceBoxButtonGap);
    // The row is centred: the left and right margins may differ by at most one pixel.
    EXPECT_LE(std::abs(shown.leftMargin - shown.rightMargin), 1)
        << shown.leftMargin << " " << shown.rightMargin;
    EXPECT_EQ(shown.hiddenEnabled, 0) << "a missing button is hidden and disabled";

    // Pressing the first button answers with its own id, kStrOk.
    Shown first;
    EXPECT_EQ(
        RunBox("x", kStrOk, kStrIgnore, 0, first,
               [](plat::DialogBase& d) { return plat::ClickDialogButton(&d, kChoiceBoxButton1) ? 0 : -1; }),
        kStrOk);
}

TEST(ChoiceBox, EscapeAndTheCloseBoxAnswerZero) {
    Shown shown;
    // The answerer's IDCANCEL acts as Escape, and the box answers 0, not a string id.
    EXPECT_EQ(RunBox("x", kStrOk, kStrIgnore, 0, shown, [](plat::DialogBase&) { return plat::IDCANCEL; }), 0);
    Shown closed;
    EXPECT_EQ(RunBox("x", kStrYes, 0, 0, closed,
                     [](plat::DialogBase& d) {
                         d.close();
                         return 0;
                     }),
              0);
    Shown enter;
    EXPECT_EQ(RunBox("x", kStrYes, 0, 0, enter,
                     [](plat::DialogBase& d) {
                         // Enter (OK) is no button of this box: it stays open.
                         EXPECT_FALSE(plat::ClickDialogButton(&d, plat::IDOK));
                         return plat::IDCANCEL;
                     }),
              0);
}

TEST(ChoiceBox, OneButtonIsCentredAlone) {
    Shown shown;
    EXPECT_EQ(
        RunBox(nullptr, 0, 0, kStrCancel, shown,
               [](plat::DialogBase& d) { return plat::ClickDialogButton(&d, kChoiceBoxButton3) ? 0 : -1; }),
        kStrCancel);
    EXPECT_EQ(shown.captions, std::vector<std::string>{"Cancel"});
    EXPECT_LE(std::abs(shown.leftMargin - shown.rightMargin), 1);
    EXPECT_EQ(shown.text, "") << "no text given";
}

TEST(ChoiceBox, WithoutButtonsOnlyEscapeCloses) {
    Shown shown;
    // With no buttons at all, the answerer's IDCANCEL is the only way out, and it gives 0.
    EXPECT_EQ(RunBox("stuck", 0, 0, 0, shown, [](plat::DialogBase&) { return plat::IDCANCEL; }), 0);
    EXPECT_TRUE(shown.captions.empty());
    Shown unknown;
    // Id 1 still makes a visible button even though its caption is empty.
    EXPECT_EQ(RunBox("x", 1, 0, 0, unknown, [](plat::DialogBase&) { return plat::IDCANCEL; }), 0);
    EXPECT_EQ(unknown.captions, std::vector<std::string>{""})
        << "an id without a string gives an empty caption";
}

// Offscreen with nobody to answer it the box closes as by Escape, and what
// it said goes to standard error.
TEST(ChoiceBox, OffscreenItsTextIsPrinted) {
    // No answerer is installed here, so the box runs with nobody to answer it; stderr is captured
    // to check what it printed.
    testing::internal::CaptureStderr();
    const int answer =
        RunChoiceBox("Load error  object #3\nline 7: bad number\n", kStrYes, kStrYesToAll, kStrCancel);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 0);
    EXPECT_NE(printed.find("dialog 168 "), std::string::npos) << printed;
    // The printed form is the title, a colon, a space and the text unchanged, newlines included.
    EXPECT_NE(printed.find("ZIV: Load error  object #3\nline 7: bad number\n"), std::string::npos) << printed;
}

TEST(ChoiceBox, ButtonMessageBoxRunsIt) {
    // Before InstallChoiceBox, ButtonMessageBox has no runner and answers 0.
    EXPECT_EQ(ButtonMessageBox("q", kStrYes, kStrYesToAll, kStrCancel), 0) << "nothing installed";
    InstallChoiceBox();
    plat::ScopedDialogAnswerer answerer([](plat::DialogBase& d) {
        EXPECT_EQ(d.TemplateId(), kChoiceBoxDialogId);
        plat::ClickDialogButton(&d, kChoiceBoxButton2);
        return 0;
    });
    EXPECT_EQ(ButtonMessageBox("q", kStrYes, kStrYesToAll, kStrCancel), kStrYesToAll);
    // Clearing the runner lets later tests again see nothing installed.
    SetButtonBoxRunner(nullptr);
}

}  // namespace
