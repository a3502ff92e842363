/*
 * Builds the Insert popup and connects the dynamic Add popups to the editor's menus.
 * InstallAddMenuWiring creates the Add menus and registers three hooks: after a level load the Add
 * popups are attached again to the template menus, the view context menu and Insert; the
 * Add-object code can open Insert at the cursor; the view context menu gets the Add hook set.
 * WithAddMenuHooks wraps a hook set so that Add popups are filled as they open, highlighted items
 * are recorded and chosen ids are translated before the wrapped hooks see them.
 * RemoveAddMenuWiring undoes the registrations.
 */
#include "editor/ui/app/add_menu_wiring.h"

#include <QCursor>

#include "editor/document/add_objects.h"
#include "editor/document/app_hooks.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/resources/add_menus.h"
#include "editor/ui/views/view_context_menu.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"

namespace {

using plat::MenuItem;
using plat::MenuModel;
using plat::MenuPtr;

MenuPtr BuildInsertMenu() {
    MenuPtr cubes = MenuModel::Create({MenuItem::Command("Small", kIdCubeSmall),
                                       MenuItem::Command("Medium", kIdCubeMedium),
                                       MenuItem::Command("Large", kIdCubeLarge)});
    MenuPtr hollow = MenuModel::Create({MenuItem::Command("Small", kIdHollowCubeSmall),
                                        MenuItem::Command("Medium", kIdHollowCubeMedium),
                                        MenuItem::Command("Large", kIdHollowCubeLarge)});
    MenuPtr insert = MenuModel::Create({
        MenuItem::Popup("Add Cube", cubes),
        MenuItem::Popup("Add Hollow Cube", hollow),
        MenuItem::Command("Add Light", kIdAddLight),
        MenuItem::Command("Add Position", kIdAddPosition),
        MenuItem::Command("Add Path", kIdAddPath),
    });
    // The kAddMenuCount dynamic Add popups follow the five fixed items in index order, each titled
    // by AddMenuText.
    for (int i = 0; i < kAddMenuCount; ++i) insert->Append(MenuItem::Popup(AddMenuText(i), GetAddMenu(i)));
    return insert;
}

// Built once from empty hooks, so it holds only the Add part. Insert tracking and the view menu
// copy it and swap in their own initPopup, which fills the popup and returns false; the copied
// select and translate hooks stay as they are.
const plat::MenuHooks gAddHooks = WithAddMenuHooks({});

// The chosen command, translated, goes to the frame as the view context
// menu's does: posted. (A returned id could not tell the first Add item,
// whose id is 0, from a dismissal.)
class PostToFrame : public plat::CommandTarget {
public:
    // A command-update query, one with a non-null ui, is declined. A chosen id is posted to the
    // frame as WM_COMMAND and reported as handled.
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
        if (ui) return false;
        FramePostMessage(plat::WM_COMMAND, id, 0);
        return true;
    }
};

bool TrackInsertMenu() {
    const QPoint at = QCursor::pos();
    plat::MenuHooks hooks = gAddHooks;
    hooks.initPopup = [](const MenuPtr& popup) {
        BuildAddMenu(popup);
        return false;
    };
    PostToFrame frame;
    // When the pause hook is set, it is called with 1 before tracking and with 0 after, so the
    // pause covers exactly the time the popup is open. The function returns true in every case.
    if (ViewMenuHooks.pauseBrowser) ViewMenuHooks.pauseBrowser(1);
    // The popup opens one pixel below the cursor position read at entry, with right-button
    // tracking, and sends commands to the local PostToFrame.
    plat::TrackPopupMenu(InsertMenu(), plat::TPM_RIGHTBUTTON, at.x(), at.y() + 1, &frame, hooks);
    if (ViewMenuHooks.pauseBrowser) ViewMenuHooks.pauseBrowser(0);
    return true;
}

const plat::MenuHooks* ViewMenuAddHooks() {
    // The hook set is built on the first call and kept for the rest of the run. The view context
    // menu reaches it through the function pointer that InstallAddMenuWiring registers.
    static plat::MenuHooks hooks = [] {
        plat::MenuHooks h = gAddHooks;
        h.initPopup = [](const MenuPtr& popup) {
            BuildAddMenu(popup);
            return false;
        };
        return h;
    }();
    return &hooks;
}

}  // namespace

const MenuPtr& InsertMenu() {
    // Built on first use and shared afterwards. Insert tracking and AttachAppAddMenus hand out
    // this same model, so popups attached to it after a level load are present whenever it is
    // tracked.
    static const MenuPtr menu = BuildInsertMenu();
    return menu;
}

// Each wrapper runs the Add step around the wrapped hook. initPopup asks the old hook first,
// taking true if there is none, but returns false for a popup that BuildAddMenu fills. menuSelect
// records the item and then forwards it. translateCommand maps the id first, so the old hook only
// ever sees the translated id.
plat::MenuHooks WithAddMenuHooks(plat::MenuHooks hooks) {
    auto init = hooks.initPopup;
    hooks.initPopup = [init](const MenuPtr& popup) {
        const bool rule = init ? init(popup) : true;
        // A filled popup's items carry their index, which no command target
        // knows: they stay enabled.
        if (BuildAddMenu(popup)) return false;
        return rule;
    };
    auto select = hooks.menuSelect;
    hooks.menuSelect = [select](const MenuPtr& menu, int index, unsigned id) {
        SelectAddMenuItem(menu.get(), id);
        if (select) select(menu, index, id);
    };
    auto translate = hooks.translateCommand;
    hooks.translateCommand = [translate](unsigned id) {
        id = TranslateAddMenuCommand(id);
        return translate ? translate(id) : id;
    };
    return hooks;
}

void AttachAppAddMenus() {
    std::vector<MenuPtr> menus;
    // Template menus for kinds 1, 4, 2 and 8 are taken in that order, and a kind with no menu is
    // skipped. The context menu and Insert are each wrapped in a one-item menu, so AttachAddMenus
    // receives every entry as a menu holding popups.
    for (int kind : {1, 4, 2, 8})
        if (MenuPtr menu = GetTemplateMenu(kind)) menus.push_back(menu);
    menus.push_back(MenuModel::Create({MenuItem::Popup("ViewMenu", ViewContextMenu())}));
    menus.push_back(MenuModel::Create({MenuItem::Popup("Insert", InsertMenu())}));
    AttachAddMenus(menus);
}

void InstallAddMenuWiring() {
    CreateAddMenus();
    LevelLoadedHooks.refreshAddMenus = &AttachAppAddMenus;
    AddObjectHooks.trackInsertMenu = &TrackInsertMenu;
    // A view-menu hook that is already set is left in place and not overwritten.
    if (!ViewMenuHooks.menuHooks) ViewMenuHooks.menuHooks = &ViewMenuAddHooks;
}

void RemoveAddMenuWiring() {
    LevelLoadedHooks.refreshAddMenus = nullptr;
    AddObjectHooks.trackInsertMenu = nullptr;
    // The hook is cleared only while it still points at this file's hook set, so a hook set by
    // other code survives removal.
    if (ViewMenuHooks.menuHooks == &ViewMenuAddHooks) ViewMenuHooks.menuHooks = nullptr;
}
