/*
 * A modal one-line text dialog. MakeTemplate lays out a label, an edit and OK/Cancel buttons. The
 * caller presets the text with SetName and reads GetName afterwards, and DoDataExchange moves
 * name_ between the field and the edit control.
 */
#include "editor/ui/dialogs/enter_name_dlg.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_controls.h"

CEnterNameDlg::CEnterNameDlg(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {}

plat::DialogTemplate CEnterNameDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kEnterNameDialogId;
    t.caption = "Enter Name";
    t.cx = 191;
    t.cy = 46;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls = {
        {kStaticClass, -1, "Enter Name:", 7, 9, 44, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {kEditClass, kEnterNameEdit, "", 53, 7, 131, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {kButtonClass, IDOK, "OK", 80, 26, 50, 14, button | BS_DEFPUSHBUTTON},
        {kButtonClass, IDCANCEL, "Cancel", 134, 26, 50, 14, button | BS_PUSHBUTTON},
    };
    return t;
}

void CEnterNameDlg::SetName(const char* text) {
    // A null text clears the name instead of being stored.
    name_ = text ? text : "";
    // Before the dialog is created only name_ changes; once it is open the edit is written as
    // well, so the two stay alike.
    if (IsCreated()) plat::SetDlgItemText(this, kEnterNameEdit, name_);
}

void CEnterNameDlg::DoDataExchange(plat::DataExchange& dx) {
    plat::DDX_Text(dx, kEnterNameEdit, name_);
}
