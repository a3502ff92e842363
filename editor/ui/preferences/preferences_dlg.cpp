/*
 * Builds and runs the Preferences dialog. PreferencesTemplate lays out the tab control and the OK,
 * Cancel, Default, Undo and Apply buttons. The constructor creates the five pages, and
 * OnInitDialog gives each page its owner, adds them to the tab control under their padded titles
 * and shows the remembered page. Tab notifications deactivate the page being left and activate the
 * one arriving, recording its index in gLastPrefsPage. Default, Undo and Apply are routed to the
 * page shown, while OnOK and OnCancel go through PressOk and PressCancel, which end the modal run.
 */
#include "editor/ui/preferences/preferences_dlg.h"

#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/preferences/advanced_page.h"
#include "editor/ui/preferences/colors_page.h"
#include "editor/ui/preferences/editors_page.h"
#include "editor/ui/preferences/key_page.h"
#include "editor/ui/preferences/main_page.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Updated on every tab change, not only when the dialog closes, and read by OnInitDialog.
int gLastPrefsPage = 0;

struct PageEntry {
    const char* title;
    int dialogId;
};

// Each title eight characters, padded with blanks, as the tabs showed them.
constexpr PageEntry kPageEntries[CPreferencesDlg::kPageCount] = {
    {"Main    ", CMainPage::kDialogId},   {"Advanced", CAdvancedPage::kDialogId},
    {"Colors  ", CColorsPage::kDialogId}, {"Key     ", CKeyPage::kDialogId},
    {"Editors ", CEditorsPage::kDialogId},
};

// The pages OK and Cancel go through, in order; OK also applies the Editors
// page.
constexpr int kUndonePages = 4;

}  // namespace

plat::DialogTemplate PreferencesTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CPreferencesDlg::kDialogId;
    t.caption = "Preferences";
    t.cx = 290;
    t.cy = 246;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.controls = {
        {kTabControlClass, CPreferencesDlg::kTabId, "Tab1", 7, 7, 276, 212, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        {kButtonClass, IDOK, "OK", 7, 225, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {kButtonClass, IDCANCEL, "Cancel", 63, 225, 50, 14, button, 0},
        {kButtonClass, CPreferencesDlg::kDefaultButton, "Default", 121, 225, 50, 14, button, 0},
        {kButtonClass, CPreferencesDlg::kUndoButton, "Undo", 177, 225, 50, 14, button, 0},
        {kButtonClass, CPreferencesDlg::kApplyButton, "Apply", 233, 225, 50, 14, button, 0},
    };
    return t;
}

// The pages are created here but get their owner only in OnInitDialog, so their calls through
// owner do nothing before then.
CPreferencesDlg::CPreferencesDlg(QWidget* parent) : plat::DialogBase(PreferencesTemplate(), parent) {
    // The Main page's duplicate offset fields are spin edits.
    RegisterCustomControls(kSpinEditClassBit);
    pages_[kMain] = std::make_unique<CMainPage>();
    pages_[kAdvanced] = std::make_unique<CAdvancedPage>();
    pages_[kColors] = std::make_unique<CColorsPage>();
    pages_[kKey] = std::make_unique<CKeyPage>();
    pages_[kEditors] = std::make_unique<CEditorsPage>();
}

CPreferencesDlg::~CPreferencesDlg() {
    delete tabs_;
    tabs_ = nullptr;
    for (auto& page : pages_) page.reset();
}

CPrefsPage* CPreferencesDlg::Page(int index) const {
    // An index out of range gives null, and so does the -1 that CurrentPageIndex returns before
    // the tabs exist.
    return index >= 0 && index < kPageCount ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

CMainPage& CPreferencesDlg::MainPage() const {
    // The static_cast relies on the constructor having put each page type at its index.
    return static_cast<CMainPage&>(*pages_[kMain]);
}
CAdvancedPage& CPreferencesDlg::AdvancedPage() const {
    return static_cast<CAdvancedPage&>(*pages_[kAdvanced]);
}
CColorsPage& CPreferencesDlg::ColorsPage() const {
    return static_cast<CColorsPage&>(*pages_[kColors]);
}
CKeyPage& CPreferencesDlg::KeyPage() const {
    return static_cast<CKeyPage&>(*pages_[kKey]);
}
CEditorsPage& CPreferencesDlg::EditorsPage() const {
    return static_cast<CEditorsPage&>(*pages_[kEditors]);
}

int CPreferencesDlg::CurrentPageIndex() const {
    return tabs_ ? tabs_->CurSel() : -1;
}

CPrefsPage* CPreferencesDlg::CurrentPage() const {
    return Page(CurrentPageIndex());
}

void CPreferencesDlg::EnableButton(int id, bool enable) {
    plat::EnableDlgItem(this, id, enable);
}

int CPreferencesDlg::LastPageIndex() {
    return gLastPrefsPage;
}

void CPreferencesDlg::SetLastPageIndex(int index) {
    gLastPrefsPage = index;
}

bool CPreferencesDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    // owner is set on every page before any page is added or activated.
    for (auto& page : pages_) page->owner = this;
    tabs_ = SubclassDlgItem<CPageTabCtrl>(this, kTabId);
    // Without the tab control no page is added or shown, yet the dialog still opens.
    if (!tabs_) return true;
    for (int i = 0; i < kPageCount; ++i)
        tabs_->AddPage(kPageEntries[i].title, pages_[static_cast<size_t>(i)].get(), kPageEntries[i].dialogId,
                       true);
    // A remembered index outside 0..4 falls back to the Main page.
    const int shown = gLastPrefsPage >= 0 && gLastPrefsPage < kPageCount ? gLastPrefsPage : 0;
    tabs_->SetCurPage(shown);
    // The first page is activated directly so that it sets the dialog's buttons; the tab
    // notifications handle later switches.
    pages_[static_cast<size_t>(shown)]->Activate(1);
    return true;
}

void CPreferencesDlg::PressOk() {
    for (int i = 0; i < kPageCount; ++i) pages_[static_cast<size_t>(i)]->OkApply();
    EndDialog(plat::IDOK);
}

void CPreferencesDlg::PressCancel() {
    // Cancel undoes Main, Advanced, Colors and Key in that order; the Editors page gets no Undo
    // call.
    for (int i = 0; i < kUndonePages; ++i) pages_[static_cast<size_t>(i)]->Undo();
    EndDialog(plat::IDCANCEL);
}

void CPreferencesDlg::OnOK() {
    PressOk();
}

void CPreferencesDlg::OnCancel() {
    PressCancel();
}

bool CPreferencesDlg::OnCommand(int id, int code) {
    // Only clicks on Default, Undo and Apply are taken here. They do nothing when no page is
    // shown, and every other command goes to the base dialog.
    if (code == plat::BN_CLICKED) {
        CPrefsPage* page = CurrentPage();
        switch (id) {
            case kDefaultButton:
                if (page) page->LoadDefaults();
                return true;
            case kUndoButton:
                if (page) page->Undo();
                return true;
            case kApplyButton:
                if (page) page->Apply();
                return true;
            default:
                break;
        }
    }
    return plat::DialogBase::OnCommand(id, code);
}

bool CPreferencesDlg::OnNotify(int id, int code, const plat::NotifyInfo& info) {
    if (id != kTabId || !tabs_) return plat::DialogBase::OnNotify(id, code, info);
    if (code == plat::TCN_SELCHANGING) {
        // The page being left is deactivated before the tab control changes pages.
        if (CPrefsPage* page = CurrentPage()) page->Activate(0);
        tabs_->OnSelChanging();
        return true;
    }
    if (code == plat::TCN_SELCHANGE) {
        tabs_->OnSelChange();
        const int index = tabs_->CurSel();
        // The index is remembered before the arriving page is activated.
        if (index >= 0 && index < kPageCount) gLastPrefsPage = index;
        if (CPrefsPage* page = CurrentPage()) page->Activate(1);
        return true;
    }
    // Other notifications from the tab control are reported as not handled.
    return false;
}

int ShowPreferences(QWidget* parent) {
    CPreferencesDlg dialog(parent);
    return dialog.DoModal();
}
