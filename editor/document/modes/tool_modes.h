#pragma once
// The editor's mouse-tool modes, as the command table and the views see
// them: one record per mode, which the mode commands install with
// SetToolMode (tool_mode.h), and what the views offer the modes beside
// CZIVView's own operations.
//
//   object modes: Select (33) and Move (34) (select_mode.cpp, move_mode.cpp),
//     Rotate (35) and Scale (36) (rotate_mode.cpp, scale_mode.cpp), Vertex,
//     Edge and Face Move (37 to 39, one shared record, handle_mode.cpp);
//   view modes: Move Eye (40), Rotate Eye (43), Zoom (44), Move Camera (107)
//     and Walk-Thru (45) (nav_modes.cpp).
//
// Every drag changes the level through the document's begin, step and end
// edit phases and leaves one undo step.

#include <cstdint>

class CZIVView;
struct ToolMode;

// Command-table indices of the modes.
inline constexpr int32_t kCommandSelect = 33;
inline constexpr int32_t kCommandMove = 34;
inline constexpr int32_t kCommandRotate = 35;
inline constexpr int32_t kCommandScale = 36;
inline constexpr int32_t kCommandVertexMove = 37;
inline constexpr int32_t kCommandEdgeMove = 38;
inline constexpr int32_t kCommandFaceMove = 39;
inline constexpr int32_t kCommandMoveEye = 40;
inline constexpr int32_t kCommandRotateEye = 43;
inline constexpr int32_t kCommandZoom = 44;
inline constexpr int32_t kCommandWalkThru = 45;
inline constexpr int32_t kCommandMoveCamera = 107;

// The records, initialised before the program starts.
extern ToolMode gSelectMode;
extern ToolMode gMoveMode;
extern ToolMode gRotateMode;
extern ToolMode gScaleMode;
// Shared by Vertex, Edge and Face Move: its command, name and operation
// (param: 4 vertex, 5 edge, 6 face) are written by the command that
// installs it.
extern ToolMode gVertexEditMode;
extern ToolMode gMoveEyeMode;
extern ToolMode gRotateEyeMode;
extern ToolMode gZoomMode;
extern ToolMode gMoveCameraMode;
extern ToolMode gWalkThruMode;

// What the mode commands do (the command table's executes call these):
// the shared record takes the command index, its name (at most 31
// characters) and the operation, then SetToolMode with refresh.
void InstallVertexEditMode(int32_t command, const char* name, int operation);
// The Walk-Thru record takes command 45 and "Walk-Thru", then SetToolMode
// with refresh; its enter check decides.
void InstallWalkThruMode();

// A view that goes: a walk-through in it ends first.
void ForgetViewInToolModes(CZIVView* view);

// --- The views' services that are no view operation.
// The active view remembers the mode (not Walk-Thru and Move Camera).
void AttachToolModeToView(ToolMode* mode);
// Every view forgets its remembered mode (after a level was loaded).
void DetachToolModesFromViews();
// The camera marker's handles in the 2-D views (Move Camera).
void ShowCameraHandles();
void HideCameraHandles();

// Tests: every record and the drag state back to their start values.
void ResetToolModeRecordsForTests();
