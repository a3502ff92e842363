/*
 * Hosts the three Map Properties pages in a tab control. The constructor builds the pages.
 * OnInitDialog subclasses the tab control and hands it each page with its title and dialog id, and
 * OnNotify forwards the tab's selection changes to it. Enter outside a page ends the dialog with
 * IDOK, while Escape and the close box apply every page first. ShowMapProperties brackets one
 * modal run with MapPropertiesEdit::Begin and End.
 */
#include "editor/ui/dialogs/map_properties_dlg.h"

#include <QKeyEvent>

#include "editor/document/properties/map_property_edit.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/dialogs/map_fog_page.h"
#include "editor/ui/dialogs/map_main_page.h"
#include "editor/ui/dialogs/map_sun_page.h"
#include "level/services/level_document.h"

namespace {

// A tab's title and the dialog id of the page it shows, indexed like PageIndex.
struct PageEntry {
    const char* title;
    int dialogId;
};

// The tab titles are padded with blanks, as the tabs showed them.
constexpr PageEntry kPageEntries[CMapPropertiesDlg::kPageCount] = {
    {"Main    ", CMapMainPage::kDialogId},
    {"Fog     ", CMapFogPage::kDialogId},
    {"Sun     ", CMapSunPage::kDialogId},
};

}  // namespace

plat::DialogTemplate CMapPropertiesDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kDialogId;
    t.caption = "Map Properties";
    t.cx = 226;
    t.cy = 116;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.controls = {
        {kTabControlClass, kTabId, "Tab1", 4, 4, 218, 108, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    };
    return t;
}

CMapPropertiesDlg::CMapPropertiesDlg(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {
    // The page templates use the spin, float spin and RGB edit classes, so these are registered
    // before any page is built.
    RegisterCustomControls(kSpinEditClassBit | kFloatSpinEditClassBit | kRgbEditClassBit);
    pages_[kMain] = std::make_unique<CMapMainPage>();
    pages_[kFog] = std::make_unique<CMapFogPage>();
    pages_[kSun] = std::make_unique<CMapSunPage>();
}

CMapPropertiesDlg::~CMapPropertiesDlg() {
    delete tabs_;
    tabs_ = nullptr;
    for (auto& page : pages_) page.reset();
}

CMapPropsPage* CMapPropertiesDlg::Page(int index) const {
    return index >= 0 && index < kPageCount ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

bool CMapPropertiesDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    tabs_ = SubclassDlgItem<CPageTabCtrl>(this, kTabId);
    if (!tabs_) return true;
    for (int i = 0; i < kPageCount; ++i) {
        CMapPropsPage* page = pages_[static_cast<size_t>(i)].get();
        tabs_->AddPage(kPageEntries[i].title, page, kPageEntries[i].dialogId, true);
        // FilterKeys covers only the children the page holds at this point, so it runs after
        // AddPage.
        page->FilterKeys();
    }
    return true;
}

// Enter outside a page: closed as it stands.
void CMapPropertiesDlg::OnOK() {
    EndDialog(plat::IDOK);
}

// The close box and Escape outside a page: what is still typed is applied.
void CMapPropertiesDlg::OnCancel() {
    // Apply runs for all three pages, not only the one on show.
    for (auto& page : pages_) page->Apply();
    EndDialog(plat::IDCANCEL);
}

void CMapPropertiesDlg::keyPressEvent(QKeyEvent* event) {
    // There is no OK button for QDialog to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OnOK();
        return;
    }
    plat::DialogBase::keyPressEvent(event);
}

bool CMapPropertiesDlg::OnNotify(int id, int code, const plat::NotifyInfo& info) {
    // Only the tab control's notifications are handled here; any other id goes to the base.
    if (id != kTabId || !tabs_) return plat::DialogBase::OnNotify(id, code, info);
    if (code == plat::TCN_SELCHANGING) {
        tabs_->OnSelChanging();
        return true;
    }
    if (code == plat::TCN_SELCHANGE) {
        tabs_->OnSelChange();
        return true;
    }
    // Other tab codes are reported as not handled.
    return false;
}

void ShowMapProperties(QWidget* parent) {
    // Without an open document nothing is shown and neither Begin nor End runs.
    if (!theDocument) return;
    // Whatever the dialog changes is one undo step.
    MapPropertiesEdit::Begin();
    {
        // The inner scope destroys the dialog and its pages before End is called.
        CMapPropertiesDlg dialog(parent);
        dialog.DoModal();
    }
    MapPropertiesEdit::End();
}
