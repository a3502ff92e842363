#pragma once
// The "Object Mode" submenus of the document menus: their type-name items
// are appended once a level is loaded.

#include "platform/ui/menu_model.h"

// Command id of the first type item (Group); type index i has 32975 + i.
inline constexpr unsigned kCmdObjectModeBase = 32975;
inline constexpr unsigned kCmdObjectModeLast = 32994;

// In every top-level popup of the menu: a submenu item "Object Mode"
// (compared without case) whose submenu holds exactly two items gets one item
// per level-object type name (Mesh excepted, which still uses up its id).
// The two-item test fills each submenu once. Returns the items added.
int FillObjectModeMenu(plat::MenuModel& menu);

// FillObjectModeMenu on the shared menu of each document template (kinds 1,
// 2, 4, 8).
void BuildObjectModeMenu();
