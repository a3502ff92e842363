/*
 * Applies position, rotation, scale and vertex, edge or face moves to an object that has a parent
 * group, and runs the recentre and normalise recomputations around a drag. Every transform looks
 * up the parent first and returns 0 without one. It then changes the object, updates it with the
 * parent's world matrix and refreshes the parent's bounds and changed mark. The recompute path
 * picks a 32-bit word from the session settings for each operation and masks it to the object's or
 * the parent's nibbles. It takes one byte of that word and lets RefreshObjectAfterEdit act on the
 * byte's bits.
 */
#include "level/editing/object_transforms.h"

#include "level/objects/edit_handles.h"
#include "level/services/level_state.h"
#include "level/editing/level_tree_state.h"
#include "level/math/matrix.h"
#include "level/services/settings_records.h"

namespace {

// The parent's bounds and changed mark after one of its children changed.
void MarkParentChanged(CGroupObj& parent) {
    parent.UpdateBounds();
    parent.changed = 1;
}

// The world point in the object's own coordinates.
CVec3 ToObjectSpace(const CLevelObj& object, const CVec3& worldPoint) {
    CMat4 inverse;
    // Uses the object's stored worldMatrix, so the point lands in the space the object had at its
    // last update.
    CMat4::AffineInverse(inverse, object.worldMatrix);
    CVec3 local;
    inverse.TransformPointTo(local, worldPoint);
    return local;
}

// After a vertex, edge or face move that changed the object.
int AfterGeometryMove(CLevelObj& object, CGroupObj& parent, int changed) {
    if (!changed) return 0;
    object.Update(parent.worldMatrix, 0);
    MarkParentChanged(parent);
    return 1;
}

bool IsRoot(const CLevelObj* object) {
    return object && IsObjFamily(object->type, OBJ_ROOT);
}

void RebuildOwnHandles(CLevelObj* object) {
    CEditHandles* handles = gLevelState.editHandles;
    if (handles && handles->object == object) handles->Build(handles->mode);
}

}  // namespace

int MoveObjectTo(CLevelObj* object, const CVec3& worldPosition) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    CMat4 inverse;
    CMat4::AffineInverse(inverse, parent->worldMatrix);
    CVec3 local;
    // The position is relative to the parent, hence the parent's inverse rather than the object's.
    inverse.TransformPointTo(local, worldPosition);
    return SetObjectLocalPosition(object, local);
}

int SetObjectLocalPosition(CLevelObj* object, const CVec3& position) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    object->SetPosition(position, 0);
    object->Update(parent->worldMatrix, 16);
    MarkParentChanged(*parent);
    return 1;
}

int RotateObject(CLevelObj* object, const CVec3& rotation) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    object->SetRotation(rotation, 0);
    object->Update(parent->worldMatrix, 16);
    MarkParentChanged(*parent);
    return 1;
}

int ScaleObject(CLevelObj* object, const CVec3& scale) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    // An unchanged scale is refused before the minimum check; (1, 0.005, 1) is refused by the
    // minimum.
    if (*object->GetScale() == scale) return 0;
    if (scale.x < 0.01f || scale.y < 0.01f || scale.z < 0.01f) return 0;
    object->SetScale(scale, 0);
    object->Update(parent->worldMatrix, 16);
    MarkParentChanged(*parent);
    return 1;
}

int MoveObjectVertices(CLevelObj* object, int handleIndex, const CVec3& worldPoint) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    return AfterGeometryMove(*object, *parent,
                             object->MoveVertex(handleIndex, ToObjectSpace(*object, worldPoint)));
}

int MoveObjectEdges(CLevelObj* object, int index, int secondIndex, const CVec3& worldPoint) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    return AfterGeometryMove(*object, *parent,
                             object->MoveEdge(index, secondIndex, ToObjectSpace(*object, worldPoint)));
}

int MoveObjectFaces(CLevelObj* object, int handleIndex, const CVec3& worldPoint) {
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    return AfterGeometryMove(*object, *parent,
                             object->MoveFace(handleIndex, ToObjectSpace(*object, worldPoint)));
}

int InsertPathPoint(CLevelObj* object, const CVec3*) {
    return object ? object->InsertPoint(0) : 0;
}

int DeletePathPoint(CLevelObj* object, const CVec3*) {
    return object ? object->DeletePoint(0) : 0;
}

int BeginDragMode(CLevelObj* object, int operation) {
    if (!object || !object->CanEdit(operation)) return 0;
    return object->BeginEdit(operation) ? 1 : 0;
}

int EndDragMode() {
    return 1;
}

int RefreshObjectAfterEdit(CLevelObj* object, int flagsByte) {
    if (!object || flagsByte == 0) return 0;
    int count = 0;
    // A single bit asks for a recentre, and an object of the root family is never recentred.
    if ((flagsByte & kRecomputeRecenter) && !IsRoot(object)) {
        object->Recenter(0);
        count = 1;
    }
    // Normalising needs both bits of 0x0C; 0x04 alone does nothing. A byte of 0x2E on an object
    // with a non-root parent recentres it, normalises it and recentres the parent, for a count of
    // 3.
    if ((flagsByte & kRecomputeNormalize) == kRecomputeNormalize) {
        object->Normalize();
        ++count;
    }
    if (CGroupObj* parent = ParentGroup(object)) {
        if ((flagsByte & kRecomputeParentRecenter) && !IsRoot(parent)) {
            parent->Recenter(0);
            ++count;
        }
        if ((flagsByte & kRecomputeParentNormalize) == kRecomputeParentNormalize) {
            parent->Normalize();
            ++count;
        }
        // With nothing recomputed, there is no update and no handle rebuild.
        if (count == 0) return 0;
        parent->Update(parent->GetParentMatrix(), 2);
    } else {
        if (count == 0) return 0;
        object->Update(object->GetParentMatrix(), 2);
    }
    RebuildOwnHandles(object);
    return count;
}

int RecomputeWord(const CLevelObj* object, int operation) {
    if (!object) return 0;
    const CSessionPrefs& s = gSettings.session;
    const bool group = IsObjFamily(object->type, OBJ_GROUP);
    switch (operation) {
        case 1:
            return group ? s.groupMoveRecompute : s.moveRecompute;
        case 2:
            return group ? s.groupRotateRecompute : s.rotateRecompute;
        case 3:
            return group ? s.groupScaleRecompute : s.scaleRecompute;
        case 4:
        // The four geometry operations share one word, for groups as well.
        case 5:
        case 6:
        case 7:
            return s.vertexRecompute;
        default:
            return 0;
    }
}

int RefreshEditedObject(int duringDrag, CLevelObj* object, int operation, int direction) {
    if (!object || operation < 1 || operation > 7) return 0;
    uint32_t word = uint32_t(RecomputeWord(object, operation));
    // The object's bits live in the low nibble of each byte and the parent's in the high one. Word
    // 0x00CE002E with direction < 0 becomes 0x00C00020. Its byte 0, used during a drag, is 0x20, a
    // parent recentre; its byte 2 is 0xC0, a parent normalise.
    if (direction > 0) word &= 0x0F0F0F0Fu;
    if (direction < 0) word &= 0xF0F0F0F0u;
    if (word == 0) return 0;
    const int byte = duringDrag ? int(word & 0xFF) : int(word >> 16 & 0xFF);
    return RefreshObjectAfterEdit(object, byte);
}
