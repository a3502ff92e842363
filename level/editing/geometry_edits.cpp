// The document's geometry edits: normalisation, hollowing, CSG subtraction
// and realignment to the grid.

#include "level/editing/geometry_edits.h"

#include "level/editing/level_tree_state.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/structural_edits.h"
#include "level/editing/tree_depth.h"
#include "level/editing/undo_stack.h"
#include "level/math/matrix.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

// Set by SubtractInGroup when a group's pieces would nest too deep.
bool gPiecesTooDeep = false;

// A world point in the group's space.
CVec3 ToGroupSpace(const CLevelObj& group, const CVec3& world) {
    // Uses the affine inverse of the group's world matrix, so the group's translation, rotation
    // and scale are all undone.
    CMat4 inverse;
    CMat4::AffineInverse(inverse, group.worldMatrix);
    CVec3 local;
    inverse.TransformPointTo(local, world);
    return local;
}

}  // namespace

int SubtractBlocks(CLevelObj* cutter, CLevelObj* group, std::vector<CLevelObj*>& pieces,
                   std::vector<CLevelObj*>& cutBlocks) {
    // Both the cutter and each block are copied into world space, so the two need not share a
    // matrix.
    if (!cutter || !IsGroupOrRoot(group)) return 0;
    CLevelObj* worldCutter = cutter->CreateWorldCopy();
    if (!worldCutter) return 0;
    int cut = 0;
    const std::vector<CLevelObj*> children = static_cast<CGroupObj*>(group)->children;
    for (CLevelObj* child : children) {
        if (child == cutter || child->type != cutter->type) continue;
        CLevelObj* worldChild = child->CreateWorldCopy();
        if (!worldChild) continue;
        CGroupObj* result = nullptr;
        // A true Subtract with a null result still counts the block as cut, so it is removed with
        // nothing in its place.
        if (worldCutter->Subtract(worldChild, &result)) {
            if (result) {
                result->Normalize();
                result->Recenter(0);
                if (gSettings.editor.groupSubPieces || result->type != OBJ_GROUP) {
                    result->SetPosition(ToGroupSpace(*group, *result->GetPosition()), 0);
                    pieces.push_back(result);
                } else {
                    // When sub-pieces are not grouped, the result's children are lifted out. Each
                    // child's position is relative to the result, so adding the result's position
                    // gives its world place before it is mapped into the group.
                    while (!result->children.empty()) {
                        CLevelObj* piece = result->children.back();
                        result->RemoveChild(piece);
                        CVec3 place;
                        place.SetSum(*piece->GetPosition(), *result->GetPosition());
                        piece->SetPosition(ToGroupSpace(*group, place), 0);
                        pieces.push_back(piece);
                    }
                    // The emptied result group is freed; its pieces now belong to the caller.
                    delete result;
                }
            }
            cutBlocks.push_back(child);
            ++cut;
        }
        delete worldChild;
    }
    delete worldCutter;
    return cut > 0 ? 1 : 0;
}

namespace {

// What a cut does to one group: the blocks it cuts and the pieces that
// take their place.
struct GroupCut {
    CGroupObj* group;
    std::vector<CLevelObj*> pieces;
    std::vector<CLevelObj*> cutBlocks;
};

// The cuts in the group and in its sub-groups that hold objects of the
// cutter's type; the tree is not changed yet.
void CollectCuts(CLevelObj* cutter, CGroupObj* group, std::vector<GroupCut>& cuts) {
    // A group with nothing cut adds no entry. The recursion then descends into each sub-group
    // holding blocks of the cutter's type, so cuts lists a parent before its sub-groups.
    GroupCut cut{group, {}, {}};
    if (SubtractBlocks(cutter, group, cut.pieces, cut.cutBlocks)) cuts.push_back(std::move(cut));
    for (CLevelObj* child : group->children)
        if (child->type == OBJ_GROUP && child->CountKind(cutter->type, 0xFFFFFFFFu) > 0)
            CollectCuts(cutter, static_cast<CGroupObj*>(child), cuts);
}

}  // namespace

int SubtractInGroup(CLevelObj* cutter, CLevelObj* group, int& actionCount) {
    if (!cutter || !IsGroupOrRoot(group)) return 0;
    std::vector<GroupCut> cuts;
    CollectCuts(cutter, static_cast<CGroupObj*>(group), cuts);
    // Pieces kept as a group are a level deeper than the block they replace:
    // when any group cannot take that, nothing is cut anywhere.
    for (const GroupCut& cut : cuts)
        for (CLevelObj* piece : cut.pieces)
            if (!FitsLevelDepth(cut.group, piece)) gPiecesTooDeep = true;
    // Every piece of every cut is freed, so the tree stays as it was. The flag is not cleared
    // here; SubtractObject clears it before the call.
    if (gPiecesTooDeep) {
        for (GroupCut& cut : cuts)
            for (CLevelObj* piece : cut.pieces) delete piece;
        return 0;
    }
    int sum = 0;
    for (GroupCut& cut : cuts) {
        CGroupObj* g = cut.group;
        for (CLevelObj* block : cut.cutBlocks) {
            // A cut block may be a member of a group being built (Add To).
            if (theDocument) theDocument->ForgetSubtree(block);
            // A block that cannot be removed stays and gets no undo action, but its group's pieces
            // are still inserted.
            if (!RemoveFromGroup(block, g)) continue;
            if (gSelection.propertiesObject == block && theDocument)
                theDocument->SetPropertiesObject(nullptr);
            if (theDocument) theDocument->RemoveObjectTreeItems(block, g);
            // If the undo stack does not take the block, it is freed here.
            if (!RecordUndo(block, g, actionCount == 0 ? 1 : 0, kEditObjectRemoved)) delete block;
            ++actionCount;
        }
        for (CLevelObj* piece : cut.pieces) {
            InsertIntoGroup(piece, g);
            if (theDocument) theDocument->AddObjectTreeItems(piece, g);
            RecordUndo(piece, g, actionCount == 0 ? 1 : 0, kEditObjectAdded);
            ++actionCount;
        }
        sum += int(cut.pieces.size());
    }
    return sum;
}

int SnapObjectToGrid(CLevelObj* object, float step) {
    // Returns 0 for a zero step and for an object without a parent, such as the root.
    if (!object || step == 0.0f || !ParentGroup(object)) return 0;
    CVec3 corner;
    object->GetWorldBoxMax(corner);
    CVec3 snapped = corner;
    snapped.Snap(step);
    CVec3 shift;
    // A zero gap means the corner is already aligned, and 0 is returned.
    shift.SetDiff(corner, snapped);
    if (shift == CVec3()) return 0;
    CVec3 world;
    object->GetWorldPosition(world);
    // Moving the world position by the same gap puts the box's maximum corner on the grid. If Snap
    // turns an x of 10.3 into 10, an object at x 5.3 goes to 5.
    world.Sub(shift);
    return MoveObjectTo(object, world);
}

int CLevelDocument::NormalizeObject(CLevelObj* object) {
    if (!object) return 0;
    object->Normalize();
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::HollowObject(CLevelObj** holder) {
    CLevelObj* object = holder ? *holder : nullptr;
    if (!object) return 0;
    // Works in the current group rather than the object's own parent; without a scope, nothing
    // happens.
    CGroupObj* scope = gLevelState.currentGroup;
    if (!scope) return 0;
    CLevelObj* walls = object->MakeHollow(float(gSettings.editor.hollowWall));
    if (!walls) return 0;
    // The walls are a group in the block's place: one level deeper.
    if (!FitsLevelDepth(scope, walls)) {
        delete walls;
        ReportNestedTooDeep();
        return 0;
    }
    // The selection is cleared before the tree changes, so it never points at the freed block.
    ClearSelection();
    if (CLevelObj* old = ReplaceInGroup(object, walls, scope)) {
        // The replaced block is detached from the properties panel, the group being built and the
        // tree view before it is freed.
        if (gSelection.propertiesObject == old) SetPropertiesObject(nullptr);
        ForgetSubtree(old);
        RemoveObjectTreeItems(old, scope);
        delete old;
    }
    AddObjectTreeItems(walls, scope);
    Select(walls);
    *holder = walls;
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::SubtractObject(CLevelObj* object) {
    if (!object || IsGroupOrRoot(object)) return 0;
    ClearSelection();
    int actions = 0;
    int pieces = 0;
    // Cleared before the cut because SubtractInGroup only ever sets it.
    gPiecesTooDeep = false;
    if (CGroupObj* parent = ParentGroup(object)) pieces = SubtractInGroup(object, parent, actions);
    if (gPiecesTooDeep) ReportNestedTooDeep();
    Select(object);
    // Only recorded actions make a step. A cut that only removed blocks commits but returns 0,
    // since the result counts pieces.
    if (actions > 0) {
        CommitUndoStep();
        SetModifiedFlag(1);
    }
    return pieces > 0 ? 1 : 0;
}

int CLevelDocument::RealignToGrid(const std::vector<CLevelObj*>& objects) {
    const std::vector<CLevelObj*> list = objects;
    int moved = 0;
    for (CLevelObj* object : list) {
        if (!object) continue;
        // The move is recorded before the snap so the old place is captured, and the action is
        // dropped when the object does not move. moved, not the record count, marks the first
        // action, so a dropped first record lets the next one start the step.
        const int recorded = RecordUndo(object, nullptr, moved == 0 ? 1 : 0, kEditMove);
        if (SnapObjectToGrid(object, gSettings.editor.gridSize))
            ++moved;
        else if (recorded)
            DropNewestUndoAction();
    }
    if (!moved) return 0;
    RedrawAllViews();
    CommitUndoStep();
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::RealignObjectToGrid(CLevelObj* object) {
    // Sends a one-object list through RealignToGrid, so a single realign also records and commits
    // its undo step.
    return RealignToGrid(std::vector<CLevelObj*>{object});
}
