/*
 * Builds the About dialog from a template made in code: three static texts and a default OK
 * button. The version static starts empty, and OnInitDialog fills it once the controls exist.
 */
#include "editor/ui/app/about_dialog.h"

#include <string>

#include "platform/ui/dialog_controls.h"

CAboutDlg::CAboutDlg(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {}

plat::DialogTemplate CAboutDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kAboutDialogId;
    t.caption = "About ZIV";
    t.cx = 217;
    t.cy = 55;
    t.controls = {
        {kStaticClass, -1, "ZIV", 40, 10, 60, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {kStaticClass, kAboutVersionText, "", 100, 10, 60, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {kStaticClass, -1, "Level editor for the KELMAR engine", 40, 25, 160, 8,
         WS_CHILD | WS_VISIBLE | SS_LEFT},
        {kButtonClass, IDOK, "OK", 178, 7, 32, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return t;
}

bool CAboutDlg::OnInitDialog() {
    const bool focus = plat::DialogBase::OnInitDialog();
    // The base init runs first because it creates the controls this call writes to. Its return
    // value, which decides focus, is passed back unchanged.
    plat::SetDlgItemText(this, kAboutVersionText, std::string(" V") + kEditorVersionText);
    return focus;
}
