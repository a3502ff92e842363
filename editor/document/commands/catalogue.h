/*
 * Declares the execute and query functions that command_sets.cpp binds into the EditorCommand
 * records, grouped by the file that defines them. Each execute takes the record and two ints, the
 * press and count as ExecTutorial names them. Each query takes the record and returns its enabled
 * answer; the queries in edit_commands.cpp do this through SetCommandEnabled. Several executes
 * serve more than one record, and those records differ in index and sometimes in parameter.
 */
#pragma once
// The executes and queries of the command catalogue, by the file that holds
// them; command_sets.cpp binds them into the records. Executes that take no
// document do nothing without one.

#include "editor/document/commands/editor_command.h"

// The pair of texts an Add Primitive popup entry hands command 52 through
// its parameter (the entry's second text first).
struct AddPrimitiveTexts {
    // Both members only point at text held elsewhere and default to null, so the strings must
    // outlive the struct.
    const char* first = nullptr;
    const char* second = nullptr;
};

// edit_commands.cpp
void ExecUndo(EditorCommand*, int, int);
// Bound to Undo, record 11; enabled only with a document and a step that CanUndo reports.
int QueryUndo(EditorCommand*);
// Cut (13) runs Copy (14) and then Delete (16) with its own parameter, so both reach the same
// target.
void ExecCut(EditorCommand*, int, int);
void ExecCopy(EditorCommand*, int, int);
void ExecPaste(EditorCommand*, int, int);
int QueryPaste(EditorCommand*);
void ExecDelete(EditorCommand*, int, int);
void ExecDuplicate(EditorCommand*, int, int);
void ExecRealignToGrid(EditorCommand*, int, int);
void ExecHollowBlock(EditorCommand*, int, int);
void ExecCsgSubtract(EditorCommand*, int, int);
// Query of both Hollow Block (21) and CSG Subtract (22): enabled while the current object is a
// block.
int QueryCurrentBlock(EditorCommand*);
void ExecNormalizeObject(EditorCommand*, int, int);
void ExecSelectNone(EditorCommand*, int, int);
void ExecObjectProperties(EditorCommand*, int, int);
void ExecSavePrefab(EditorCommand*, int, int);
int QueryPropertiesObject(EditorCommand*);
void ExecAddToGroup(EditorCommand*, int, int);
int QueryAddToGroup(EditorCommand*);
void ExecFinishGroup(EditorCommand*, int, int);
int QueryFinishGroup(EditorCommand*);
void ExecUngroup(EditorCommand*, int, int);
int QueryUngroup(EditorCommand*);
void ExecScopeUp(EditorCommand*, int, int);
int QueryScopeUp(EditorCommand*);
void ExecScopeDown(EditorCommand*, int, int);
int QueryScopeDown(EditorCommand*);
void ExecScopeTo(EditorCommand*, int, int);
int QueryScopeTo(EditorCommand*);
void ExecNewGroup(EditorCommand*, int, int);
void ExecObjectStyle(EditorCommand*, int, int);
int QueryObjectStyle(EditorCommand*);

// mode_commands.cpp (the modes' executes are ModeCommandExecute and
// WalkThruCommandQuery, editor/document/modes/mode_commands.h)
int QueryMoveRule(EditorCommand*);
// Object Move, Rotate and Scale (34-36) carry parameters 1-3 and use QueryMoveRule; Vertex, Edge
// and Face Move (37-39) carry 4-6 and use this query.
int QueryVertexRule(EditorCommand*);
// Bound to record 28; records 105, 106 and 130 take the other three, and all four share one name
// string.
void ExecRestrictToPlane(EditorCommand*, int, int);
void ExecRestrictToHorizontal(EditorCommand*, int, int);
void ExecRestrictToVertical(EditorCommand*, int, int);
void ExecCycleRestrictXYZ(EditorCommand*, int, int);

// add_commands.cpp
void ExecAddCube(EditorCommand*, int, int);
// Bound to Add Light, Position, Path and Sound (49, 50, 51, 53), each record with its own
// parameter value.
void ExecAddEntity(EditorCommand*, int, int);
void ExecAddPrimitive(EditorCommand*, int, int);
void ExecAddPrefabEntry(EditorCommand*, int, int);
void ExecAddEntityEntry(EditorCommand*, int, int);
void ExecLoadPrefab(EditorCommand*, int, int);
void ExecInsertPopup(EditorCommand*, int, int);

// texture_commands.cpp
void ExecApplyTexture(EditorCommand*, int, int);
int QueryApplyTexture(EditorCommand*);
void ExecLockTexture(EditorCommand*, int, int);
int QueryLockTexture(EditorCommand*);
void ExecTextureBookmarks(EditorCommand*, int, int);
void ExecTextureManager(EditorCommand*, int, int);
void ExecAddTexture(EditorCommand*, int, int);
int QueryAddTexture(EditorCommand*);
void ExecRemoveTexture(EditorCommand*, int, int);
int QueryRemoveTexture(EditorCommand*);
void ExecRenameTexture(EditorCommand*, int, int);
int QueryRenameTexture(EditorCommand*);
void ExecExtractTexture(EditorCommand*, int, int);
int QueryExtractTexture(EditorCommand*);
void ExecTextureSetting(EditorCommand*, int, int);
int QueryBrowserTexture(EditorCommand*);
void ExecAddToBookmarks(EditorCommand*, int, int);
int QueryAddToBookmarks(EditorCommand*);
void ExecSaveWad(EditorCommand*, int, int);
int QueryBrowserSet(EditorCommand*);

// view_commands.cpp
void ExecAddView(EditorCommand*, int, int);
int QueryAddView(EditorCommand*);
void ExecDefaultLayout(EditorCommand*, int, int);
// Records 77-83 call the 2-D execute and 84-90 the 3-D one, seven render-style records each.
void ExecRenderStyle2D(EditorCommand*, int, int);
void ExecRenderStyle3D(EditorCommand*, int, int);
void ExecToggle2D(EditorCommand*, int, int);
void ExecToggle3D(EditorCommand*, int, int);
void ExecGoToCenter(EditorCommand*, int, int);
void ExecLockViews(EditorCommand*, int, int);
void ExecLock3DView(EditorCommand*, int, int);
void ExecDecViewDepth(EditorCommand*, int, int);
void ExecIncViewDepth(EditorCommand*, int, int);
void ExecViewZoom(EditorCommand*, int, int);
// Eye up and down (126, 127) carry 3 and 4, right and left (128, 129) carry 6 and 5.
void ExecViewMoveEye(EditorCommand*, int, int);
// Up, down, right and left (120-123) carry parameters 3, 4, 2 and 1.
void ExecNudge(EditorCommand*, int, int);
void ExecRendererProperties(EditorCommand*, int, int);
int QueryRendererProperties(EditorCommand*);

// file_commands.cpp
void ExecMapProperties(EditorCommand*, int, int);
// Build (5) is enabled even without a document; Map Properties (4) and Run (6) need one.
void ExecBuild(EditorCommand*, int, int);
void ExecRunLevel(EditorCommand*, int, int);
void ExecPreferences(EditorCommand*, int, int);
void ExecFindObject(EditorCommand*, int, int);
