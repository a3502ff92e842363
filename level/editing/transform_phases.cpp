// The document's transforms: the step calls of the tools and the position
// page, the three phases of a drag (begin, steps, end) with their undo
// steps and recomputations, and the duplicate-on-move.

#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/editing/level_tree_state.h"
#include "level/math/matrix.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"

namespace {

// Byte 0 (begin and steps) or byte 2 (end) of the operation's recompute
// word for the object.
int RecomputeByte(const CLevelObj* object, int operation, bool end) {
    // With a word of 0x00030001, begin and steps get 1 and end gets 3.
    const uint32_t word = uint32_t(RecomputeWord(object, operation));
    return int(end ? word >> 16 & 0xFF : word & 0xFF);
}

// The undo action a rotation or scaling of the object records: a group
// keeps everything below it in a full snapshot.
int TransformUndoType(const CLevelObj* object, int operation) {
    // Type 0 makes CreateUndoAction take a full snapshot (a clone of the whole sub-tree). Other
    // objects get a transform action that clones just that object.
    return object->type == OBJ_GROUP ? 0 : operation;
}

}  // namespace

// The object is marked modified before the change is tried, and the views are refreshed even when
// the helper returns 0.
int CLevelDocument::SetObjectPosition(CLevelObj* object, const CVec3& position) {
    if (!object) return 0;
    SetModifiedFlag(1);
    const int result = SetObjectLocalPosition(object, position);
    RedrawAllViews();
    RefreshPropertiesWindow();
    return result;
}

int CLevelDocument::MoveObject(CLevelObj* object, const CVec3& worldPosition) {
    if (!object) return 0;
    SetModifiedFlag(1);
    const int result = MoveObjectTo(object, worldPosition);
    RedrawAllViews();
    RefreshPropertiesWindow();
    return result;
}

int CLevelDocument::RotateObject(CLevelObj* object, const CVec3& rotation) {
    if (!object) return 0;
    SetModifiedFlag(1);
    // The global qualifier calls the free function of the same name rather than this member, which
    // would recurse.
    const int result = ::RotateObject(object, rotation);
    RedrawAllViews();
    RefreshPropertiesWindow();
    return result;
}

int CLevelDocument::ScaleObject(CLevelObj* object, const CVec3& scale) {
    if (!object) return 0;
    SetModifiedFlag(1);
    const int result = ::ScaleObject(object, scale);
    RedrawAllViews();
    RefreshPropertiesWindow();
    return result;
}

// Phase 1 ends the drag; any other value begins it. The move steps in between come from the other
// calls and record nothing. Recording the undo step before BeginDragMode captures the local
// position the object had before the drag, and CommitUndoStep comes last so the end's
// recomputation happens before the step closes.
int CLevelDocument::MovePhase(CLevelObj* object, int phase) {
    if (!object) return 0;
    if (phase == 1) {
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditMove, true));
        EndDragMode();
        RefreshPropertiesWindow();
        ShowSelectionStatus(object, 1);
        CommitUndoStep();
    } else {
        // The 1 opens a new step; CreateUndoAction turns kEditMove into a position-only action.
        RecordUndo(object, nullptr, 1, kEditMove);
        BeginDragMode(object, kEditMove);
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditMove, false));
        ShowSelectionStatus(object, 0);
    }
    return 1;
}

int CLevelDocument::RotatePhase(CLevelObj* object, int phase) {
    if (!object) return 0;
    if (phase == 1) {
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditRotate, true));
        EndDragMode();
        RedrawAllViews();
        RefreshPropertiesWindow();
        CommitUndoStep();
    } else {
        // Begins the same way as a move, but a group records a full snapshot instead of a
        // transform action.
        RecordUndo(object, nullptr, 1, TransformUndoType(object, kEditRotate));
        BeginDragMode(object, kEditRotate);
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditRotate, false));
    }
    return 1;
}

int CLevelDocument::ScalePhase(CLevelObj* object, int phase) {
    if (!object) return 0;
    if (phase == 1) {
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditScale, true));
        EndDragMode();
        RedrawAllViews();
        RefreshPropertiesWindow();
        CommitUndoStep();
    } else {
        RecordUndo(object, nullptr, 1, TransformUndoType(object, kEditScale));
        BeginDragMode(object, kEditScale);
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditScale, false));
    }
    return 1;
}

namespace {

// The end and the beginning of a vertex, edge or face drag; the document
// does the step itself.
int GeometryPhase(CLevelDocument& doc, CLevelObj* object, int operation, int step) {
    // Step 1 ends the drag and any other value begins it; step 0 never reaches here. All three
    // operations use the recompute byte of kEditVertexMove, while BeginDragMode gets the real
    // operation.
    if (step == 1) {
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditVertexMove, true));
        EndDragMode();
        doc.RefreshPropertiesWindow();
        CommitUndoStep();
    } else {
        // The undo step holds a clone of the whole object's geometry, taken before any handle
        // moves.
        RecordUndo(object, nullptr, 1, kEditSnapshot);
        BeginDragMode(object, operation);
        RefreshObjectAfterEdit(object, RecomputeByte(object, kEditVertexMove, false));
    }
    return 1;
}

}  // namespace

int CLevelDocument::MoveVertexPhase(CLevelObj* object, int handleIndex, const CVec3& worldPoint, int step) {
    if (!object) return 0;
    // Step 0 is one step of the drag: it moves the geometry directly and records no undo, since
    // the begin phase took the snapshot.
    if (step == 0) {
        SetModifiedFlag(1);
        return MoveObjectVertices(object, handleIndex, worldPoint);
    }
    return GeometryPhase(*this, object, kEditVertexMove, step);
}

int CLevelDocument::MoveEdgePhase(CLevelObj* object, int index, int secondIndex, const CVec3& worldPoint,
                                  int step) {
    if (!object) return 0;
    if (step == 0) {
        SetModifiedFlag(1);
        // The two indices are passed through unchanged to the edge move.
        return MoveObjectEdges(object, index, secondIndex, worldPoint);
    }
    return GeometryPhase(*this, object, kEditEdgeMove, step);
}

int CLevelDocument::MoveFacePhase(CLevelObj* object, int handleIndex, const CVec3& worldPoint, int step) {
    if (!object) return 0;
    if (step == 0) {
        SetModifiedFlag(1);
        return MoveObjectFaces(object, handleIndex, worldPoint);
    }
    return GeometryPhase(*this, object, kEditFaceMove, step);
}

// Unlike the transforms, the document is marked modified only when the point was actually inserted
// (or, below, deleted).
int CLevelDocument::InsertPathNode(CLevelObj* object, const CVec3& worldPoint) {
    const int result = InsertPathPoint(object, &worldPoint);
    if (result) SetModifiedFlag(1);
    return result;
}

int CLevelDocument::DeletePathNode(CLevelObj* object, const CVec3& worldPoint) {
    const int result = DeletePathPoint(object, &worldPoint);
    if (result) SetModifiedFlag(1);
    return result;
}

int CLevelDocument::DuplicateAt(const CVec3& worldPosition, CLevelObj* object) {
    // The sources are chosen in this order: the given object, then the single current object, then
    // every member of a multiple selection. With none of them, the call returns 0.
    std::vector<CLevelObj*> sources;
    if (object)
        sources.push_back(object);
    else if (gLevelState.currentObject)
        sources.push_back(gLevelState.currentObject);
    else if (gLevelState.multipleSelection)
        sources = gSelection.members;
    else
        return 0;

    std::vector<CLevelObj*> clones;
    CVec3 offset;
    for (size_t i = 0; i < sources.size(); ++i) {
        CLevelObj* source = sources[i];
        if (!source) continue;
        CLevelObj* clone = source->Clone();
        if (!clone) continue;
        CVec3 place;
        source->GetWorldPosition(place);
        // The first source sets the offset that every clone shares, so a multiple selection keeps
        // its arrangement. For example, a first source at (0,0,0) with a target of (5,0,0) gives
        // an offset of (5,0,0), and a second source at (2,1,0) lands at (7,1,0).
        if (i == 0) offset.SetDiff(worldPosition, place);
        place.Add(offset);
        CGroupObj* parent = ParentGroup(source);
        if (parent) {
            // SetPosition takes a position local to the parent, so the world point goes through
            // the inverse of the parent's world matrix.
            CMat4 inverse;
            CMat4::AffineInverse(inverse, parent->worldMatrix);
            inverse.TransformPoint(place);
        }
        clone->SetPosition(place, 0);
        // InsertObject runs the depth check and loads an entity's resource; a clone it refuses is
        // freed and skipped.
        if (!InsertObject(clone, parent)) {
            delete clone;
            continue;
        }
        // The first clone actually inserted opens the step and later clones join it, so one undo
        // removes them all.
        RecordUndo(clone, parent, clones.empty() ? 1 : 0, kEditObjectAdded);
        clones.push_back(clone);
    }
    if (clones.empty()) return 0;
    CommitUndoStep();
    SetModifiedFlag(1);
    SetSelection(&clones);
    return 1;
}
