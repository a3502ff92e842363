/*
 * Implements the shared enable rules on top of the level's global state: gLevelState's current
 * object, current group, root and multiple-selection flag, and gSelection's properties object and
 * members. Each query stores its answer through SetCommandEnabled, so the record's enabled field
 * and the returned value agree.
 */
#include "editor/document/commands/command_rules.h"

#include "editor/document/commands/editor_command.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/snapping.h"
#include "level/objects/object_types.h"
#include "level/services/edit_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

// Index into the command table, as ExecuteCommand takes it.
constexpr int kObjectMoveCommand = 34;

bool MultipleSelectionActive() {
    // A set flag with no members does not count as a multiple selection.
    return gLevelState.multipleSelection && !gSelection.members.empty();
}

}  // namespace

CZIVDoc* CommandDocument() {
    return ZivDocument();
}

int SetCommandEnabled(EditorCommand* command, bool enabled) {
    command->enabled = enabled ? 1 : 0;
    return command->enabled;
}

int QueryDocument(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument != nullptr);
}

CLevelObj* CommandTarget(const EditorCommand* command) {
    return command->parameter == kTargetPropertiesObject ? gSelection.propertiesObject
                                                         : gLevelState.currentObject;
}

bool ActsOnMultipleSelection(const EditorCommand* command) {
    return !CommandTarget(command) && command->parameter != kTargetPropertiesObject &&
           MultipleSelectionActive();
}

int QueryTargetRule(EditorCommand* command) {
    if (!theDocument) return SetCommandEnabled(command, false);
    if (const CLevelObj* target = CommandTarget(command))
        return SetCommandEnabled(command, target != gLevelState.root && target != gLevelState.currentGroup &&
                                              target->type != OBJ_ROOT);
    return SetCommandEnabled(command, ActsOnMultipleSelection(command));
}

bool MoveRuleAllows(int kind) {
    if (!theDocument) return false;
    if (CLevelObj* current = gLevelState.currentObject)
        if (!current->CanEdit(kind)) return false;
    // Kinds 1-3 are the parameters of Object Move, Rotate and Scale; e.g. kind 4 (Vertex Move's
    // parameter) fails during a multiple selection.
    if (gLevelState.multipleSelection && (kind < 1 || kind > 3)) return false;
    return true;
}

bool VertexRuleAllows(int kind) {
    CLevelObj* current = gLevelState.currentObject;
    // Only the low 16 bits name the edit kind; e.g. 0x10005 tests kind 5, and 0x10000 tests 0 and
    // fails.
    const int edit = kind & 0xFFFF;
    return theDocument && current && edit != 0 && current->CanEdit(edit);
}

CVec3 SnappedCursor3D() {
    CVec3 point;
    GetActiveViewCursor3D(point);
    ActiveViewCursorToWorld(point);
    // The point is converted to world space before snapping, so the grid applies to world
    // coordinates.
    SnapPosition(point, CVec3());
    return point;
}

void RunAutoMoveMode() {
    if (gSettings.general.autoMoveMode) ExecuteCommand(kObjectMoveCommand);
}
