/*
 * Shows a message with up to three buttons whose captions come from the string table, and answers
 * with the string id of the button pressed. OnInitDialog fills the text and captions, hides the
 * buttons whose id is 0, and ArrangeButtons lays out the remaining ones in a centred row.
 * OnCommand maps the three buttons to their string ids and Cancel to 0, and swallows every other
 * command, so Enter alone does not answer. InstallChoiceBox registers RunChoiceBox with the
 * document core as its button message box.
 */
#include "editor/ui/dialogs/choice_box_dlg.h"

#include <QApplication>
#include <QWidget>
#include <vector>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_messages.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_controls.h"

// hasText_ records whether text was null, so a null text leaves the template's text control
// untouched rather than setting it.
CChoiceBoxDlg::CChoiceBoxDlg(const char* text, int buttonId1, int buttonId2, int buttonId3, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent),
      hasText_(text != nullptr),
      text_(text ? text : ""),
      buttonIds_{buttonId1, buttonId2, buttonId3} {}

plat::DialogTemplate CChoiceBoxDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kChoiceBoxDialogId;
    t.cx = 253;
    t.cy = 87;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    t.controls = {
        {kButtonClass, kChoiceBoxButton1, "BT1", 47, 66, 50, 14, button},
        {kButtonClass, kChoiceBoxButton2, "BT2", 101, 66, 50, 14, button},
        {kButtonClass, kChoiceBoxButton3, "BT3", 155, 66, 50, 14, button},
        {kStaticClass, kChoiceBoxText, "", 20, 7, 213, 51, WS_CHILD | WS_VISIBLE | SS_LEFT},
    };
    return t;
}

bool CChoiceBoxDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    // The caption is always the application title from the string table; the template itself sets
    // no caption.
    setWindowTitle(plat::FromAnsi(LoadResString(kStrAppTitle)));
    raise();
    activateWindow();
    if (hasText_) plat::SetDlgItemText(this, kChoiceBoxText, text_);
    const int buttons[3] = {kChoiceBoxButton1, kChoiceBoxButton2, kChoiceBoxButton3};
    for (int i = 0; i < 3; ++i) {
        // A button with id 0 is both disabled and hidden, so it can neither be clicked nor take
        // focus.
        if (buttonIds_[i] != 0) {
            plat::SetDlgItemText(this, buttons[i], LoadResString(buttonIds_[i]));
        } else {
            plat::EnableDlgItem(this, buttons[i], false);
            plat::ShowDlgItem(this, buttons[i], false);
        }
    }
    ArrangeButtons();
    return true;
}

// All visible buttons get the width of the first one. The row starts where its total width, n·w +
// (n−1)·gap, is centred in the frame width: with a 400-pixel frame and two 75-pixel buttons the
// row is 155 wide and x starts at (400 − 155) / 2 = 122.
void CChoiceBoxDlg::ArrangeButtons() {
    std::vector<QWidget*> visible;
    const int buttons[3] = {kChoiceBoxButton1, kChoiceBoxButton2, kChoiceBoxButton3};
    for (int i = 0; i < 3; ++i)
        if (buttonIds_[i] != 0)
            if (QWidget* b = GetDlgItem(buttons[i])) visible.push_back(b);
    // With no buttons there is nothing to lay out, and visible.front() would be invalid.
    if (visible.empty()) return;
    const int n = int(visible.size());
    const int w = visible.front()->width();
    // The window's left and right edges in client coordinates.
    const int left = frameGeometry().x() - geometry().x();
    const int right = left + frameGeometry().width();
    int x = (right - n * (w + kChoiceBoxButtonGap) - left + kChoiceBoxButtonGap) / 2;
    for (QWidget* b : visible) {
        b->setGeometry(x, b->y(), w, b->height());
        x += w + kChoiceBoxButtonGap;
    }
}

bool CChoiceBoxDlg::OnCommand(int id, int code) {
    switch (id) {
        case kChoiceBoxButton1:
            // The answer is the string id of the button's caption, not the control id.
            EndDialog(buttonIds_[0]);
            return true;
        case kChoiceBoxButton2:
            EndDialog(buttonIds_[1]);
            return true;
        case kChoiceBoxButton3:
            EndDialog(buttonIds_[2]);
            return true;
        case plat::IDCANCEL:
            EndDialog(0);
            return true;
        default:
            // Every other command is taken and does nothing.
            (void)code;
            return true;
    }
}

void CChoiceBoxDlg::OnOK() {}

void CChoiceBoxDlg::OnCancel() {
    EndDialog(0);
}

QString CChoiceBoxDlg::MessageText() const {
    return plat::FromNameText(text_);
}

// The dialog is parented to the active window so it stays in front of it. The string ids are
// passed through unchanged as the possible answers.
int RunChoiceBox(const char* text, int buttonId1, int buttonId2, int buttonId3) {
    CChoiceBoxDlg dialog(text, buttonId1, buttonId2, buttonId3, QApplication::activeWindow());
    dialog.DoModal();
    // The end code is the answer, also when the box was closed at once
    // (no one to answer it) or could not be built.
    return dialog.EndCode();
}

void InstallChoiceBox() {
    SetButtonBoxRunner(&RunChoiceBox);
}
