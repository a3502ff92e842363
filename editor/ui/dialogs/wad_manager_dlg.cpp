/*
 * Manages the WAD files listed in a document. The list box shows the file name of each non-null
 * entry in doc_.wads, and a selection is copied into selected_ and the read-only name box. The
 * buttons call the document; after New, Add, or a Save or Remove that reports success, the list is
 * refilled, which clears the selection, and the buttons are enabled again. Build writes the
 * level's archive and changes nothing in the dialog.
 */
#include "editor/ui/dialogs/wad_manager_dlg.h"

#include "editor/document/resources/resource_entry.h"
#include "editor/document/ziv_doc.h"
#include "platform/ui/dialog_controls.h"

// The document is held by reference, so it must outlive the dialog.
CWadManagerDlg::CWadManagerDlg(CZIVDoc& doc, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent), doc_(doc) {}

plat::DialogTemplate CWadManagerDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kWadManagerDialogId;
    t.caption = "WAD Manager";
    t.cx = 220;
    t.cy = 130;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.controls = {
        {kListBoxClass, kWadManagerList, "", 7, 7, 140, 96,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {kEditClass, kWadManagerName, "", 7, 109, 140, 13,
         WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {kButtonClass, kWadManagerNew, "New WAD", 155, 7, 58, 14, button},
        {kButtonClass, kWadManagerAdd, "Add WAD", 155, 25, 58, 14, button},
        {kButtonClass, kWadManagerSave, "Save WAD", 155, 43, 58, 14, button},
        {kButtonClass, kWadManagerBuild, "Build WAD", 155, 61, 58, 14, button},
        {kButtonClass, kWadManagerRemove, "Remove WAD", 155, 79, 58, 14, button},
        {kButtonClass, IDOK, "OK", 155, 109, 58, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return t;
}

bool CWadManagerDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    FillList();
    UpdateButtons();
    return true;
}

void CWadManagerDlg::FillList() {
    QWidget* list = GetDlgItem(kWadManagerList);
    plat::ListBox_ResetContent(list);
    // Refilling drops the list's selection, so the stored name and the name box are cleared to
    // match.
    selected_.clear();
    for (const auto& entry : doc_.wads)
        if (entry) plat::ListBox_AddString(list, entry->GetFileName());
    plat::SetDlgItemText(this, kWadManagerName, selected_);
}

void CWadManagerDlg::UpdateButtons() {
    const bool listed = plat::ListBox_GetCount(GetDlgItem(kWadManagerList)) > 0;
    // Save and Remove need a selection, Build needs at least one listed WAD, and New and Add are
    // always enabled.
    const bool chosen = listed && !selected_.empty();
    plat::EnableDlgItem(this, kWadManagerAdd, true);
    plat::EnableDlgItem(this, kWadManagerNew, true);
    plat::EnableDlgItem(this, kWadManagerBuild, listed);
    plat::EnableDlgItem(this, kWadManagerRemove, chosen);
    plat::EnableDlgItem(this, kWadManagerSave, chosen);
}

bool CWadManagerDlg::OnCommand(int id, int code) {
    switch (id) {
        case kWadManagerList:
            if (code == plat::LBN_SELCHANGE) {
                QWidget* list = GetDlgItem(kWadManagerList);
                const int index = plat::ListBox_GetCurSel(list);
                // An index of -1 means nothing is selected and gives an empty name.
                selected_ = index >= 0 ? plat::ListBox_GetText(list, index) : std::string();
                plat::SetDlgItemText(this, kWadManagerName, selected_);
                UpdateButtons();
            }
            // Other list notifications are reported as handled and do nothing.
            return true;
        case kWadManagerNew:
            doc_.OnNewWad();
            break;
        case kWadManagerAdd:
            doc_.OnAddWad();
            break;
        case kWadManagerSave:
            // An empty result from OnSaveWad is taken as nothing saved, and the list is left as it
            // is.
            if (selected_.empty() || doc_.OnSaveWad(selected_.c_str()).empty()) return true;
            break;
        case kWadManagerBuild:
            // The level's archive is written, not listed.
            doc_.SaveLevelWad();
            return true;
        case kWadManagerRemove:
            // A failed remove leaves the list and the selection unchanged.
            if (selected_.empty() || !doc_.OnRemoveWad(selected_.c_str())) return true;
            break;
        default:
            return plat::DialogBase::OnCommand(id, code);
    }
    // After the refill nothing is selected, so Save and Remove stay disabled until a new pick.
    FillList();
    UpdateButtons();
    return true;
}
