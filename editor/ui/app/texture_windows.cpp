#include "editor/ui/app/texture_windows.h"

#include <QPointer>

#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/dialogs/enter_name_dlg.h"
#include "editor/ui/dialogs/texture_bookmarks_wnd.h"
#include "editor/ui/dialogs/texture_setting_dlg.h"
#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/pages/preview_wnd.h"

namespace {

QPointer<QWidget> gFrame;
QPointer<CTextureBookmarksWnd> gBookmarks;

void CreateBookmarks(CBrowserTextureSet* set) {
    if (!gBookmarks) {
        auto* window = new CTextureBookmarksWnd(gFrame);
        if (!window->CreateModeless(gFrame)) {
            delete window;
            return;
        }
        gBookmarks = window;
    }
    gBookmarks->SetTextureList(set);
}

void CloseBookmarks() {
    if (!gBookmarks) return;
    gBookmarks->SetTextureList(nullptr);
    delete gBookmarks.data();
    gBookmarks = nullptr;
}

int IsBookmarksVisible() {
    return gBookmarks && gBookmarks->IsShown() ? 1 : 0;
}

void ShowBookmarks() {
    if (gBookmarks) gBookmarks->show();
}

void RedrawBookmarks() {
    if (!gBookmarks || !gBookmarks->Preview()) return;
    gBookmarks->Preview()->UpdateDib(true);
    gBookmarks->Preview()->RedrawImage();
}

void RunWadManager() {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    CWadManagerDlg dialog(*doc, gFrame);
    dialog.DoModal();
}

int EnterName(std::string& text) {
    CEnterNameDlg dialog(gFrame);
    dialog.SetName(text.c_str());
    if (dialog.DoModal() != plat::IDOK) return 0;
    text = dialog.GetName();
    return 1;
}

int TextureSetting(CMaterialEntry& record) {
    BrowserAnimationPause pause;
    CTextureSettingDlg dialog(gTextureSelection.hover, &record, gFrame);
    return dialog.DoModal() == plat::IDOK ? 1 : 0;
}

}  // namespace

CTextureBookmarksWnd* GetTextureBookmarksWindow() {
    return gBookmarks;
}

void InstallTextureWindows(QWidget* frame, CProjectBar* bar) {
    gFrame = frame;
    InstallTextureBrowser(bar);
    TextureUiHookSet& h = TextureUiHooks;
    h.createBookmarksWindow = &CreateBookmarks;
    h.closeBookmarksWindow = &CloseBookmarks;
    h.isBookmarksWindowVisible = &IsBookmarksVisible;
    h.showBookmarksWindow = &ShowBookmarks;
    h.redrawBookmarksWindow = &RedrawBookmarks;
    h.runWadManager = &RunWadManager;
    h.enterName = &EnterName;
    h.textureSettingDialog = &TextureSetting;
}

void RemoveTextureWindows() {
    CloseBookmarks();
    RemoveTextureBrowser();
    TextureUiHooks = TextureUiHookSet();
    gFrame = nullptr;
}
