#pragma once
// The keyboard shortcut table: which key code runs which command-table
// entry. Keys never go through the framework's accelerators for editor
// commands; the key filter (key_dispatch.h) looks them up here.

#include <array>
#include <cstdint>

#include "editor/document/commands/editor_command.h"

// Key code: Windows virtual key in bits 0-15 plus these modifier bits.
inline constexpr int32_t kKeyCtrl = 0x10000;
inline constexpr int32_t kKeyShift = 0x20000;
inline constexpr int32_t kKeyAlt = 0x40000;

// ShortcutEntry::flags.
inline constexpr int32_t kShortcutFixed = 1;    // never changed, dispatched, exported or stored
inline constexpr int32_t kShortcutRepeat = 2;   // executed again on every auto-repeat
inline constexpr int32_t kShortcutRelease = 4;  // executed once more on release
inline constexpr int32_t kShortcutPost = 8;     // posted to the main frame (0x8077) instead

struct ShortcutEntry {
    EditorCommand** slot = nullptr;  // the command-table slot of the command
    int32_t commandIndex = 0;        // identifies the entry in files and settings
    int32_t key = 0;                 // current key code, 0 = none
    int32_t appliedKey = 0;          // the Key page's undo point
    int32_t defaultKey = 0;
    int32_t flags = 0;
    int32_t argument = -1;  // stored into the command's parameter before execute; -1 none

    EditorCommand* Command() const { return slot ? *slot : nullptr; }
};

inline constexpr int kDefaultShortcutCount = 71;

// The table and the number of entries in use.
extern std::array<ShortcutEntry, kDefaultShortcutCount> gShortcutTable;
extern int gShortcutCount;

// Fills the table with the default entries (program start, before the
// settings are loaded).
void InitDefaultShortcuts();

// The first entry of the command, or null.
ShortcutEntry* FindShortcutByCommand(int commandIndex);

// Gives the entry of the command the key (key and appliedKey); 1 when it
// changed. Refused (0) when an entry before the command's entry holds the key
// (0 counts as a key here too), when the command has no entry, when the entry
// is fixed, or when it has the key already.
int SetShortcutKey(int32_t key, int commandIndex, ShortcutEntry* table, int count);
