/*
 * Lets the user pick an action from the project's scripts, or type a name. The list is filled from
 * the scripts and sorted by the list box, and names starting with '_' are left out. The current
 * name is preselected when the list has a match for it. Choosing a row copies its text into the
 * edit, and OK takes whatever the edit holds. RunChooseActionDialog returns that text, or an empty
 * string for anything other than OK, and InstallChooseActionDialog registers it as the document's
 * action chooser.
 */
#include "editor/ui/dialogs/choose_action_dlg.h"

#include <QApplication>

#include "editor/document/resources/action_chooser.h"
#include "editor/document/resources/project_scripts.h"
#include "platform/ui/dialog_controls.h"

CChooseActionDlg::CChooseActionDlg(const CProjectScripts* actions, const char* currentName, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent), actions_(actions), chosen_(currentName ? currentName : "") {}

plat::DialogTemplate CChooseActionDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kChooseActionDialogId;
    t.caption = "Choose Action";
    t.cx = 180;
    t.cy = 160;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls = {
        {kEditClass, kChooseActionEdit, "", 7, 7, 166, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {kListBoxClass, kChooseActionList, "", 7, 24, 166, 112,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY |
             LBS_NOINTEGRALHEIGHT},
        {kButtonClass, IDOK, "OK", 69, 140, 50, 14, button | BS_DEFPUSHBUTTON},
        {kButtonClass, IDCANCEL, "Cancel", 123, 140, 50, 14, button | BS_PUSHBUTTON},
    };
    return t;
}

bool CChooseActionDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    QWidget* list = GetDlgItem(kChooseActionList);
    if (actions_) {
        for (int i = 0; i < actions_->ActionCount(); ++i) {
            // An empty name is still added, because the '_' test applies only to names with a
            // first character.
            const std::string& name = actions_->GetAction(i)->GetName();
            // Internal actions are not offered.
            if (name.empty() || name[0] != '_') plat::ListBox_AddString(list, name);
        }
    }
    if (!chosen_.empty()) {
        // Search starts with -1, that is, over the whole list. When nothing matches, the name is
        // dropped so the dialog starts with nothing chosen and an empty edit.
        if (plat::ListBox_SelectString(list, -1, chosen_) < 0)
            chosen_.clear();
        else
            plat::SetDlgItemText(this, kChooseActionEdit, chosen_);
    }
    return true;
}

bool CChooseActionDlg::OnCommand(int id, int code) {
    if (id == kChooseActionList && code == plat::LBN_SELCHANGE) {
        QWidget* list = GetDlgItem(kChooseActionList);
        const int row = plat::ListBox_GetCurSel(list);
        // The edit always mirrors the clicked row; -1 means no selection, and then the edit is
        // left as it is.
        if (row >= 0) plat::SetDlgItemText(this, kChooseActionEdit, plat::ListBox_GetText(list, row));
        return true;
    }
    return plat::DialogBase::OnCommand(id, code);
}

void CChooseActionDlg::OnOK() {
    // The edit's text is taken as is, so a name that is not in the list, such as an internal '_'
    // action, can be returned.
    chosen_ = plat::GetDlgItemText(this, kChooseActionEdit);
    EndDialog(plat::IDOK);
}

std::string RunChooseActionDialog(const CProjectScripts& actions, const char* currentName, QWidget* parent) {
    CChooseActionDlg dialog(&actions, currentName, parent);
    // Cancel, Escape or a failed dialog all give an empty name, the same as choosing nothing.
    if (dialog.DoModal() != plat::IDOK) return {};
    return dialog.GetChosenName();
}

void InstallChooseActionDialog() {
    // The parent is looked up at each call, so the dialog opens over whichever window is active at
    // that time.
    SetActionChooserRunner([](const CProjectScripts& actions, const char* currentName) {
        return RunChooseActionDialog(actions, currentName, QApplication::activeWindow());
    });
}
