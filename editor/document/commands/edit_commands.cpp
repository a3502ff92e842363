// The Edit, Object and Group commands: undo, the clipboard, delete and
// duplicate, geometry edits, grouping, scope and the display flags of the
// properties object. Each acts through the document's edit operations.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/selection.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/math/matrix.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "platform/ui/wait_cursor.h"

namespace {

// Command table indices: Cut runs Copy and then Delete, and Select None ends by running Object
// Select.
constexpr int kCopyCommand = 14;
constexpr int kDeleteCommand = 16;
constexpr int kObjectSelectCommand = 33;
// The highlight colour of members gathered by Add To Group.
constexpr int kGroupMemberColor = 7;
// Display flags a style change may not touch, and the flags the style items
// stand for; the "Restore Default" item's parameter.
constexpr uint32_t kStyleLockedFlag = 0x200000;
// QueryObjectStyle masks a style item's parameter with these bits; e.g. 0x100005 is cut to
// 0x100001, and a parameter with none of these bits becomes 0, which disables the item.
constexpr uint32_t kStyleFlagMask = 0x130003;
// Compared before masking, so this value is kept; the mask alone would reduce it to 2.
constexpr intptr_t kRestoreDefaultStyle = 32958;
// The file kind of prefab sources in the save dialog.
constexpr int kFileKindPrefabSave = 9;

// Runs another command with this command's parameter, then gives that
// command its own parameter back, so a later key or menu use is not
// aimed at the properties object.
void RunWithParameter(int index, intptr_t parameter) {
    // The record must exist, since it is dereferenced without a check.
    EditorCommand* other = CommandTable[size_t(index)];
    const intptr_t saved = other->parameter;
    other->parameter = parameter;
    // ExecuteCommand runs while the borrowed parameter is set; e.g. Cut from the Group context
    // menu (parameter 1) makes Copy and Delete act on the properties object.
    ExecuteCommand(index);
    other->parameter = saved;
}

bool IsGroup(const CLevelObj* object) {
    return object && object->type == OBJ_GROUP;
}

bool IsBlock(const CLevelObj* object) {
    return object && object->type == OBJ_BLOCK;
}

// Where a duplicate goes relative to its source: the editor's offset turned
// by the active view's orientation, or one grid step on every axis.
CVec3 DuplicateOffset() {
    // With an active view the offset is set in the view plane, the X setting negated on the X axis
    // and the Y setting on the Z axis, then turned by the view angles; e.g. settings 16 and 8 give
    // (-16, 0, 8) before the turn.
    if (CZIVView* view = gViews.activeView) {
        CVec3 offset(-float(gSettings.editor.duplicateOffsetX), 0.0f,
                     float(gSettings.editor.duplicateOffsetY));
        CMat4 turn;
        turn.RotationXYZ(view->GetViewAngles());
        turn.RotateVector(offset);
        return offset;
    }
    // Without an active view, e.g. a grid size of 8 gives the offset (8, 8, 8).
    const float step = gSettings.editor.gridSize;
    return CVec3(step, step, step);
}

}  // namespace

// --- Undo.

void ExecUndo(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    plat::WaitCursor wait;
    // Pending property-page edits are discarded before Undo runs.
    doc->DiscardPropertyPageEdits();
    Undo();
    // Objects given their old content may have their old names back: their
    // tree items show them again.
    for (CLevelObj* object : GetUndoneObjects())
        doc->SetTreeItemText(object->treeItem,
                             std::string(object->name, strnlen(object->name, sizeof object->name)).c_str());
    // When undo brought objects back they become the selection; otherwise the properties window,
    // status text and views are refreshed in place.
    if (std::vector<CLevelObj*>* restored = GetRestoredObjects()) {
        doc->SetSelection(restored);
    } else {
        doc->RefreshPropertiesWindow();
        // The selection may have been put back where it was: its status
        // text says where it is now.
        doc->ShowMultiSelectionStatus(1);
        RedrawAllViews();
    }
    // Runs on both paths so the command states are recomputed after the undo.
    UpdateAllCommands();
}

int QueryUndo(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanUndo());
}

// --- Clipboard, delete, duplicate.

void ExecCut(EditorCommand* command, int, int) {
    // Copy and Delete each check the document again themselves.
    if (!CommandDocument()) return;
    RunWithParameter(kCopyCommand, command->parameter);
    RunWithParameter(kDeleteCommand, command->parameter);
}

void ExecCopy(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    // A target takes precedence over a multiple selection; with neither, nothing is copied.
    if (CLevelObj* target = CommandTarget(command))
        doc->CopyObject(target);
    else if (ActsOnMultipleSelection(command))
        doc->CopyObjects(&gSelection.members);
}

void ExecPaste(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    plat::WaitCursor wait;
    if (doc->Paste()) RedrawAllViews();
}

int QueryPaste(EditorCommand* command) {
    // Enabled only when PasteClipboard(nullptr) returns more than 0; a document without treeState
    // disables Paste.
    return SetCommandEnabled(command, theDocument && theDocument->treeState && PasteClipboard(nullptr) > 0);
}

void ExecDelete(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    if (CLevelObj* target = CommandTarget(command)) {
        // The root and the current group are never deleted, matching the refusal of the target
        // rule.
        if (target == gLevelState.root || target == gLevelState.currentGroup) return;
        doc->DeleteObject(target);
        RedrawAllViews();
    } else if (ActsOnMultipleSelection(command)) {
        // Copied before ClearSelection, which may change gSelection.members, so DeleteObjects
        // still gets every member.
        const std::vector<CLevelObj*> members = gSelection.members;
        doc->ClearSelection();
        doc->DeleteObjects(&members);
        RedrawAllViews();
    }
}

void ExecDuplicate(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    // Stays empty with neither a target nor a multiple selection, and then the empty clones check
    // ends the command.
    std::vector<CLevelObj*> sources;
    if (CLevelObj* target = CommandTarget(command)) {
        if (target == gLevelState.root || target == gLevelState.currentGroup) return;
        sources.push_back(target);
    } else if (ActsOnMultipleSelection(command)) {
        sources = gSelection.members;
    }
    // Computed once, so every clone of a multiple selection moves by the same amount.
    const CVec3 offset = DuplicateOffset();
    std::vector<CLevelObj*> clones;
    for (CLevelObj* source : sources) {
        CGroupObj* parent = ParentGroup(source);
        // Sources without a parent group are skipped.
        if (!parent) continue;
        CLevelObj* clone = source->Clone();
        if (!clone) continue;
        CVec3 place;
        // The new place is worked out in world space and then brought into the parent's space by
        // the inverse of the parent's world matrix before SetPosition receives it.
        source->GetWorldPosition(place);
        place.Round();
        place.Add(offset);
        CMat4 inverse;
        CMat4::AffineInverse(inverse, parent->worldMatrix);
        inverse.TransformPoint(place);
        clone->SetPosition(place, 0);
        // A clone the document refuses is deleted here, since nothing else holds it.
        if (!doc->InsertObject(clone, parent)) {
            delete clone;
            continue;
        }
        // The third argument is 1 only for the first clone recorded; all clones are recorded
        // before the single CommitUndoStep below.
        RecordUndo(clone, parent, clones.empty() ? 1 : 0, kEditObjectAdded);
        clones.push_back(clone);
    }
    // When nothing was cloned, no undo step is committed and the selection stays as it was.
    if (clones.empty()) return;
    CommitUndoStep();
    doc->SetModifiedFlag(1);
    doc->SetSelection(&clones);
    // Runs after the clones are selected, so Object Move (when Auto Move Mode is set) starts with
    // them.
    RunAutoMoveMode();
}

// --- Geometry edits.

void ExecRealignToGrid(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    // The current object is used whatever the parameter; the multiple selection only when
    // ActsOnMultipleSelection agrees.
    if (CLevelObj* current = gLevelState.currentObject)
        doc->RealignObjectToGrid(current);
    else if (ActsOnMultipleSelection(command))
        doc->RealignToGrid(gSelection.members);
}

void ExecHollowBlock(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* current = gLevelState.currentObject;
    if (!doc || !IsBlock(current)) return;
    doc->HollowObject(&current);
    RedrawAllViews();
}

void ExecCsgSubtract(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* current = gLevelState.currentObject;
    if (!doc || !IsBlock(current)) return;
    // Views are redrawn only when SubtractObject reports success.
    if (doc->SubtractObject(current)) RedrawAllViews();
}

int QueryCurrentBlock(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && IsBlock(gLevelState.currentObject));
}

void ExecNormalizeObject(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc || !gSelection.propertiesObject) return;
    doc->NormalizeObject(gSelection.propertiesObject);
    RedrawAllViews();
}

// --- Selection and properties.

void ExecSelectNone(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    // The properties object is cleared before the selection, and Object Select (33) runs last so
    // the editor is back in selecting.
    doc->SetPropertiesObject(nullptr);
    doc->ClearSelection();
    RedrawDocumentViews();
    ExecuteCommand(kObjectSelectCommand);
}

void ExecObjectProperties(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    if (!doc) return;
    // Forced: the window shows even without an object.
    doc->ShowPropertiesWindow(1);
}

void ExecSavePrefab(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* object = gSelection.propertiesObject;
    if (!doc || !object) return;
    // An empty path saves nothing.
    const std::string path = FileSaveDialog(kFileKindPrefabSave, nullptr, nullptr);
    if (!path.empty()) doc->SavePrefab(path.c_str(), object);
}

int QueryPropertiesObject(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && gSelection.propertiesObject);
}

// --- Grouping and scope.

void ExecAddToGroup(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* current = gLevelState.currentObject;
    if (!doc || !current) return;
    // The current object joins the multiple selection with colour 7 before ClearSelection runs.
    doc->AddToMultiSelection(current, kGroupMemberColor);
    doc->ClearSelection();
    RedrawAllViews();
}

int QueryAddToGroup(EditorCommand* command) {
    const CLevelObj* current = gLevelState.currentObject;
    // Refused while a multiple selection is active, and for the root or the current group.
    return SetCommandEnabled(command, theDocument && !gLevelState.multipleSelection && current &&
                                          current != gLevelState.root && current != gLevelState.currentGroup);
}

void ExecFinishGroup(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    // Fewer than two members makes no group; the members are copied before ClearMultiSelection so
    // GroupSelection still receives them.
    if (!doc || gSelection.members.size() < 2) return;
    const std::vector<CLevelObj*> members = gSelection.members;
    doc->ClearMultiSelection();
    CGroupObj* group = doc->GroupSelection(members);
    RedrawAllViews();
    // A null group from GroupSelection leaves nothing selected after the redraw.
    if (group) doc->Select(group);
}

int QueryFinishGroup(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && gSelection.members.size() >= 2);
}

void ExecUngroup(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* target = CommandTarget(command);
    // Only a group other than the current group can be ungrouped.
    if (!doc || !IsGroup(target) || target == gLevelState.currentGroup) return;
    doc->Ungroup(target);
    RedrawAllViews();
}

int QueryUngroup(EditorCommand* command) {
    const CLevelObj* target = CommandTarget(command);
    return SetCommandEnabled(command, theDocument && IsGroup(target) && target != gLevelState.currentGroup);
}

void ExecScopeUp(EditorCommand*, int, int) {
    if (CZIVDoc* doc = CommandDocument()) doc->ScopeUp();
}

int QueryScopeUp(EditorCommand* command) {
    // Enabled while the current group has a parent group, so Scope Up is disabled at the top
    // scope.
    return SetCommandEnabled(command, theDocument && ParentGroup(gLevelState.currentGroup));
}

void ExecScopeDown(EditorCommand*, int, int) {
    if (CZIVDoc* doc = CommandDocument()) doc->ScopeDown();
}

int QueryScopeDown(EditorCommand* command) {
    // Scope Down needs the current object to be a group.
    return SetCommandEnabled(command, theDocument && IsGroup(gLevelState.currentObject));
}

void ExecScopeTo(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* target = CommandTarget(command);
    if (!doc || !IsGroupOrRoot(target) || target == gLevelState.currentGroup) return;
    // The second argument is 1 only for the Group context menu's parameter.
    doc->SetScope(target, command->parameter == kTargetPropertiesObject ? 1 : 0, 1);
    UpdateAllCommands();
}

int QueryScopeTo(EditorCommand* command) {
    const CLevelObj* target = CommandTarget(command);
    return SetCommandEnabled(command,
                             theDocument && IsGroupOrRoot(target) && target != gLevelState.currentGroup);
}

void ExecNewGroup(EditorCommand*, int, int) {
    if (CZIVDoc* doc = CommandDocument()) doc->NewGroup();
}

// --- Display flags of the properties object (Group > Render Style).

void ExecObjectStyle(EditorCommand* command, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* object = gSelection.propertiesObject;
    if (!doc || !object) return;
    // Restore Default clears the flags; any other parameter is toggled as a flag mask.
    if (command->parameter == kRestoreDefaultStyle)
        doc->ClearObjectFlags(object);
    else
        doc->ToggleObjectFlags(object, uint32_t(command->parameter));
    RedrawAllViews();
}

int QueryObjectStyle(EditorCommand* command) {
    // The parameter is rewritten in place, so ExecObjectStyle toggles the masked bits once this
    // query has run.
    if (command->parameter != kRestoreDefaultStyle) command->parameter &= intptr_t(kStyleFlagMask);
    const CLevelObj* object = gSelection.propertiesObject;
    const bool styleItem = command->parameter != kRestoreDefaultStyle;
    // Checked when the object has any of the item's bits set; never for Restore Default.
    command->checked = object && styleItem && (object->flags & uint32_t(command->parameter)) ? 1 : 0;
    // Disabled for an object that has the locked flag, and for a style item whose masked parameter
    // is 0.
    return SetCommandEnabled(command, theDocument && object && !(object->flags & kStyleLockedFlag) &&
                                          (!styleItem || command->parameter != 0));
}
