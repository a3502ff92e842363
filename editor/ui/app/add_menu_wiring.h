#pragma once
// The Add popups in the editor's windows: the document menus' Object menu
// and the view context menu get the dynamic popups after every level load,
// the frame's menu hooks fill them as they open and turn a chosen item back
// into its popup's command, and the Insert popup opens at the mouse.

#include "platform/ui/menu_model.h"

// The Insert popup: the Add items of the context menus.
const plat::MenuPtr& InsertMenu();

// The frame's menu hooks with the Add popups' part added: a popup that
// opens is filled, the highlighted item remembered, the chosen index
// turned into the popup's base command.
plat::MenuHooks WithAddMenuHooks(plat::MenuHooks hooks);

// The dynamic popups put into the menus of every document template, the view
// context menu and the Insert popup.
void AttachAppAddMenus();

void InstallAddMenuWiring();
void RemoveAddMenuWiring();
