/*
 * Puts every tool-mode record and the shared drag state back to their start values, for tests.
 */
#include "editor/document/modes/tool_modes.h"

#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"

void ResetToolModeRecordsForTests() {
    ResetNavModeRecords();
    ResetSelectModeRecord();
    ResetMoveModeRecord();
    ResetRotateModeRecord();
    ResetScaleModeRecord();
    ResetVertexEditModeRecord();
    ResetDragState();
}
