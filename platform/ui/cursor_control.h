#pragma once
// The mouse cursor as the views drive it: hiding and showing it by a
// display count, placing it, capturing the mouse for a window. On the
// offscreen platform there is no pointer: the position is kept here, so
// code that places the cursor and reads it back works the same, and the
// capture is only recorded. Qt-free.

class QWidget;

namespace plat {

// The display count of the system: each call adds or takes one; the cursor
// is shown while the count is 0 or more. Returns the new count.
int ShowCursor(bool show);
bool IsCursorHidden();

// The cursor position in screen coordinates.
void SetCursorPos(int x, int y);
void GetCursorPos(int* x, int* y);

// True when SetCursorPos really moves the pointer, so that the window system
// reports the pointer at its new place (X11). Offscreen there is no pointer,
// and Wayland does not let programs move it: code that relies on a move must
// do without it there.
bool CanWarpCursor();
// Tests: SetCursorPos counts as moving the pointer on any platform (the test
// then plays the window system and reports the pointer where it was put).
void SimulateCursorWarp(bool on);

// Gives the mouse to the window until ReleaseCapture (or until the window
// is gone); returns the window that had it before (or null).
QWidget* SetCapture(QWidget* window);
void ReleaseCapture();
QWidget* GetCapture();
// A modal box or dialog is opening: whoever holds the mouse (a view in a
// drag, a control's own grab) lets it go, as the system's cancel-mode did;
// a grab kept would take every click meant for the box's buttons.
void CancelMouseCapture();

// The hourglass while a long job runs (see wait_cursor.h); nests.
void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();

// Back to a shown cursor, no capture and no hourglass (test fixtures).
void ResetCursorState();

}  // namespace plat
