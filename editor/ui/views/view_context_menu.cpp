/*
 * The views' context popup is built once and opened at a screen point. TrackViewContextMenu takes
 * the routing and menu hooks from ViewMenuHooks, which the frame fills. It pauses the browser
 * around the tracking, then translates the chosen id and posts it to the frame.
 */
#include "editor/ui/views/view_context_menu.h"

#include "editor/document/frame_hooks.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"

// Every member starts null until the frame sets it.
ViewMenuHookSet ViewMenuHooks;

namespace {

using plat::MenuItem;
using plat::MenuModel;
using plat::MenuPtr;

// An Add popup that shows "empty" until the frame fills it.
MenuItem AddPopup(const char* text) {
    // Each Add popup gets a model of its own with a single "empty" item.
    return MenuItem::Popup(text, MenuModel::Create({MenuItem::Command("empty", kIdEmptyAddMenu)}));
}

MenuPtr BuildMenu() {
    MenuPtr cubes = MenuModel::Create({MenuItem::Command("Small", kIdCubeSmall),
                                       MenuItem::Command("Medium", kIdCubeMedium),
                                       MenuItem::Command("Large", kIdCubeLarge)});
    MenuPtr hollow = MenuModel::Create({MenuItem::Command("Small", kIdHollowCubeSmall),
                                        MenuItem::Command("Medium", kIdHollowCubeMedium),
                                        MenuItem::Command("Large", kIdHollowCubeLarge)});
    return MenuModel::Create({
        MenuItem::Command("Cu&t", kIdCut),
        MenuItem::Command("&Copy", kIdCopy),
        MenuItem::Command("&Paste", kIdPaste),
        MenuItem::Command("&Delete", kIdDelete),
        MenuItem::Command("D&uplicate", kIdDuplicate),
        MenuItem::Separator(),
        MenuItem::Popup("Add Cube", cubes),
        MenuItem::Popup("Add Hollow Cube", hollow),
        MenuItem::Command("Add Light", kIdAddLight),
        MenuItem::Command("Add Position", kIdAddPosition),
        MenuItem::Command("Add Path", kIdAddPath),
        AddPopup("Add Primitive"),
        AddPopup("Add Prefab"),
        AddPopup("Add Sound"),
        AddPopup("Add Map entity"),
        AddPopup("Add Model"),
        AddPopup("Add Terrain"),
        AddPopup("Add Sprite"),
        MenuItem::Separator(),
        MenuItem::Command("P&roperties", kIdObjectProperties),
        MenuItem::Command("BYX Properties", kIdRendererProperties),
    });
}

}  // namespace

const plat::MenuPtr& ViewContextMenu() {
    // A function-local static is built on the first call only; every later call returns the same
    // model, so changes made to it persist.
    static const MenuPtr menu = BuildMenu();
    return menu;
}

unsigned TrackViewContextMenu(int screenX, int screenY, bool rendererHasProperties) {
    const MenuPtr& menu = ViewContextMenu();
    // Set on every call because one menu is shared by all views.
    menu->EnableCommand(kIdRendererProperties, rendererHasProperties);
    plat::CommandTarget* route = ViewMenuHooks.route ? ViewMenuHooks.route() : nullptr;
    plat::MenuHooks hooks;
    if (ViewMenuHooks.menuHooks) {
        // A local copy, so the default initPopup set below does not change the frame's hooks.
        if (const plat::MenuHooks* frame = ViewMenuHooks.menuHooks()) hooks = *frame;
    }
    if (!route && !hooks.initPopup) {
        // Without the frame's handlers nobody tells the items' states: they
        // stay as they are.
        hooks.initPopup = [](const MenuPtr&) { return false; };
    }
    // Pause 1 before the tracking and 0 after it; each call is made only when the hook is set.
    if (ViewMenuHooks.pauseBrowser) ViewMenuHooks.pauseBrowser(1);
    const int chosen = plat::TrackPopupMenu(menu, plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, screenX,
                                            screenY, route, hooks);
    if (ViewMenuHooks.pauseBrowser) ViewMenuHooks.pauseBrowser(0);
    // With TPM_RETURNCMD the chosen id is returned; 0 or less means nothing was chosen and nothing
    // is posted.
    if (chosen <= 0) return 0;
    unsigned id = unsigned(chosen);
    // The translated id is the one posted and returned.
    if (hooks.translateCommand) id = hooks.translateCommand(id);
    FramePostMessage(plat::WM_COMMAND, id, 0);
    return id;
}
