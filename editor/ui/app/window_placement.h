#pragma once
// The main window's placement as the settings keep it: the 44-byte record of
// its show state and its normal (restored) rectangle, taken from and applied
// to a top-level widget.
#include <cstdint>

#include "editor/document/settings/settings_sections.h"

class QWidget;

// Show states of the record.
enum : uint32_t {
    kShowHide = 0,
    kShowNormal = 1,
    kShowMinimized = 2,
    kShowMaximized = 3,
    kShowMinimize = 6,
    kShowMinNoActive = 7,
    kShowRestore = 9,
};
// The window goes back to maximised when restored from minimised.
inline constexpr uint32_t kPlacementRestoreToMaximized = 2;

// Fills the record (length 44) from the window; false for a null window.
bool GetWindowPlacement(const QWidget* window, WindowPlacementRecord& placement);
// Moves the window to the record's normal rectangle (an empty one leaves the
// place alone) and, when the window is shown, gives it the record's show
// state. False for a record whose length is not 44.
bool SetWindowPlacement(QWidget* window, const WindowPlacementRecord& placement);
// Shows the window in the show state (maximised, minimised, normal ...).
void ShowWindowAs(QWidget* window, uint32_t showCommand);
