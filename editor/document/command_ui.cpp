/*
 * Refreshes a command's menu item or button from its table entry and, for menu items, adds the
 * name of its shortcut key.
 */
#include "editor/document/command_ui.h"

#include <string>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/key_names.h"
#include "editor/document/commands/shortcut_table.h"

void UpdateCommandUI(plat::CmdUI& ui, int index) {
    if (index < 0 || index >= kCommandCount) return;
    EditorCommand* record = CommandTable[size_t(index)];
    ui.Enable(record->query && record->query(record) != 0);
    ui.SetCheck(IsCommandChecked(*record) ? 1 : 0);
    const ShortcutEntry* entry = FindShortcutByCommand(index);
    if (!entry || entry->key == 0 || !ui.IsMenuItem()) return;
    std::string text = ui.Text();
    const size_t tab = text.find('\t');
    // Cutting at the first tab drops the key name from an earlier update, so repeated updates
    // never stack names.
    if (tab != std::string::npos) text.resize(tab);
    std::string name;
    if (GetKeyName(name, entry->key)) text += '\t' + name;
    ui.SetText(text);
}
