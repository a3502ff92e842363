#pragma once
// The Map Properties dialog (dialog 133): the level-wide values on three
// pages, Main (shown only), Fog and Sun. The pages store changes as the user
// makes them; closing by the close box or Escape applies what is still
// typed, Enter outside a page closes without that. Nothing is undoable.
#include <array>
#include <memory>

#include "platform/ui/dialog_base.h"

class CPageTabCtrl;
class CMapPropsPage;

class CMapPropertiesDlg : public plat::DialogBase {
public:
    static constexpr int kDialogId = 133;
    static constexpr int kTabId = 1001;
    static constexpr int kPageCount = 3;
    enum PageIndex { kMain = 0, kFog, kSun };

    explicit CMapPropertiesDlg(QWidget* parent = nullptr);
    // The tab control goes first (it hands the pages back), then the pages.
    ~CMapPropertiesDlg() override;

    CMapPropsPage* Page(int index) const;
    CPageTabCtrl* Tabs() const { return tabs_; }

    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnNotify(int id, int code, const plat::NotifyInfo& info) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPageTabCtrl* tabs_ = nullptr;
    std::array<std::unique_ptr<CMapPropsPage>, kPageCount> pages_;
};

// The Map Properties command: runs the dialog over the parent while a
// document is open; its result does not matter.
void ShowMapProperties(QWidget* parent = nullptr);
