// The mode commands: each installs the tool mode it names (the records
// belong to the modes, which hand them over through CommandServices), and
// the "Restrict XYZ" commands of the cycling tool-bar button.

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/string_table.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_view.h"
#include "level/editing/snapping.h"
#include "level/services/level_document.h"

namespace {

constexpr int kVertexModeRecord = 37;
constexpr int kWalkThruCommand = 45;
constexpr int kKind3D = 8;
constexpr const char kWalkThruName[] = "Walk-Thru";

ToolMode* ModeRecord(int command) {
    return CommandServices.modeRecord ? CommandServices.modeRecord(command) : nullptr;
}

}  // namespace

void ExecToolMode(EditorCommand* command, int, int) {
    if (!theDocument) return;
    if (ToolMode* mode = ModeRecord(command->index)) SetToolMode(mode, 1);
}

int QueryMoveRule(EditorCommand* command) {
    return SetCommandEnabled(command, MoveRuleAllows(int(command->parameter)));
}

// Vertex, Edge and Face Move share one record: it takes the command, its
// name and the edit kind of the parameter.
void ExecVertexMode(EditorCommand* command, int, int) {
    ToolMode* mode = ModeRecord(kVertexModeRecord);
    if (!theDocument || !mode) return;
    mode->command = command->index;
    SetToolModeName(*mode, LoadResString(command->nameId));
    mode->param = command->parameter;
    SetToolMode(mode, 1);
}

int QueryVertexRule(EditorCommand* command) {
    return SetCommandEnabled(command, VertexRuleAllows(int(command->parameter)));
}

// The mode's enter check decides; without a 3-D view the command's own
// marks go first.
void ExecWalkThru(EditorCommand* command, int, int) {
    if (!theDocument) return;
    if (!command->query(command)) {
        command->checked = 0;
        command->activeMode = 0;
    }
    ToolMode* mode = ModeRecord(kWalkThruCommand);
    if (!mode) return;
    mode->command = kWalkThruCommand;
    SetToolModeName(*mode, kWalkThruName);
    SetToolMode(mode, 1);
}

int QueryWalkThru(EditorCommand* command) {
    const CZIVView* view = gViews.activeView;
    return SetCommandEnabled(command, theDocument && view && view->kind == kKind3D);
}

void ExecRestrictToPlane(EditorCommand*, int, int) {
    if (theDocument) RestrictToPlane();
}

void ExecRestrictToHorizontal(EditorCommand*, int, int) {
    if (theDocument) RestrictToHorizontal();
}

void ExecRestrictToVertical(EditorCommand*, int, int) {
    if (theDocument) RestrictToVertical();
}

void ExecCycleRestrictXYZ(EditorCommand*, int, int) {
    if (theDocument) CycleRestrictXYZ();
}
