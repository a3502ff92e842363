#include "editor/document/commands/key_dispatch.h"

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/view_input.h"

KeyDispatchState gKeyState;
KeyFilterFunction gKeyFilter = nullptr;
KeyDispatchHookSet KeyDispatchHooks;

namespace {

bool IsHeld(int virtualKey) {
    return KeyDispatchHooks.isKeyDown && KeyDispatchHooks.isKeyDown(virtualKey);
}

bool IsModifierKey(int virtualKey) {
    return virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkMenu;
}

void ExecuteEntry(ShortcutEntry* entry, int32_t argument, int press, int count) {
    EditorCommand* command = entry->Command();
    if (!command || !command->enabled) return;
    if (argument != -1) command->parameter = argument;
    if (command->execute) command->execute(command, press, count);
}

// Nothing is held any more.
void DropHeld() {
    gKeyState.held = nullptr;
    gKeyState.heldArgument = -1;
    gKeyState.heldRepeat = 0;
}

// The held entry's release action (when it has one), then nothing is held.
void ReleaseHeld() {
    if (gKeyState.held && (gKeyState.held->flags & kShortcutRelease))
        ExecuteEntry(gKeyState.held, gKeyState.heldArgument, 0, gKeyState.heldRepeat);
    DropHeld();
}

// While a button is held in a view or walk-through runs, the current mode
// takes every key (unless a keyboard nudge drives the mode).
bool ModeTakesKeys(CZIVView* view) {
    return !gViewInput.nudgeActive && view && gCurrentMode.onKey && ViewInputWantsKeys(gViewInput);
}

// A drag holds objects (and its undo step) from the press to the release:
// a key that ran a command meanwhile could free them or switch the mode
// under it, so the keys of a held button are the mode's or nobody's. A
// keyboard nudge is no such drag: its own key ends it before the next
// command runs.
bool DragOwnsKeys() {
    return !gViewInput.nudgeActive && (gViewInput.leftDown || gViewInput.rightDown);
}

}  // namespace

int32_t KeyCodeWithModifiers(int virtualKey) {
    int32_t code = virtualKey & 0xFFFF;
    if (IsHeld(kVkControl)) code += kKeyCtrl;
    if (IsHeld(kVkShift)) code += kKeyShift;
    if (IsHeld(kVkMenu)) code += kKeyAlt;
    return code;
}

int KeyMessageFilter(CZIVView* view, unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (!view && KeyDispatchHooks.activeView) view = KeyDispatchHooks.activeView();
    const int virtualKey = static_cast<int>(wParam & 0xFFFF);
    if (message == kWmKeyDown || message == kWmSysKeyDown) {
        const bool autoRepeat = (lParam & kKeyRepeatBit) != 0;
        if (!autoRepeat) {
            gKeyState.keyCode = KeyCodeWithModifiers(virtualKey);
            gKeyState.keyDown = 1;
            gKeyState.repeatCount = 0;
        } else {
            ++gKeyState.repeatCount;
        }
        if (ModeTakesKeys(view)) {
            gCurrentMode.onKey(&gCurrentMode, view, gKeyState.keyCode, 0, autoRepeat ? 1 : 0);
            return 1;
        }
        if (DragOwnsKeys()) return 1;
        return DispatchShortcut(virtualKey, 0, lParam & kKeyRepeatBit);
    }
    if (message == kWmKeyUp || message == kWmSysKeyUp) {
        gKeyState.keyCode = KeyCodeWithModifiers(virtualKey);
        gKeyState.keyDown = 0;
        gKeyState.repeatCount = 0;
        const bool modeTakes = ModeTakesKeys(view);
        if (modeTakes || DragOwnsKeys()) {
            // The shortcuts never see this release: a command held for its
            // repeats or its release lets go here, unrun, so that its release
            // does not come at some later key, long after the drag.
            DropHeld();
            if (modeTakes) gCurrentMode.onKey(&gCurrentMode, view, gKeyState.keyCode, 1, 0);
            return 1;
        }
        return DispatchShortcut(virtualKey, 1, 0);
    }
    return 0;
}

int DispatchShortcut(int virtualKey, int, intptr_t) {
    // Release path: a key went up, or a modifier went down.
    if (IsModifierKey(virtualKey) || gKeyState.keyDown == 0) {
        ReleaseHeld();
        return 0;
    }
    // Auto-repeat: the held entry again, but only while its own key is the
    // one repeating: an unbound key pressed over it repeats for itself.
    if (gKeyState.repeatCount != 0) {
        ShortcutEntry* held = gKeyState.held;
        if (!held || held->key != gKeyState.keyCode) return 0;
        ++gKeyState.heldRepeat;
        if (!(held->flags & kShortcutRepeat)) return 0;
        ExecuteEntry(held, gKeyState.heldArgument, 1, gKeyState.heldRepeat);
        return 1;
    }
    // First press.
    ShortcutEntry* entry = nullptr;
    for (int i = 0; i < gShortcutCount; ++i) {
        if (gShortcutTable[i].key == gKeyState.keyCode) {
            entry = &gShortcutTable[i];
            break;
        }
    }
    if (!entry || (entry->flags & kShortcutFixed)) return 0;
    // A key still held (another key was pressed over it) ends first.
    if (gKeyState.held) ReleaseHeld();
    gKeyState.heldRepeat = 0;
    if (entry->flags & kShortcutPost) {
        // Runs after the key message is finished; modal dialogs open there.
        FramePostMessage(kMsgRunCommand, static_cast<uintptr_t>(entry->commandIndex), 0);
        return 1;
    }
    ExecuteEntry(entry, entry->argument, 1, 0);
    if (entry->flags & (kShortcutRepeat | kShortcutRelease)) {
        gKeyState.held = entry;
        gKeyState.heldArgument = entry->argument;
    }
    // A bound key is consumed even when its command is disabled.
    return 1;
}

void InstallKeyHook() {
    gKeyFilter = &KeyMessageFilter;
    gKeyState.keyCode = 0;
    gKeyState.keyDown = 0;
    gKeyState.repeatCount = 0;
}

void RemoveKeyHook() {
    gKeyFilter = nullptr;
    gKeyState.keyCode = 0;
    gKeyState.keyDown = 0;
    gKeyState.repeatCount = 0;
}

void ResetKeyDispatchForTests() {
    gKeyState = KeyDispatchState();
    gKeyFilter = nullptr;
}
