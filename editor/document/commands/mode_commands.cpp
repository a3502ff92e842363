// The enable rules of the mode commands (the modes' own file installs the
// modes, editor/document/modes/mode_commands.h) and the "Restrict XYZ"
// commands of the cycling tool-bar button.

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/editor_command.h"
#include "level/editing/snapping.h"
#include "level/services/level_document.h"

int QueryMoveRule(EditorCommand* command) {
    return SetCommandEnabled(command, MoveRuleAllows(int(command->parameter)));
}

int QueryVertexRule(EditorCommand* command) {
    return SetCommandEnabled(command, VertexRuleAllows(int(command->parameter)));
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
