#pragma once
// The menus of the main window: menu 120 while no level is open, and menu
// 121, the document templates' menu, while one is.

#include "platform/ui/menu_model.h"

plat::MenuPtr MakeFrameMenu();
plat::MenuPtr MakeDocumentMenu();

// The recent-file items of every popup of the menu are made anew from the
// names (the menu texts of the slots, empty for an empty slot): one item per
// name, or one disabled "Recent File" when there is none. Returns whether the
// menu held a place for them.
bool FillRecentFileItems(plat::MenuModel& popup, const std::vector<std::string>& names);
