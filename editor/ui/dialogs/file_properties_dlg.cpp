/*
 * Fills a read-only dialog from one resource entry. The template fixes the label and value rows.
 * OnInitDialog writes the path, whether Locate finds the file, the file's time, the reference
 * count and the definition text. Rows with nothing to show are emptied or greyed out together with
 * their labels, and the dialog writes nothing back to the entry.
 */
#include "editor/ui/dialogs/file_properties_dlg.h"

#include <string>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "library/file.h"
#include "platform/ui/dialog_controls.h"

CFilePropertiesDlg::CFilePropertiesDlg(CResourceEntry* entry, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent), entry_(entry) {}

plat::DialogTemplate CFilePropertiesDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kFilePropertiesDialogId;
    t.caption = "File Properties";
    t.cx = 250;
    t.cy = 106;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t readOnly = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_READONLY;
    t.controls = {
        {kStaticClass, -1, "File name:", 7, 9, 66, 8, label},
        {kEditClass, kFilePropertiesName, "", 76, 7, 167, 13, readOnly | ES_AUTOHSCROLL},
        {kStaticClass, -1, "Present:", 7, 26, 66, 8, label},
        {kStaticClass, kFilePropertiesPresent, "", 76, 26, 167, 8, label},
        {kStaticClass, kFilePropertiesTimeLabel, "Last modified:", 7, 39, 66, 8, label},
        {kStaticClass, kFilePropertiesTime, "", 76, 39, 167, 8, label},
        {kStaticClass, kFilePropertiesCountLabel, "Reference counter:", 7, 52, 66, 8, label},
        {kStaticClass, kFilePropertiesCount, "", 76, 52, 167, 8, label},
        {kStaticClass, kFilePropertiesDefinedLabel, "Defined in:", 7, 67, 66, 8, label},
        {kEditClass, kFilePropertiesDefined, "", 76, 65, 167, 34, readOnly | ES_MULTILINE | WS_VSCROLL},
    };
    return t;
}

bool CFilePropertiesDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    // Without an entry every value row keeps its empty template text.
    if (!entry_) return true;
    // A null path is shown as an empty name.
    plat::SetDlgItemText(this, kFilePropertiesName, entry_->GetFullPath() ? entry_->GetFullPath() : "");

    // Locate(false) decides both the Present text and whether the time row is used; the time is
    // converted from the entry's fileTime only when the file was found.
    if (entry_->Locate(false)) {
        plat::SetDlgItemText(this, kFilePropertiesPresent, LoadResString(kStrYes));
        plat::SetDlgItemText(this, kFilePropertiesTime, file_t::ConvertFileTime(&entry_->fileTime));
    } else {
        plat::SetDlgItemText(this, kFilePropertiesPresent, LoadResString(kStrNo));
        plat::SetDlgItemText(this, kFilePropertiesTime, "");
        // For a missing file the time row is emptied and greyed together with its label.
        plat::EnableDlgItem(this, kFilePropertiesTime, false);
        plat::EnableDlgItem(this, kFilePropertiesTimeLabel, false);
    }

    // The reference count is shown as plain decimal; a count of 3 shows "3".
    plat::SetDlgItemText(this, kFilePropertiesCount, std::to_string(entry_->refCount));

    if (const char* definition = entry_->GetDefinition()) {
        plat::SetDlgItemText(this, kFilePropertiesDefined, definition);
    } else {
        // With no definition text, the multi-line edit and its label are both greyed.
        plat::EnableDlgItem(this, kFilePropertiesDefined, false);
        plat::EnableDlgItem(this, kFilePropertiesDefinedLabel, false);
    }
    return true;
}
