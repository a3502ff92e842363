#pragma once
// The views' context menu (the "ViewMenu" popup of the editor's context
// menus): edit commands, the Add popups, Properties and the renderer's
// properties. It opens at the mouse with a right click in any mode that has
// one; the chosen command is posted to the main frame as WM_COMMAND, which
// routes it to the document's handlers.

#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"

// Command ids of the menu.
inline constexpr unsigned kIdCut = 57635;
inline constexpr unsigned kIdCopy = 57634;
inline constexpr unsigned kIdPaste = 57637;
inline constexpr unsigned kIdDelete = 32811;
inline constexpr unsigned kIdDuplicate = 32812;
inline constexpr unsigned kIdCubeSmall = 32872;
inline constexpr unsigned kIdCubeMedium = 32873;
inline constexpr unsigned kIdCubeLarge = 32874;
inline constexpr unsigned kIdHollowCubeSmall = 32937;
inline constexpr unsigned kIdHollowCubeMedium = 32938;
inline constexpr unsigned kIdHollowCubeLarge = 32939;
inline constexpr unsigned kIdAddLight = 32833;
inline constexpr unsigned kIdAddPosition = 32835;
inline constexpr unsigned kIdAddPath = 32875;
inline constexpr unsigned kIdEmptyAddMenu = 32942;  // the "empty" item of an Add popup not filled yet
inline constexpr unsigned kIdObjectProperties = 32806;
inline constexpr unsigned kIdRendererProperties = 32909;

// What the frame gives the menu while it is open; unset members leave every
// item enabled and the Add popups as they are.
struct ViewMenuHookSet {
    // The frame's command routing (the document's update handlers).
    plat::CommandTarget* (*route)() = nullptr;
    // The frame's menu hooks: popups filled as they open (the Add popups),
    // the highlighted item, chosen ids translated.
    const plat::MenuHooks* (*menuHooks)() = nullptr;
    // The texture browser's animation pauses (1) while the menu is open and
    // goes on (0) afterwards.
    void (*pauseBrowser)(int pause) = nullptr;
};

extern ViewMenuHookSet ViewMenuHooks;

// The popup, one for all views, built on first use; its items may be
// changed (the Add popups are attached after a level is loaded).
const plat::MenuPtr& ViewContextMenu();

// Opens the menu at the screen point for the right button; the chosen
// command (translated by the frame's hooks) is posted to the frame. The
// renderer-properties item is enabled as given. Returns the command id
// posted, 0 when none was chosen.
unsigned TrackViewContextMenu(int screenX, int screenY, bool rendererHasProperties);
