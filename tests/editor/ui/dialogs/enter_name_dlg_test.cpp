// Enter Name: the preset name shown, a typed name read back after OK, the
// preset kept after Cancel, Escape and the close box.
#include "editor/ui/dialogs/enter_name_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <string>

#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::TypeText;

// Runs the dialog preset with "view#03": the answerer sees the edit's text,
// types the text over it and ends the dialog its way.
struct Outcome {
    // result is what DoModal returned, shown is the edit's text when the dialog opened, and name
    // is GetName after it closed.
    int result = 0;
    std::string shown;
    std::string name;
};

// The answerer selects all of the edit before typing, so typed text replaces the preset; typing ""
// leaves the preset selected but unchanged.
Outcome RunDialog(const QString& typed, const std::function<void(plat::DialogBase&, QWidget* edit)>& end) {
    Outcome out;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        QWidget* edit = dialog.GetDlgItem(kEnterNameEdit);
        out.shown = plat::GetWindowText(edit);
        FocusWidget(edit);
        static_cast<QLineEdit*>(edit)->selectAll();
        TypeText(edit, typed);
        end(dialog, edit);
        return 0;
    });
    CEnterNameDlg dialog;
    dialog.SetName("view#03");
    out.result = dialog.DoModal();
    // GetName is read after DoModal returns, so it shows what the dialog kept after OK or Cancel.
    out.name = dialog.GetName();
    return out;
}

// A mouse click delivered straight to the centre of the button.
void Click(plat::DialogBase& dialog, int id) {
    QWidget* button = dialog.GetDlgItem(id);
    MouseClick(button, button->rect().center());
}

TEST(EnterName, OkAndEnterReadTheTypedName) {
    Outcome ok = RunDialog("Hall, north end", [](plat::DialogBase& d, QWidget*) { Click(d, plat::IDOK); });
    EXPECT_EQ(ok.shown, "view#03");
    EXPECT_EQ(ok.result, plat::IDOK);
    EXPECT_EQ(ok.name, "Hall, north end");

    Outcome enter =
        RunDialog("stairs", [](plat::DialogBase&, QWidget* edit) { KeyClick(edit, Qt::Key_Return); });
    EXPECT_EQ(enter.result, plat::IDOK);
    EXPECT_EQ(enter.name, "stairs");

    // Nothing typed: the preset comes back; everything deleted: empty.
    Outcome kept = RunDialog("", [](plat::DialogBase& d, QWidget*) { Click(d, plat::IDOK); });
    EXPECT_EQ(kept.name, "view#03");
    Outcome cleared = RunDialog("", [](plat::DialogBase& d, QWidget* edit) {
        // The preset is still selected, so Delete empties the edit.
        KeyClick(edit, Qt::Key_Delete);
        Click(d, plat::IDOK);
    });
    EXPECT_EQ(cleared.result, plat::IDOK);
    EXPECT_EQ(cleared.name, "");
}

TEST(EnterName, CancelEscapeAndTheCloseBoxKeepThePreset) {
    // Three ways out: the Cancel button, Escape in the edit, and closing the window.
    const std::function<void(plat::DialogBase&, QWidget*)> ends[] = {
        [](plat::DialogBase& d, QWidget*) { Click(d, plat::IDCANCEL); },
        [](plat::DialogBase&, QWidget* edit) { KeyClick(edit, Qt::Key_Escape); },
        [](plat::DialogBase& d, QWidget*) { d.close(); },
    };
    for (const auto& end : ends) {
        // Each way returns IDCANCEL and GetName still gives the preset, even though "thrown away"
        // was typed.
        Outcome out = RunDialog("thrown away", end);
        EXPECT_EQ(out.result, plat::IDCANCEL);
        EXPECT_EQ(out.name, "view#03");
    }
}

TEST(EnterName, SetNameWhileOpenShowsItAtOnce) {
    std::string shown;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        // SetName on the open dialog updates the edit at once; nullptr empties it, which is why
        // GetName is "" after OK.
        static_cast<CEnterNameDlg&>(dialog).SetName("texture_b");
        shown = plat::GetDlgItemText(&dialog, kEnterNameEdit);
        static_cast<CEnterNameDlg&>(dialog).SetName(nullptr);
        shown += "|" + plat::GetDlgItemText(&dialog, kEnterNameEdit);
        return plat::IDOK;
    });
    CEnterNameDlg dialog;
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(shown, "texture_b|");
    EXPECT_EQ(dialog.GetName(), "");
}

}  // namespace
