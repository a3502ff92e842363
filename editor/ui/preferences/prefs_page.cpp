/*
 * Gives the Preferences pages their shared behaviour: enabling the dialog's buttons and handling
 * Enter and Escape are passed to the owning dialog, and PrefsPageTemplate builds a child template
 * without a caption.
 */
#include "editor/ui/preferences/prefs_page.h"

#include "editor/ui/preferences/preferences_dlg.h"

CPrefsPage::CPrefsPage(plat::DialogTemplate dialogTemplate) : plat::DialogBase(std::move(dialogTemplate)) {}

void CPrefsPage::EnableOwnerButton(int id, bool enable) {
    // Until the dialog sets owner, this method and the OK and Cancel handlers do nothing.
    if (owner) owner->EnableButton(id, enable);
}

void CPrefsPage::OnOK() {
    if (owner) owner->PressOk();
}

void CPrefsPage::OnCancel() {
    if (owner) owner->PressCancel();
}

plat::DialogTemplate PrefsPageTemplate(int id, int cx, int cy) {
    plat::DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = plat::WS_CHILD | plat::DS_CONTROL | plat::DS_SETFONT;
    return t;
}
