/*
 * Builds the two command tables as arrays of EditorCommand records, each made by Record and closed
 * by End. Record fills the index, name string, execute, query, parameter and initial checked
 * state, sets CommandInstallNothing in every record and leaves the remaining positions 0. The same
 * execute often serves several records that differ in index or parameter. The queries come from a
 * small set of shared rules. The arrays are not const because the queries and executes in
 * edit_commands.cpp write enabled, checked and parameter back into records.
 */
#include "editor/document/commands/command_sets.h"

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_helpers.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/modes/mode_commands.h"
#include "editor/document/string_ids.h"

namespace {

// Parameter and checked default to 0; e.g. Record(34, kStrObjectMove, ..., 1) gives Object Move
// parameter 1 and leaves it unchecked, while Lock Views passes checked 1 to start switched on.
constexpr EditorCommand Record(int index, int nameId, CommandExecute execute, CommandQuery query,
                               intptr_t parameter = 0, int checked = 0) {
    // Values the records carry in parameter: Object Move, Rotate and Scale carry 1-3, the kinds
    // MoveRuleAllows lets through during a multiple selection. Vertex, Edge and Face Move carry
    // 4-6. The nudge, zoom and eye-move records carry small direction codes. Add Light, Position,
    // Path and Sound carry the larger values given in the table.
    return EditorCommand{index, nameId, execute, 0, checked, parameter, 0, &CommandInstallNothing, 0, query};
}

// The terminator shares the record layout so a set can be walked until its index is
// kCommandEndIndex.
constexpr EditorCommand End() {
    // Its execute and query are null, so nothing in the terminator can be called.
    return EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
}

// Shorter names for the table.
constexpr CommandExecute Nothing = &CommandDoNothing;
// Used by records 7, 8, 9, 58 and 59, which therefore stay disabled.
constexpr CommandQuery Never = &CommandNeverEnabled;
// Used only by Build (5), which stays enabled even without a document.
constexpr CommandQuery Always = &CommandAlwaysEnabled;
// The query of most records: enabled exactly while theDocument is set.
constexpr CommandQuery Doc = &QueryDocument;
// The target rule serves Cut, Copy, Delete, Duplicate, Realign To Grid and Select None (13, 14,
// 16, 17, 20, 29).
constexpr CommandQuery Target = &QueryTargetRule;

}  // namespace

// FullCommandSet has no record with index 99, so it never replaces this Tutorial record.
EditorCommand BaseCommandSet[] = {
    Record(99, kStrTutorial, &ExecTutorial, &QueryTutorial),
    End(),
};

// Indices 12, 24-27, 30-32, 41, 42 and 73-75 have no record: their slots
// keep the null record.
EditorCommand FullCommandSet[] = {
    Record(4, kStrLevelProperties, &ExecMapProperties, Doc),
    Record(5, kStrBuild, &ExecBuild, Always),
    Record(6, kStrRun, &ExecRunLevel, Doc),
    Record(7, kStrStarter, Nothing, Never),
    Record(8, kStrResource, Nothing, Never),
    Record(9, kStrPublish, Nothing, Never),
    Record(10, kStrConfig, &ExecPreferences, Doc),
    Record(11, kStrUndo, &ExecUndo, &QueryUndo),
    Record(13, kStrCut, &ExecCut, Target),
    Record(14, kStrCopy, &ExecCopy, Target),
    Record(15, kStrPaste, &ExecPaste, &QueryPaste),
    Record(16, kStrDelete, &ExecDelete, Target),
    Record(17, kStrDuplicate, &ExecDuplicate, Target),
    Record(18, kStrInsertPopup, &ExecInsertPopup, Doc),
    Record(19, kStrInsert, Nothing, Doc),
    Record(20, kStrRealignToGrid, &ExecRealignToGrid, Target),
    Record(21, kStrHollowBlock, &ExecHollowBlock, &QueryCurrentBlock),
    Record(22, kStrCsgSubtract, &ExecCsgSubtract, &QueryCurrentBlock),
    Record(23, kStrFindBlock, &ExecFindObject, Doc),
    Record(28, kStrRestrictXYZ, &ExecRestrictToPlane, Doc),
    Record(29, kStrSelectNone, &ExecSelectNone, Target),
    Record(33, kStrObjectSelect, &ModeCommandExecute, Doc),
    Record(34, kStrObjectMove, &ModeCommandExecute, &QueryMoveRule, 1),
    Record(35, kStrObjectRotate, &ModeCommandExecute, &QueryMoveRule, 2),
    Record(36, kStrObjectScale, &ModeCommandExecute, &QueryMoveRule, 3),
    Record(37, kStrVertexMove, &ModeCommandExecute, &QueryVertexRule, 4),
    Record(38, kStrEdgeMove, &ModeCommandExecute, &QueryVertexRule, 5),
    Record(39, kStrFaceMove, &ModeCommandExecute, &QueryVertexRule, 6),
    Record(40, kStrEyeMove, &ModeCommandExecute, Doc),
    Record(43, kStrEyeRotate, &ModeCommandExecute, Doc),
    Record(44, kStrZoom, &ModeCommandExecute, Doc),
    Record(45, kStrWalkthru, &ModeCommandExecute, &WalkThruCommandQuery),
    Record(46, kStrCubeSmall, &ExecAddCube, Doc),
    Record(47, kStrCubeMedium, &ExecAddCube, Doc),
    Record(48, kStrCubeLarge, &ExecAddCube, Doc),
    Record(49, kStrAddLight, &ExecAddEntity, Doc, 0x80400),
    Record(50, kStrAddPosition, &ExecAddEntity, Doc, 0x80200),
    Record(51, kStrAddPath, &ExecAddEntity, Doc, 0x84000),
    Record(52, kStrAddPrimitive, &ExecAddPrimitive, Doc),
    Record(53, kStrAddSound, &ExecAddEntity, Doc, 0x81000),
    Record(54, kStrAddMapEntity, Nothing, Doc),
    Record(55, kStrAddModel, Nothing, Doc),
    Record(56, kStrAddTerrain, Nothing, Doc),
    Record(57, kStrAddSprite, Nothing, Doc),
    Record(58, kStrLoadEntity, Nothing, Never),
    Record(59, kStrLoadSound, Nothing, Never),
    Record(60, kStrLoadPrefab, &ExecLoadPrefab, Doc),
    Record(61, kStrSavePrefab, &ExecSavePrefab, &QueryPropertiesObject),
    Record(62, kStrAddToGroup, &ExecAddToGroup, &QueryAddToGroup),
    Record(63, kStrFinish, &ExecFinishGroup, &QueryFinishGroup),
    Record(64, kStrUngroup, &ExecUngroup, &QueryUngroup),
    Record(65, kStrScopeUp, &ExecScopeUp, &QueryScopeUp),
    Record(66, kStrScopeDown, &ExecScopeDown, &QueryScopeDown),
    Record(67, kStrApplyTexture, &ExecApplyTexture, &QueryApplyTexture),
    Record(68, kStrLockTexture, &ExecLockTexture, &QueryLockTexture),
    Record(69, kStrTexureSettings, Nothing, Doc),
    Record(70, kStrTextureBookmarks, &ExecTextureBookmarks, Doc),
    Record(71, kStrTextureManager, &ExecTextureManager, Doc),
    Record(72, kStrTopXY, &ExecAddView, &QueryAddView),
    Record(76, kStrDefaultLayout, &ExecDefaultLayout, Doc),
    Record(77, kStrWireFrame2D, &ExecRenderStyle2D, Doc),
    Record(78, kStrFlat2D, &ExecRenderStyle2D, Doc),
    Record(79, kStrTextured2D, &ExecRenderStyle2D, Doc),
    Record(80, kStrTexturedFast2D, &ExecRenderStyle2D, Doc),
    Record(81, kStrGouraud2D, &ExecRenderStyle2D, Doc),
    Record(82, kStrTexturedGouraud2D, &ExecRenderStyle2D, Doc),
    Record(83, kStrWireFrameTwo2D, &ExecRenderStyle2D, Doc),
    Record(84, kStrWireFrame3D, &ExecRenderStyle3D, Doc),
    Record(85, kStrFlat3D, &ExecRenderStyle3D, Doc),
    Record(86, kStrTextured3D, &ExecRenderStyle3D, Doc),
    Record(87, kStrTexturedFast3D, &ExecRenderStyle3D, Doc),
    Record(88, kStrGouraud3D, &ExecRenderStyle3D, Doc),
    Record(89, kStrTexturedGouraud3D, &ExecRenderStyle3D, Doc),
    Record(90, kStrWireFrameTwo3D, &ExecRenderStyle3D, Doc),
    Record(91, kStrBlank, &ExecToggle2D, Doc),
    Record(92, kStrBlank, &ExecToggle3D, Doc),
    Record(93, kStrGoToCenter, &ExecGoToCenter, Doc),
    // The Lock Views switch starts on, Lock 3D View off.
    Record(94, kStrLockViews, &ExecLockViews, Doc, 0, 1),
    Record(95, kStrLock3DView, &ExecLock3DView, Doc, 0, 0),
    Record(96, kStrDecViewDepth, &ExecDecViewDepth, Doc),
    Record(97, kStrIncViewDepth, &ExecIncViewDepth, Doc),
    Record(98, kStrHelpMode, Nothing, Doc),
    Record(100, kStrCommands, Nothing, Doc),
    Record(101, kStrShortcuts, Nothing, Doc),
    Record(102, kStrObjectProperties, &ExecObjectProperties, Doc),
    Record(103, kStrNormalizeObject, &ExecNormalizeObject, Doc),
    Record(104, kStrNewGroup, &ExecNewGroup, Doc),
    Record(105, kStrRestrictXYZ, &ExecRestrictToHorizontal, Doc),
    Record(106, kStrRestrictXYZ, &ExecRestrictToVertical, Doc),
    Record(107, kStrMoveCamera, &ModeCommandExecute, Doc),
    Record(108, kStrAddTexture, &ExecAddTexture, &QueryAddTexture),
    Record(109, kStrRemoveTexture, &ExecRemoveTexture, &QueryRemoveTexture),
    Record(110, kStrRenameTexture, &ExecRenameTexture, &QueryRenameTexture),
    Record(111, kStrExtractTexture, &ExecExtractTexture, &QueryExtractTexture),
    Record(112, kStrAddPrefab, &ExecAddPrefabEntry, Doc),
    Record(113, kStrAddEntity, &ExecAddEntityEntry, Doc),
    Record(114, kStrBlank, &ExecRendererProperties, &QueryRendererProperties),
    Record(115, kStrScopeTo, &ExecScopeTo, &QueryScopeTo),
    Record(116, kStrBlank, &ExecObjectStyle, &QueryObjectStyle),
    Record(117, kStrTextureSetting, &ExecTextureSetting, &QueryBrowserTexture),
    Record(118, kStrBlank, &ExecAddToBookmarks, &QueryAddToBookmarks),
    Record(119, kStrBlank, &ExecSaveWad, &QueryBrowserSet),
    Record(120, kStrArrowUp, &ExecNudge, Doc, 3),
    Record(121, kStrArrowDn, &ExecNudge, Doc, 4),
    Record(122, kStrArrowR, &ExecNudge, Doc, 2),
    Record(123, kStrArrowL, &ExecNudge, Doc, 1),
    Record(124, kStrViewZoomIn, &ExecViewZoom, Doc, 1),
    Record(125, kStrViewZoomOut, &ExecViewZoom, Doc, 2),
    Record(126, kStrViewMoveEyeUp, &ExecViewMoveEye, Doc, 3),
    Record(127, kStrViewMoveEyeDn, &ExecViewMoveEye, Doc, 4),
    Record(128, kStrViewMoveEyeR, &ExecViewMoveEye, Doc, 6),
    Record(129, kStrViewMoveEyeL, &ExecViewMoveEye, Doc, 5),
    Record(130, kStrRestrictXYZ, &ExecCycleRestrictXYZ, Doc),
    End(),
};
