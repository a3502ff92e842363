#pragma once
// The Preferences dialog (dialog 122): the Main, Advanced, Colors, Key and
// Editors pages in a page tab control, with Default, Undo and Apply working
// on the page shown and OK and Cancel on every page. It opens on the page
// last shown (kept for the run). The pages write the live settings
// themselves; the settings file is written only at exit.
//
// OK applies the Editors page too, so a program chosen there is not lost by
// closing the dialog with OK; Cancel leaves the page's unapplied changes out.

#include <array>
#include <memory>

#include "editor/ui/preferences/prefs_page.h"
#include "platform/ui/dialog_base.h"

class CPageTabCtrl;
class CMainPage;
class CAdvancedPage;
class CColorsPage;
class CKeyPage;
class CEditorsPage;

class CPreferencesDlg : public plat::DialogBase {
public:
    static constexpr int kDialogId = 122;
    static constexpr int kTabId = 1001;
    static constexpr int kDefaultButton = kPrefsDefaultButton;
    static constexpr int kApplyButton = kPrefsApplyButton;
    static constexpr int kUndoButton = kPrefsUndoButton;
    static constexpr int kPageCount = 5;
    enum PageIndex { kMain = 0, kAdvanced, kColors, kKey, kEditors };

    explicit CPreferencesDlg(QWidget* parent = nullptr);
    // The tab control goes first (it hands the pages back), then the pages.
    ~CPreferencesDlg() override;

    CPrefsPage* Page(int index) const;
    CMainPage& MainPage() const;
    CAdvancedPage& AdvancedPage() const;
    CColorsPage& ColorsPage() const;
    CKeyPage& KeyPage() const;
    CEditorsPage& EditorsPage() const;
    CPageTabCtrl* Tabs() const { return tabs_; }
    // The index of the page shown, -1 before the dialog was built.
    int CurrentPageIndex() const;

    void EnableButton(int id, bool enable);
    // The dialog's OK and Cancel, also for the pages' Enter and Escape.
    void PressOk();
    void PressCancel();

    // The page shown when the dialog last closed (0 at start).
    static int LastPageIndex();
    static void SetLastPageIndex(int index);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(int id, int code, const plat::NotifyInfo& info) override;

private:
    CPrefsPage* CurrentPage() const;

    CPageTabCtrl* tabs_ = nullptr;
    std::array<std::unique_ptr<CPrefsPage>, kPageCount> pages_;
};

// The template of dialog 122.
plat::DialogTemplate PreferencesTemplate();

// The Preferences command: the dialog run modally over the parent; its end
// code (IDOK or IDCANCEL).
int ShowPreferences(QWidget* parent = nullptr);
