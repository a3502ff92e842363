/*
 * Keeps the process-wide undo history as a singly linked list of steps, with the newest at head,
 * plus one step being recorded that is not yet in the list. RecordUndo and RecordUndoAction insert
 * each action at index 0 of the recording step. CommitUndoStep trims the list and pushes that
 * step. Undo unlinks the head, applies its actions from index 0 (newest first), and notes their
 * serial ids so that GetUndoneObjects can find the objects again by walking the tree. listVersion
 * changes on each push, undo and clear.
 */
#include "level/editing/undo_stack.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "level/editing/selection.h"
#include "level/editing/undo_actions.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

CUndoStep* head = nullptr;       // newest step
CUndoStep* recording = nullptr;  // the step being recorded, not in the list
// Filled by the actions through AddRestoredObject while Undo applies them; cleared at the start of
// the next undo.
std::vector<CLevelObj*> restored;
std::unordered_set<int32_t> undoneIds;  // the objects the last undo worked on
unsigned listVersion = 0;

void FreeList(CUndoStep* step) {
    while (step) {
        CUndoStep* older = step->next;
        delete step;
        step = older;
    }
}

int Depth() {
    // The options file keeps the depth within 1 to 16; anything else that
    // reaches here still keeps at least the newest step.
    return std::max(1, int(gSettings.session.undoDepth));
}

}  // namespace

CUndoStep::~CUndoStep() {
    for (CUndoAction* action : actions) delete action;
}

int RecordUndo(CLevelObj* object, CLevelObj* parent, int newStep, int type) {
    if (object && type >= 0 && type <= kEditFaceTextures && type != kEditUniformScale) {
        if (newStep) {
            // The unfinished step is dropped even when the new allocation then fails; recording is
            // null then, and the history is cleared below.
            delete recording;
            recording = new (std::nothrow) CUndoStep;
        }
        if (recording) {
            if (CUndoAction* action = CreateUndoAction(object, parent, type)) {
                // Inserting at the front reverses the recording order, so Undo, which walks from
                // index 0, undoes the last recorded change first.
                recording->actions.insert(recording->actions.begin(), action);
                return 1;
            }
        }
    }
    ClearUndo();
    return 0;
}

int RecordUndoAction(CUndoAction* action, int newStep) {
    if (action) {
        if (newStep) {
            delete recording;
            recording = new (std::nothrow) CUndoStep;
        }
        if (recording) {
            recording->actions.insert(recording->actions.begin(), action);
            return 1;
        }
        // The action was handed over with the call, so it is freed here when no step can take it.
        delete action;
    }
    ClearUndo();
    return 0;
}

int CommitUndoStep() {
    if (!recording || recording->actions.empty()) return 0;
    // Depth 3, keep 2, with 3 steps listed: the loop runs once, so last is the second step; the
    // third is freed, and the push brings the list back to 3. At depth 1, keep 0 frees the whole
    // list.
    const int keep = Depth() - 1;
    if (GetUndoStepCount() >= Depth()) {
        if (keep == 0) {
            FreeList(head);
            head = nullptr;
        } else {
            CUndoStep* last = head;
            for (int i = 1; i < keep; ++i) last = last->next;
            FreeList(last->next);
            last->next = nullptr;
        }
    }
    recording->next = head;
    head = recording;
    recording = nullptr;
    ++listVersion;
    UpdateAllCommands();
    return 1;
}

void DiscardUndoStep() {
    delete recording;
    recording = nullptr;
}

void DropNewestUndoAction() {
    if (!recording || recording->actions.empty()) return;
    delete recording->actions.front();
    recording->actions.erase(recording->actions.begin());
}

int RecordFaceMaterials() {
    if (!recording || recording->actions.empty()) return 0;
    // When the newest action is of another type this returns 0 and leaves the history alone.
    auto* action = dynamic_cast<CUndoTextures*>(recording->actions.front());
    if (!action) return 0;
    action->RecordMaterials();
    return 1;
}

int CanUndo() {
    return head ? 1 : 0;
}

int Undo() {
    // Cleared even when nothing is undone, so both result lists describe only this call.
    restored.clear();
    undoneIds.clear();
    if (!head) return 0;
    CUndoStep* step = head;
    head = step->next;
    step->next = nullptr;
    ++listVersion;
    for (CUndoAction* action : step->actions) {
        // The result is ignored; one action that finds nothing does not stop the others. Actions
        // with objectId 0 add no id.
        action->Apply();
        if (action->objectId) undoneIds.insert(action->objectId);
    }
    // Frees the actions; each keeps any object it owns that is back in the tree.
    delete step;
    // A step may have put back the faces of the selected object.
    RefreshSelectedTexture();
    SetDocumentModified();
    return 1;
}

std::vector<CLevelObj*>* GetRestoredObjects() {
    return restored.empty() ? nullptr : &restored;
}

std::vector<CLevelObj*> GetUndoneObjects() {
    struct Walk {
        const std::unordered_set<int32_t>* ids;
        std::vector<CLevelObj*> found;
    } walk{&undoneIds, {}};
    if (undoneIds.empty() || !gLevelState.root) return {};
    // The lambda captures nothing so that it converts to a plain function; the Walk travels
    // through the user pointer, and the callback returns 1 for every object.
    gLevelState.root->ForEach(
        [](CLevelObj* o, void* user) {
            auto& w = *static_cast<Walk*>(user);
            if (w.ids->count(o->serial)) w.found.push_back(o);
            return 1;
        },
        &walk);
    return walk.found;
}

void ClearUndo() {
    delete recording;
    recording = nullptr;
    // Commands are refreshed only when steps were actually freed.
    const bool hadSteps = head != nullptr;
    FreeList(head);
    head = nullptr;
    ++listVersion;
    if (hadSteps) UpdateAllCommands();
}

void ClearRestoredObjects() {
    restored.clear();
    undoneIds.clear();
}

void ResetUndoHead() {
    // Called while the list is empty; should it not be, its steps are freed
    // rather than lost.
    FreeList(head);
    head = nullptr;
    ++listVersion;
}

void FreeUndo() {
    restored.clear();
    undoneIds.clear();
    ++listVersion;
    delete recording;
    recording = nullptr;
    FreeList(head);
    head = nullptr;
}

const CUndoStep* GetUndoHead() {
    return head;
}

const CUndoStep* GetRecordingStep() {
    return recording;
}

int GetUndoStepCount() {
    int n = 0;
    for (const CUndoStep* s = head; s; s = s->next) ++n;
    return n;
}

int GetRecordingActionCount() {
    // -1 tells "no step being recorded" apart from an empty step (0).
    return recording ? int(recording->actions.size()) : -1;
}

unsigned GetUndoListVersion() {
    return listVersion;
}

void AddRestoredObject(CLevelObj* object) {
    if (object) restored.push_back(object);
}
