/*
 * Edits the shortcut table gShortcutTable in place. Each entry's key is the current shortcut,
 * defaultKey its default, and appliedKey the undo point. Line i of the command list is table entry
 * i, and selected_ indexes both. Keys captured by the shortcut edit arrive through UpdateButtons
 * as pendingKey_, and Assign copies that key into the selected entry unless another entry already
 * holds it. After any change, EvaluateDefaultAndUndo scans the whole table to enable the owner's
 * Default and Undo buttons and to set modified_.
 */
#include "editor/ui/preferences/key_page.h"

#include <string>

#include "editor/document/commands/key_names.h"
#include "editor/document/commands/shortcut_files.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/ui/preferences/shortcut_edit.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/message_box.h"

namespace {

// An entry with no command gives an empty name, and so an empty list line.
std::string CommandName(const ShortcutEntry& entry) {
    const EditorCommand* command = entry.Command();
    return command ? LoadResString(command->nameId) : "";
}

}  // namespace

std::string ShortcutListLine(const ShortcutEntry& entry) {
    std::string line = CommandName(entry);
    // Both 0 and -1 count as no argument. For example, argument 3 gives "Name#3".
    if (entry.argument != 0 && entry.argument != -1) line += "#" + std::to_string(entry.argument);
    return line;
}

plat::DialogTemplate KeyPageTemplate() {
    using namespace plat;
    DialogTemplate t = PrefsPageTemplate(CKeyPage::kDialogId, 270, 188);
    const uint32_t text = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.controls = {
        {kStaticClass, -1, "Command List", 7, 4, 150, 8, text, 0},
        {kListBoxClass, CKeyPage::kCommandList, "", 7, 14, 150, 168,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {kStaticClass, -1, "Current Shortcut:", 165, 14, 100, 8, text, 0},
        {kEditClass, CKeyPage::kCurrentShortcut, "", 165, 24, 100, 13,
         WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 0},
        {kStaticClass, CKeyPage::kNewShortcutLabel, "New Shortcut:", 165, 44, 100, 8, text, 0},
        {kEditClass, CKeyPage::kCaptureEdit, "", 165, 54, 100, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {kButtonClass, CKeyPage::kAssign, "Assign", 165, 72, 48, 14, button, 0},
        {kButtonClass, CKeyPage::kDelete, "Delete", 217, 72, 48, 14, button, 0},
        {kButtonClass, CKeyPage::kLoadShortcuts, "Load Shortcuts", 165, 148, 100, 14, button, 0},
        {kButtonClass, CKeyPage::kSaveShortcuts, "Save Shortcuts", 165, 166, 100, 14, button, 0},
    };
    return t;
}

CKeyPage::CKeyPage() : CPrefsPage(KeyPageTemplate()) {}

// Any index outside the table, such as -1 when nothing is selected, gives null. The callers use
// this as their only selection check.
ShortcutEntry* CKeyPage::Entry(int index) const {
    return index >= 0 && index < gShortcutCount ? &gShortcutTable[static_cast<size_t>(index)] : nullptr;
}

bool CKeyPage::OnInitDialog() {
    capture_ = SubclassDlgItem<CShortcutEdit>(this, kCaptureEdit);
    // Every key the edit captures is passed to UpdateButtons. That stores it as pendingKey_ and
    // re-evaluates Assign.
    if (capture_) capture_->onCapture = [this](int32_t key) { UpdateButtons(key); };
    Refill();
    return true;
}

void CKeyPage::Refill() {
    QWidget* list = GetDlgItem(kCommandList);
    // The list tells nothing while it is filled by program.
    selected_ = -1;
    plat::ListBox_ResetContent(list);
    for (int i = 0; i < gShortcutCount; ++i) {
        ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        plat::ListBox_AddString(list, ShortcutListLine(entry));
        // Copying key to appliedKey makes the table as it stands the undo point, so Undo starts
        // out with nothing to revert.
        entry.appliedKey = entry.key;
    }
    shownKey_ = pendingKey_ = 0;
    plat::ListBox_SetCurSel(list, -1);
    selected_ = -1;
    modified_ = false;
    plat::SetDlgItemText(this, kCurrentShortcut, "");
    if (capture_) capture_->SetKey(0);
    plat::EnableDlgItem(this, kDelete, false);
    plat::EnableDlgItem(this, kAssign, false);
    SetDisplayState(-1, 1);
    EvaluateDefaultAndUndo(true, true);
}

// selection is -1 for no entry, 0 for an entry without a key and 1 for one with a key. A fixed
// value of 1 disables the capture edit and its label. The members start at -2 and -1, so the first
// call always sets the controls.
void CKeyPage::SetDisplayState(int selection, int fixed) {
    if (selection != selectionState_) {
        selectionState_ = selection;
        if (selection <= 0) {
            plat::SetDlgItemText(this, kCurrentShortcut, selection == 0 ? "< undefined >" : "");
            if (capture_) capture_->SetKey(0);
            plat::EnableDlgItem(this, kAssign, false);
        }
    }
    if (fixed != fixedState_) {
        fixedState_ = fixed;
        plat::EnableDlgItem(this, kCaptureEdit, fixed == 0);
        plat::EnableDlgItem(this, kNewShortcutLabel, fixed == 0);
    }
}

// Each button flag is only a choice of what to enable; the scan always runs. modified_ follows the
// table only when undoButton is true, because Undo clears it itself.
void CKeyPage::EvaluateDefaultAndUndo(bool defaultButton, bool undoButton) {
    bool differsFromDefault = false;
    bool differsFromApplied = false;
    for (int i = 0; i < gShortcutCount; ++i) {
        const ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        differsFromDefault = differsFromDefault || entry.key != entry.defaultKey;
        differsFromApplied = differsFromApplied || entry.key != entry.appliedKey;
    }
    if (defaultButton) EnableOwnerButton(kPrefsDefaultButton, differsFromDefault);
    if (undoButton) {
        EnableOwnerButton(kPrefsUndoButton, differsFromApplied);
        modified_ = differsFromApplied;
    }
}

// An invalid line, for example -1 after the selection is cleared, drops the selection and disables
// both Assign and Delete through UpdateButtons(0).
void CKeyPage::SelectLine(int line) {
    if (!Entry(line)) {
        selected_ = -1;
        SetDisplayState(-1, 1);
        UpdateButtons(0);
        return;
    }
    selected_ = line;
    ShowEntry(line);
    plat::EnableDlgItem(this, kAssign, false);
}

void CKeyPage::ShowEntry(int index) {
    const ShortcutEntry* entry = Entry(index);
    if (!entry) return;
    // Both keys start equal to the entry's key. Assign then stays off until a different key is
    // captured.
    shownKey_ = pendingKey_ = entry->key;
    // A fixed entry keeps its key: the capture edit is disabled and UpdateButtons keeps Delete
    // off.
    const int fixed = (entry->flags & kShortcutFixed) ? 1 : 0;
    if (entry->key) {
        SetDisplayState(1, fixed);
        plat::SetDlgItemText(this, kCurrentShortcut, ShortcutText(entry->key));
    } else {
        SetDisplayState(0, fixed);
    }
    if (capture_) capture_->SetKey(entry->key);
    UpdateButtons(entry->key);
}

void CKeyPage::UpdateButtons(int32_t key) {
    pendingKey_ = key;
    // Capturing the key that is already shown leaves Assign off. For example, if the entry shows a
    // key and that same key is pressed again, the button does not enable.
    plat::EnableDlgItem(this, kAssign, key != 0 && key != shownKey_);
    const ShortcutEntry* entry = Entry(selected_);
    plat::EnableDlgItem(this, kDelete, entry && entry->key != 0 && !(entry->flags & kShortcutFixed));
}

void CKeyPage::AssignKey() {
    ShortcutEntry* entry = Entry(selected_);
    if (pendingKey_ == 0 || !entry) return;
    // The first other entry using pendingKey_ is named in the message, and the table stays
    // unchanged. Only the first "%s" is replaced; a text without one is shown as it is.
    for (int i = 0; i < gShortcutCount; ++i) {
        const ShortcutEntry& other = gShortcutTable[static_cast<size_t>(i)];
        if (i == selected_ || other.key != pendingKey_) continue;
        std::string text = LoadResString(kStrShortcutAlreadyUsed);
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, CommandName(other));
        plat::ShowMessageBox(this, plat::FromAnsi(text), plat::FromAnsi(LoadResString(kStrAppTitle)),
                             plat::MB_OK);
        return;
    }
    entry->key = pendingKey_;
    // ShowEntry makes the new key the shown one, which turns Assign off again.
    ShowEntry(selected_);
    EvaluateDefaultAndUndo(true, true);
}

void CKeyPage::DeleteKey() {
    ShortcutEntry* entry = Entry(selected_);
    if (!entry || (entry->flags & kShortcutFixed)) return;
    // Key 0 means no shortcut, so ShowEntry then shows "< undefined >".
    entry->key = 0;
    ShowEntry(selected_);
    EvaluateDefaultAndUndo(true, true);
}

// The imported keys become the undo point. Undo afterwards returns to them, not to the keys held
// before the load.
void CKeyPage::LoadShortcuts() {
    ImportShortcuts();
    for (int i = 0; i < gShortcutCount; ++i) {
        ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        entry.appliedKey = entry.key;
    }
    if (Entry(selected_)) ShowEntry(selected_);
    EvaluateDefaultAndUndo(true, true);
}

bool CKeyPage::OnCommand(int id, int code) {
    // A selection change goes to SelectLine. Other notifications and unknown buttons fall through
    // to CPrefsPage.
    if (id == kCommandList && code == plat::LBN_SELCHANGE) {
        SelectLine(plat::ListBox_GetCurSel(GetDlgItem(kCommandList)));
        return true;
    }
    if (code != plat::BN_CLICKED) return CPrefsPage::OnCommand(id, code);
    switch (id) {
        case kAssign:
            AssignKey();
            return true;
        case kDelete:
            DeleteKey();
            return true;
        case kLoadShortcuts:
            LoadShortcuts();
            return true;
        case kSaveShortcuts:
            ExportShortcuts();
            return true;
        default:
            return CPrefsPage::OnCommand(id, code);
    }
}

void CKeyPage::Activate(int shown) {
    if (!shown) return;
    // Default and Undo are switched off first and then re-evaluated from the table. Apply is
    // always on for this page.
    EnableOwnerButton(kPrefsDefaultButton, false);
    EnableOwnerButton(kPrefsUndoButton, false);
    EnableOwnerButton(kPrefsApplyButton, true);
    EvaluateDefaultAndUndo(true, true);
}

void CKeyPage::Undo() {
    if (!modified_) return;
    for (int i = 0; i < gShortcutCount; ++i) {
        ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        entry.key = entry.appliedKey;
    }
    if (Entry(selected_)) ShowEntry(selected_);
    modified_ = false;
    EnableOwnerButton(kPrefsUndoButton, false);
    // Undo was disabled directly above, so only Default is re-evaluated here.
    EvaluateDefaultAndUndo(true, false);
}

void CKeyPage::LoadDefaults() {
    // appliedKey is left alone, so Undo can still go back from the defaults to the applied keys.
    for (int i = 0; i < gShortcutCount; ++i) {
        ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        entry.key = entry.defaultKey;
    }
    if (Entry(selected_)) ShowEntry(selected_);
    // Every key now equals its default, so Default turns off without a scan.
    EnableOwnerButton(kPrefsDefaultButton, false);
    EvaluateDefaultAndUndo(false, true);
}

void CKeyPage::Apply() {
    for (int i = 0; i < gShortcutCount; ++i) {
        ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
        // Only the undo point moves; the keys themselves were already live in the table.
        entry.appliedKey = entry.key;
    }
    modified_ = false;
    EnableOwnerButton(kPrefsUndoButton, false);
}

void CKeyPage::CancelIfModified() {
    // Unapplied edits are reverted through Undo. After an Apply, nothing is left to revert.
    if (modified_) Undo();
}
