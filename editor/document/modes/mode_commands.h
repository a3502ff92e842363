#pragma once
// What the command catalogue binds to the mode commands: Object Select,
// Move, Rotate and Scale (33 to 36), Vertex, Edge and Face Move (37 to 39,
// the operation in the record's parameter), Eye Move (40), Eye Rotate (43),
// Zoom (44), Walkthru (45) and Move Camera (107). Each installs its mode
// with SetToolMode and refresh; the mode's enter check decides.

#include <cstdint>

struct EditorCommand;
struct ToolMode;

// The record a mode command installs; null for other indices.
ToolMode* ToolModeForCommand(int32_t command);

// The execute of every mode command. A key release (press 0) does nothing.
// Walkthru, refused by its query, first clears its own check flags.
void ModeCommandExecute(EditorCommand* command, int press, int count);

// Walkthru's query: the active view is a 3-D view.
int WalkThruCommandQuery(EditorCommand* command);
