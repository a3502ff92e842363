#pragma once
// The editor's bounded list of undo steps. An edit records one step made of
// typed actions (undo_actions.h); undo pops the newest step and applies its
// actions newest first. There is no redo: an undone step is freed. The
// list, the step being recorded and the objects restored by the last undo
// are process-wide (one document at a time, user-interface thread only).
//
// Every recording failure clears the whole history, so that no step can
// refer to an object state that was never recorded.

#include <vector>

class CLevelObj;
class CUndoAction;

// One step: its actions, newest at index 0, and the next older step.
class CUndoStep {
public:
    CUndoStep() = default;
    ~CUndoStep();
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    std::vector<CUndoAction*> actions;  // owned
    CUndoStep* next = nullptr;
};

// The only way to record: with newStep a step still being recorded is
// dropped and a new one started; then the action of the type (EditOp 0 to
// 13 but 12; the parent is needed for 9 and 10) for the object is put at
// the front of the step. 1 when recorded; on any failure the whole history
// is cleared and 0 returned.
int RecordUndo(CLevelObj* object, CLevelObj* parent, int newStep, int type);
// The same for an action made by the caller (values of the document that
// are no object of the tree): it is owned by the step from then on. A null
// action clears the history and gives 0.
int RecordUndoAction(CUndoAction* action, int newStep);
// Pushes the step being recorded when it holds an action, after cutting the
// list to its newest (depth - 1) steps; refreshes the commands. 1 when
// pushed.
int CommitUndoStep();
// Frees the step being recorded (a drag abandoned).
void DiscardUndoStep();
// Frees the newest action of the step being recorded.
void DropNewestUndoAction();
// The newest action of the step being recorded, a face-texture action,
// also keeps the material table's entries of its faces' textures, so that
// undoing it puts them back (edits that set the material entry with the
// faces). 1 when it did.
int RecordFaceMaterials();
// 1 when there is a step to undo.
int CanUndo();
// Pops the newest step and applies its actions newest first, then marks
// the document modified. 1 when a step was undone.
int Undo();
// The objects the last undo re-inserted, or null when there are none.
std::vector<CLevelObj*>* GetRestoredObjects();
// Every object of the tree that the last undo put back (re-inserted or
// given its old content, name or faces), found again by serial id with
// one walk of the tree, so that none is stale; empty without an undo.
std::vector<CLevelObj*> GetUndoneObjects();
// Frees the step being recorded and every step; the commands are refreshed
// when the list was not empty.
void ClearUndo();
void ClearRestoredObjects();
// Document set-up: an empty list.
void ResetUndoHead();
// Document end: the restored objects, the step being recorded and the list.
void FreeUndo();

// The newest step of the list (null when empty), and the step being
// recorded (null while none is); for looking only.
const CUndoStep* GetUndoHead();
const CUndoStep* GetRecordingStep();
// The number of steps in the list, and of actions in the step being
// recorded (-1 while none is).
int GetUndoStepCount();
int GetRecordingActionCount();
// Changes whenever a step is pushed or undone or the list is cleared, so
// that an edit can tell its step is still the newest one.
unsigned GetUndoListVersion();

// Used by the actions: lists an object the undo re-inserted.
void AddRestoredObject(CLevelObj* object);
