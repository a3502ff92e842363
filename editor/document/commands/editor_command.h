#pragma once
// Editor commands and the command table. Every action that a menu item, a
// tool-bar button, a keyboard shortcut or another command can trigger is a
// statically allocated EditorCommand with a fixed index (0 to 130); callers
// reach an action only through the table slot of its index. Which records are
// bound depends on whether a level is loaded (command_sets.h).

#include <array>
#include <cstdint>

// Slots of the command table; index 131 ends a record array.
inline constexpr int kCommandCount = 131;
inline constexpr int kCommandEndIndex = 131;

struct EditorCommand;
using CommandExecute = void (*)(EditorCommand* command, int press, int count);
using CommandQuery = int (*)(EditorCommand* command);
using CommandInstall = void (*)(EditorCommand* command);

struct EditorCommand {
    int32_t index = 0;   // 0..130; kCommandEndIndex ends an array
    int32_t nameId = 0;  // string id of the display name
    // press: 1 for a menu, tool-bar or key press and each auto-repeat, 0 for
    // a key release; count: auto-repeats so far.
    CommandExecute execute = nullptr;
    int32_t enabled = 0;  // written by the query only
    int32_t checked = 0;
    // The argument of execute and query: a number, or a pointer that a
    // menu handler stores just before the call.
    intptr_t parameter = 0;
    int32_t reserved = 0;
    CommandInstall onInstall = nullptr;  // called each time the record is bound
    int32_t activeMode = 0;              // set while the tool mode this command chose is current
    CommandQuery query = nullptr;        // stores the answer in enabled and returns it
};

// Every slot points at a record; an unbound slot at NullCommand.
extern std::array<EditorCommand*, kCommandCount> CommandTable;

// The fixed records: the always-disabled null record (index 0) and records
// 1 to 3 that give the New, Open and Save tool-bar buttons their state.
// A slot holding a record with index 1, 2 or 3 is never re-bound.
extern EditorCommand NullCommand;
extern EditorCommand FileNewCommand;
extern EditorCommand FileOpenCommand;
extern EditorCommand FileSaveCommand;

// Shared bodies for records that do nothing or are always enabled.
void CommandDoNothing(EditorCommand* command, int press, int count);
void CommandInstallNothing(EditorCommand* command);
int CommandAlwaysEnabled(EditorCommand* command);
int CommandNeverEnabled(EditorCommand* command);

// Binds the records of one or two arrays (either may be null) to the slots
// of their indices, skipping indices outside 1..130 and never replacing the
// fixed records 1 to 3; with resetOthers every other slot first goes back to
// the null record. Then UpdateCommandTable.
void InstallCommands(int resetOthers, EditorCommand* firstSet, EditorCommand* secondSet);

// Runs every query, leaves a tool mode whose command became disabled and
// refreshes the tool bars. The level model's UpdateAllCommands reaches it
// once InstallCommandServices has run.
void UpdateCommandTable();

// Clears activeMode and checked in the records of slots first..last
// (clamped to 0..130).
void ClearCommandFlags(int first, int last);

// Executes the record in the slot with press and count, as a menu or
// tool-bar use does with (1, 0). Nothing for an index outside 0..130.
void ExecuteCommand(int index, int press = 1, int count = 0);

// The main frame's message 0x8077: executes slot wParam with press 1 and
// count 0 when its query allows it now, and returns 1 for 0 < wParam < 131;
// 0 (nothing done) for other values.
int RunCommandMessage(uintptr_t wParam);

// The record's state as menus show it: checked when activeMode or checked is
// set.
inline bool IsCommandChecked(const EditorCommand& command) {
    return command.activeMode != 0 || command.checked != 0;
}

// The level model's UpdateAllCommands (EditorServices) runs UpdateCommandTable.
void InstallCommandServices();

// Slots back to their state at program start (fixed records bound, null
// record everywhere else, flags of the fixed records cleared). For tests.
void ResetCommandTableForTests();
