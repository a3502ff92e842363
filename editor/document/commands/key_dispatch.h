#pragma once
// The key filter: views and the project bar's trees hand it every key message
// before the framework translates it. While a mouse button is held in a view
// (or walk-through runs) keys go to the current tool mode; a held button's
// key that the mode has no handler for is consumed and runs nothing, so no
// command frees or switches what a drag holds. Otherwise a key
// bound in the shortcut table runs its command: on press, again on each
// auto-repeat (repeat flag), once more on release (release flag), or posted
// to the main frame (post flag). A consumed key reaches nothing else.

#include <cstdint>

#include "editor/document/commands/shortcut_table.h"

class CZIVView;

// Key message numbers.
inline constexpr unsigned kWmKeyDown = 0x100;
inline constexpr unsigned kWmKeyUp = 0x101;
inline constexpr unsigned kWmSysKeyDown = 0x104;
inline constexpr unsigned kWmSysKeyUp = 0x105;
// lParam bit of an auto-repeat (the key was already down).
inline constexpr intptr_t kKeyRepeatBit = 0x40000000;

inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt

using KeyFilterFunction = int (*)(CZIVView* view, unsigned message, uintptr_t wParam, intptr_t lParam);

// Dispatcher state.
struct KeyDispatchState {
    int32_t keyCode = 0;            // key code of the last key message, with its modifiers
    int32_t keyDown = 0;            // 1 from a press to the next release
    int32_t repeatCount = 0;        // auto-repeats of the current press
    ShortcutEntry* held = nullptr;  // last entry run with the repeat or release flag
    int32_t heldArgument = -1;
    int32_t heldRepeat = 0;
};

extern KeyDispatchState gKeyState;
// KeyMessageFilter while the document's key hook is installed, else null.
extern KeyFilterFunction gKeyFilter;

// What the filter needs of the rest of the editor. Unset pointers answer
// null and "not held".
struct KeyDispatchHookSet {
    CZIVView* (*activeView)() = nullptr;
    // Non-zero while the virtual key is held down.
    int (*isKeyDown)(int virtualKey) = nullptr;
};

extern KeyDispatchHookSet KeyDispatchHooks;

// Returns 1 when the message is consumed. A null view means the active view.
int KeyMessageFilter(CZIVView* view, unsigned message, uintptr_t wParam, intptr_t lParam);

// Runs the shortcut of the current key; 1 when consumed. Press or release is
// decided by the key-down flag.
int DispatchShortcut(int virtualKey, int release, intptr_t repeat);

// The document's key hook: set or clear gKeyFilter and reset the current
// key code, the key-down flag and the repeat count.
void InstallKeyHook();
void RemoveKeyHook();

// The key code of a virtual key with the modifiers held now.
int32_t KeyCodeWithModifiers(int virtualKey);

// State and filter back to their start values. For tests.
void ResetKeyDispatchForTests();
