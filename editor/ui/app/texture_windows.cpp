/*
 * Fills the document core's TextureUiHooks with functions that make the texture windows and
 * dialogs over the main frame. InstallTextureWindows keeps the frame and the command route in
 * file-level state, puts the texture browser on the project bar and sets each hook.
 * RemoveTextureWindows closes the bookmarks window, removes the browser, empties every hook and
 * clears that state. The bookmarks window is one modeless window, made on its first request and
 * reused after; the dialogs are modal and parented to the kept frame.
 */
#include "editor/ui/app/texture_windows.h"

#include <QPointer>

#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/dialogs/enter_name_dlg.h"
#include "editor/ui/dialogs/texture_bookmarks_wnd.h"
#include "editor/ui/dialogs/texture_setting_dlg.h"
#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/pages/preview_wnd.h"
#include "platform/ui/deferred_delete.h"
#include "platform/ui/popup_menu.h"

namespace {

// Parent of each window and dialog here; as a QPointer it reads null once the frame is destroyed.
QPointer<QWidget> gFrame;
// Handed to the popup menu so it can ask about its items' states; never deleted here.
plat::CommandTarget* gRoute = nullptr;
QPointer<CTextureBookmarksWnd> gBookmarks;

// Made only when no window exists; a window whose modeless creation fails is deleted and no set is
// attached. Every call points the window at the given set.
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
    // Unhooked from the level's textures now; the window itself may be the
    // one a key that closes the level is being delivered to.
    gBookmarks->SetTextureList(nullptr);
    plat::DeleteWindowLater(gBookmarks.data());
    // Cleared at once, so the other hooks see no window even before the deferred delete has run.
    gBookmarks = nullptr;
}

// The hooks answer with int, 1 or 0, not bool.
int IsBookmarksVisible() {
    return gBookmarks && gBookmarks->IsShown() ? 1 : 0;
}

void ShowBookmarks() {
    if (gBookmarks) gBookmarks->show();
}

void RedrawBookmarks() {
    // Without a window or its preview nothing is drawn; the image is rebuilt before it is
    // repainted.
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
    // Cancel leaves text as it was and gives 0; OK writes the edited name back and gives 1.
    if (dialog.DoModal() != plat::IDOK) return 0;
    text = dialog.GetName();
    return 1;
}

int TextureSetting(CMaterialEntry& record) {
    BrowserAnimationPause pause;
    CTextureSettingDlg dialog(gTextureSelection.hover, &record, gFrame);
    return dialog.DoModal() == plat::IDOK ? 1 : 0;
}

// The chosen command comes back to the caller, which runs it.
int TrackTextureMenu(int x, int y) {
    const int id = plat::TrackPopupMenu(MakeTextureContextMenu(), plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD,
                                        x, y, gRoute);
    // A menu closed without a choice gives 0 or less, returned as 0.
    return id > 0 ? id : 0;
}

}  // namespace

// A new menu on each call; its item ids are the texture commands the caller runs.
plat::MenuPtr MakeTextureContextMenu() {
    using plat::MenuItem;
    return plat::MenuModel::Create({
        MenuItem::Command("Apply", kCmdApplyTexture),
        MenuItem::Command("Settings", kCmdTextureSettings),
        MenuItem::Separator(),
        MenuItem::Command("Add Texture", kCmdAddTexture),
        MenuItem::Command("Remove Texture", kCmdRemoveTexture),
        MenuItem::Command("Rename Texture", kCmdRenameTexture),
        MenuItem::Command("Extract Texture", kCmdExtractTexture),
        MenuItem::Separator(),
        MenuItem::Command("Add To Bookmarks", kCmdAddToBookmarks),
        MenuItem::Command("Save WAD", kCmdSaveWad),
        MenuItem::Separator(),
        MenuItem::Command("Texture Bookmarks", kCmdTextureBookmarks),
        MenuItem::Command("Texture Manager...", kCmdTextureManager),
        MenuItem::Separator(),
        MenuItem::Command("1:1", kCmdBrowserActualSize),
        MenuItem::Command("64x64", kCmdBrowser64),
        MenuItem::Command("32x32", kCmdBrowser32),
        MenuItem::Command("Texture Name", kCmdBrowserTextureName),
        MenuItem::Command("Texture Name Only", kCmdBrowserTextureNameOnly),
    });
}

CTextureBookmarksWnd* GetTextureBookmarksWindow() {
    return gBookmarks;
}

void InstallTextureWindows(QWidget* frame, CProjectBar* bar, plat::CommandTarget* route) {
    gFrame = frame;
    gRoute = route;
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
    h.trackTextureMenu = &TrackTextureMenu;
}

void RemoveTextureWindows() {
    CloseBookmarks();
    RemoveTextureBrowser();
    // A default-made set empties every hook, so the document no longer reaches these windows.
    TextureUiHooks = TextureUiHookSet();
    gFrame = nullptr;
    gRoute = nullptr;
}
