#pragma once
// The Key page (dialog 188): the shortcut table edited in place, so menus
// and the key dispatch see a change at once. A command gets the key
// captured in the shortcut edit (refused, with a message, when another
// command has it), loses its key, or all go back to their defaults; the
// entries' appliedKey is the page's undo point, moved by Apply. The table is
// loaded from and saved to ".key" files.

#include <cstdint>
#include <string>

#include "editor/ui/preferences/prefs_page.h"

class CShortcutEdit;
struct ShortcutEntry;

class CKeyPage : public CPrefsPage {
public:
    static constexpr int kDialogId = 188;
    static constexpr int kCommandList = 1044;
    static constexpr int kAssign = 1045;
    static constexpr int kCaptureEdit = 1046;
    static constexpr int kDelete = 1047;
    static constexpr int kCurrentShortcut = 1052;
    static constexpr int kNewShortcutLabel = 1183;
    static constexpr int kSaveShortcuts = 1282;
    static constexpr int kLoadShortcuts = 1356;

    CKeyPage();

    void Undo() override;
    void LoadDefaults() override;
    void Apply() override;
    void CancelIfModified() override;
    void Activate(int shown) override;

    bool IsModified() const { return modified_; }
    int SelectedEntry() const { return selected_; }
    int32_t PendingKey() const { return pendingKey_; }
    CShortcutEdit* CaptureEdit() const { return capture_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    ShortcutEntry* Entry(int index) const;
    // The list filled from the table, which becomes the undo point.
    void Refill();
    void SetDisplayState(int selection, int fixed);
    void SelectLine(int line);
    void ShowEntry(int index);
    // The capture edit's key: Assign and Delete follow it.
    void UpdateButtons(int32_t key);
    void EvaluateDefaultAndUndo(bool defaultButton, bool undoButton);
    void AssignKey();
    void DeleteKey();
    void LoadShortcuts();

    CShortcutEdit* capture_ = nullptr;
    int selected_ = -1;
    int32_t shownKey_ = 0;
    int32_t pendingKey_ = 0;
    bool modified_ = false;
    // Remembered display state, so controls change only when it does.
    int selectionState_ = -2;
    int fixedState_ = -1;
};

plat::DialogTemplate KeyPageTemplate();

// The line of a shortcut entry in the command list: the command's display
// name, then "#<argument>" when the entry has an argument other than 0
// and -1.
std::string ShortcutListLine(const ShortcutEntry& entry);
