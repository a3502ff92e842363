#pragma once
// A menu item's or tool-bar button's state from its command-table entry.

#include "platform/ui/command_target.h"

// Enabled when the entry's query says so; checked while the entry's checked
// or activeMode word is set. When the shortcut table binds a key to the
// command, a menu item's text is cut at its first tab and, when the key has a
// name, a tab and the name are appended; without a key the text stays.
void UpdateCommandUI(plat::CmdUI& ui, int index);
