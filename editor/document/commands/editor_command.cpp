/*
 * Keeps the command table, a constant-initialised array of 131 record pointers in which slots 1 to
 * 3 hold the New, Open and Save records and every other slot starts on the null record.
 * InstallCommands binds slots from record arrays that end at index 131, and then
 * UpdateCommandTable runs every query so that enabled flags, the tool mode and the tool bars match
 * the new records. ExecuteCommand and RunCommandMessage reach a record only through its slot.
 * Every unbound slot shares NullCommand, so its flags are cleared on each install.
 */
#include "editor/document/commands/editor_command.h"

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/string_ids.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

namespace {

// enabled is 1 only when theDocument, its treeState and the level root are all non-null, and the
// same value is returned.
int QuerySaveEnabled(EditorCommand* command) {
    // Save needs a level: a document with its tree and a level root.
    command->enabled = (theDocument && theDocument->treeState && gLevelState.root) ? 1 : 0;
    return command->enabled;
}

// Tests the record's own index, not the slot it sits in.
bool IsFixedRecord(const EditorCommand* command) {
    return command->index >= 1 && command->index <= 3;
}

}  // namespace

void CommandDoNothing(EditorCommand*, int, int) {}

void CommandInstallNothing(EditorCommand*) {}

int CommandAlwaysEnabled(EditorCommand* command) {
    command->enabled = 1;
    return 1;
}

int CommandNeverEnabled(EditorCommand* command) {
    command->enabled = 0;
    return 0;
}

// The initialisers follow EditorCommand's field order (index, nameId, execute, enabled, checked,
// parameter, reserved, onInstall, activeMode, query). None of the four records runs anything, and
// they differ only in their queries.
EditorCommand NullCommand{0, kStrBlank, &CommandDoNothing,      0, 0,
                          0, 0,         &CommandInstallNothing, 0, &CommandNeverEnabled};
EditorCommand FileNewCommand{1, kStrFileNewPrompt,    &CommandDoNothing, 0, 0, 0, 0, &CommandInstallNothing,
                             0, &CommandAlwaysEnabled};
EditorCommand FileOpenCommand{2, kStrFileOpenPrompt,   &CommandDoNothing, 0, 0, 0, 0, &CommandInstallNothing,
                              0, &CommandAlwaysEnabled};
EditorCommand FileSaveCommand{3, kStrFileSavePrompt, &CommandDoNothing, 0, 0, 0, 0, &CommandInstallNothing,
                              0, &QuerySaveEnabled};

namespace {

// Fills every slot with NullCommand before the fixed records go in, so no slot is ever null and
// callers dereference slots without a check.
constexpr std::array<EditorCommand*, kCommandCount> InitialTable() {
    std::array<EditorCommand*, kCommandCount> table{};
    for (EditorCommand*& slot : table) slot = &NullCommand;
    table[1] = &FileNewCommand;
    table[2] = &FileOpenCommand;
    table[3] = &FileSaveCommand;
    return table;
}

void BindSet(EditorCommand* set) {
    if (!set) return;
    // Stops at the first record whose index is 131 or more, so the array needs such a terminator.
    // Because later records overwrite earlier ones, a duplicate index in secondSet wins over
    // firstSet, yet each record's onInstall has still run.
    for (EditorCommand* record = set; record->index < kCommandEndIndex; ++record) {
        const int index = record->index;
        if (index < 1 || index > 130) continue;
        // The slot's current occupant decides: if it is one of the fixed records, the incoming
        // record is skipped and its onInstall is not called.
        if (IsFixedRecord(CommandTable[index])) continue;
        CommandTable[index] = record;
        if (record->onInstall) record->onInstall(record);
    }
}

}  // namespace

// Bound before any code runs: constant-initialised.
constinit std::array<EditorCommand*, kCommandCount> CommandTable = InitialTable();

void InstallCommands(int resetOthers, EditorCommand* firstSet, EditorCommand* secondSet) {
    // NullCommand's query always answers 0, so an activeMode left set on it would make every
    // update leave the tool mode.
    NullCommand.enabled = 0;
    NullCommand.checked = 0;
    NullCommand.activeMode = 0;
    // Without resetOthers, any slot that neither set names keeps its previous record.
    if (resetOthers) {
        for (EditorCommand*& slot : CommandTable)
            if (!IsFixedRecord(slot)) slot = &NullCommand;
    }
    BindSet(firstSet);
    BindSet(secondSet);
    UpdateCommandTable();
}

void UpdateCommandTable() {
    bool leaveMode = false;
    // Every query runs, even after leaveMode is known, because each query writes its own record's
    // enabled field. A null query counts as disabled. The mode is left at most once per update.
    for (EditorCommand* record : CommandTable) {
        const int enabled = record->query ? record->query(record) : 0;
        if (record->activeMode && !enabled) leaveMode = true;
    }
    if (leaveMode) SetToolMode(nullptr, 0);
    FrameUpdateToolbarButtons();
}

// When first is greater than last, nothing is cleared. Unbound slots all point at NullCommand, so
// they share one cleared record.
void ClearCommandFlags(int first, int last) {
    if (first < 0) first = 0;
    if (last > kCommandCount - 1) last = kCommandCount - 1;
    for (int i = first; i <= last; ++i) {
        CommandTable[i]->activeMode = 0;
        CommandTable[i]->checked = 0;
    }
}

void ExecuteCommand(int index, int press, int count) {
    if (index < 0 || index >= kCommandCount) return;
    EditorCommand* record = CommandTable[index];
    if (record->execute) record->execute(record, press, count);
}

int RunCommandMessage(uintptr_t wParam) {
    // Index 0 is rejected here although ExecuteCommand accepts it. Any value from 1 to 130 returns
    // 1, even when the query refuses.
    if (wParam == 0 || wParam >= static_cast<uintptr_t>(kCommandCount)) return 0;
    // Posted by a key press; by the time it arrives the level may have
    // changed (or closed), so the command is asked again.
    EditorCommand* record = CommandTable[wParam];
    if (record->query && record->query(record)) ExecuteCommand(static_cast<int>(wParam), 1, 0);
    return 1;
}

void InstallCommandServices() {
    EditorServices.UpdateAllCommands = &UpdateCommandTable;
}

// Only the four fixed records get their flags cleared; records bound from other arrays keep
// theirs.
void ResetCommandTableForTests() {
    CommandTable = InitialTable();
    for (EditorCommand* record : {&NullCommand, &FileNewCommand, &FileOpenCommand, &FileSaveCommand}) {
        record->enabled = 0;
        record->checked = 0;
        record->activeMode = 0;
        record->parameter = 0;
    }
}
