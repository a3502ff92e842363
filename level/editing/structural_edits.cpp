// The document's structural edits: insert, add, detach, remove and delete,
// copy and paste, a new group, grouping and ungrouping, and moving into
// another group; with the tree operations they build on.

#include "level/editing/structural_edits.h"

#include <new>
#include <unordered_set>

#include "level/editing/level_tree_state.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/snapping.h"
#include "level/editing/tree_depth.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/editing/working_copy.h"
#include "level/entities/entity_object.h"
#include "level/files/lvx_writer.h"
#include "level/math/matrix.h"
#include "level/objects/edit_handles.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

namespace {

// The objects of the list that no other object of the list contains: a
// deletion that takes a group takes what lies inside it along, so an object
// inside is left to its ancestor instead of being taken out of it (its undo
// would look for a parent that is itself out of the tree).
std::vector<CLevelObj*> OutermostObjects(const std::vector<CLevelObj*>& list) {
    const std::unordered_set<const CBody*> listed(list.begin(), list.end());
    std::vector<CLevelObj*> outermost;
    outermost.reserve(list.size());
    for (CLevelObj* object : list) {
        if (!object) continue;
        bool inside = false;
        for (const CBody* up = object->parent; up && !inside; up = up->parent) inside = listed.count(up) > 0;
        if (!inside) outermost.push_back(object);
    }
    return outermost;
}

// The file an entity names (without folder), or null for none.
const char* EntityFileName(const CLevelObj* object) {
    if (!object || !IsObjFamily(object->type, OBJ_ENTITY)) return nullptr;
    const auto* entity = dynamic_cast<const CEntityObj*>(object);
    const char* name = entity ? entity->GetFileName() : nullptr;
    return name && *name ? name : nullptr;
}

void MarkGroupChanged(CGroupObj& group) {
    group.UpdateBounds();
    group.changed = 1;
}

// Where pasted and new objects go: the active view's 3-D cursor, or its
// mouse position in world coordinates when it knows one.
CVec3 PastePoint() {
    CVec3 point;
    GetActiveViewCursor3D(point);
    ActiveViewCursorToWorld(point);
    return point;
}

}  // namespace

// --- Tree operations.

int InsertIntoGroup(CLevelObj* object, CLevelObj* group, int index) {
    if (!object || !IsGroupOrRoot(group) || object->parent) return 0;
    auto& g = static_cast<CGroupObj&>(*group);
    if (index < 0 || size_t(index) >= g.children.size()) {
        g.AppendChild(object);
    } else {
        g.children.insert(g.children.begin() + index, object);
        object->parent = &g;
    }
    object->Update(g.worldMatrix, 16);
    MarkGroupChanged(g);
    return 1;
}

CLevelObj* RemoveFromGroup(CLevelObj* object, CLevelObj* group) {
    if (!object || !IsGroupOrRoot(group)) return nullptr;
    auto& g = static_cast<CGroupObj&>(*group);
    int index = -1;
    for (size_t i = 0; i < g.children.size(); ++i)
        if (g.children[i] == object) index = int(i);
    CLevelObj* removed = g.RemoveChild(object);
    MarkGroupChanged(g);
    if (removed) NoteRemovedChild(removed, &g, index);
    return removed;
}

CLevelObj* ReplaceInGroup(CLevelObj* oldObject, CLevelObj* newObject, CLevelObj* group) {
    if (!oldObject || !newObject || !group) return nullptr;
    CLevelObj* removed = RemoveFromGroup(oldObject, group);
    if (removed) {
        newObject->SetPosition(*removed->GetPosition(), 0);
        newObject->SetRotation(*removed->GetRotation(), 0);
        newObject->SetScale(*removed->GetScale(), 0);
    }
    InsertIntoGroup(newObject, group);
    return removed;
}

int MoveToGroup(CLevelObj* object, CLevelObj* group) {
    CGroupObj* oldParent = ParentGroup(object);
    if (!oldParent || !IsGroupOrRoot(group) || IsObjFamily(object->type, OBJ_ROOT) || group == oldParent)
        return 0;
    // A group cannot go into itself or anything below it, nor deeper than
    // the level can be read again.
    if (IsInSubtree(group, object) || !FitsLevelDepth(group, object)) return 0;
    CVec3 world;
    object->GetWorldPosition(world);
    oldParent->RemoveChild(object);
    oldParent->Update(oldParent->GetParentMatrix(), 0);
    object->SetPosition(CVec3(), 1);
    InsertIntoGroup(object, group);
    MoveObjectTo(object, world);
    group->Update(group->GetParentMatrix(), 0);
    group->changed = 1;
    return 1;
}

// --- Insert, add, detach, remove, delete.

int CLevelDocument::InsertObject(CLevelObj* object, CLevelObj* group, int index) {
    if (!object || !group) return 0;
    if (!FitsLevelDepth(group, object)) {
        ReportNestedTooDeep();
        return 0;
    }
    CResourceEntry* entry = nullptr;
    if (const char* file = EntityFileName(object)) {
        entry = AddResource(file);
        if (entry) LoadResource(entry, 0);
    }
    if (!InsertIntoGroup(object, group, index)) {
        if (entry) ReleaseResource(entry);
        return 0;
    }
    AddObjectTreeItems(object, group);
    return 1;
}

int CLevelDocument::AddObject(CLevelObj* object, CLevelObj* group) {
    const int result = InsertObject(object, group);
    if (!result) return 0;
    if (RecordUndo(object, group, 1, kEditObjectAdded)) CommitUndoStep();
    SetModifiedFlag(1);
    return result;
}

void CLevelDocument::ForgetSubtree(CLevelObj* object) {
    if (!object) return;
    // A drag that holds part of it lets go before anything else changes.
    ReleaseHeldObjects(object);
    // Nothing of the selection and editing state may keep pointing into the
    // sub-tree that leaves (a group of members, the object under vertex
    // editing, its handles).
    const std::vector<CLevelObj*> members = gSelection.members;
    for (CLevelObj* member : members)
        if (IsInSubtree(member, object)) RemoveFromMultiSelection(member);
    if (gTreeState.pendingObject && IsInSubtree(gTreeState.pendingObject, object)) ClearPendingDeselect();
    if (gTreeState.editedObject && IsInSubtree(gTreeState.editedObject, object)) BeginObjectEdit(nullptr);
    if (gLevelState.editHandles && IsInSubtree(gLevelState.editHandles->object, object)) DestroyEditHandles();
    // A scope that leaves with it (an undone Add of the group the designer
    // has scoped into) gives way to the group the object leaves.
    if (gLevelState.currentGroup && IsInSubtree(gLevelState.currentGroup, object))
        if (CGroupObj* parent = ParentGroup(object)) SetScope(parent, 0, 0);
    // Nor the Object Properties pages, whichever way the object leaves.
    DropObjectPages(object);
}

CLevelObj* CLevelDocument::DetachObject(CLevelObj* object, CLevelObj* group) {
    if (!object || !group || ParentGroup(object) != group) return nullptr;
    if (gLevelState.currentObject) ClearSelection();
    if (gSelection.propertiesObject) SetPropertiesObject(nullptr);
    ForgetSubtree(object);

    CLevelObj* removed = RemoveFromGroup(object, group);
    if (!removed) return nullptr;
    if (const char* file = EntityFileName(removed)) ReleaseResourceByName(file);
    RemoveObjectTreeItems(removed, group);
    return removed;
}

CLevelObj* CLevelDocument::RemoveObject(CLevelObj* object) {
    if (!object) return nullptr;
    CLevelObj* removed = DetachObject(object, ParentGroup(object));
    if (removed) SetModifiedFlag(1);
    return removed;
}

int CLevelDocument::DeleteObject(CLevelObj* object) {
    if (!object) return 0;
    CLevelObj* parent = ParentGroup(object);
    if (!RemoveObject(object)) return 0;
    if (RecordUndo(object, parent, 1, kEditObjectRemoved))
        CommitUndoStep();
    else
        delete object;
    return 1;
}

int CLevelDocument::DeleteObjects(const std::vector<CLevelObj*>* objects) {
    if (!objects || objects->empty()) return 1;
    // The array may be the selection's member list, which removing changes.
    const std::vector<CLevelObj*> list = OutermostObjects(*objects);
    bool removedAny = false;
    bool recorded = false;
    for (CLevelObj* object : list) {
        CLevelObj* parent = ParentGroup(object);
        if (!RemoveObject(object)) continue;
        // The step starts with the first object actually removed.
        if (RecordUndo(object, parent, removedAny ? 0 : 1, kEditObjectRemoved))
            recorded = true;
        else
            delete object;
        removedAny = true;
    }
    if (recorded) CommitUndoStep();
    return removedAny ? 1 : 0;
}

// --- Copy and paste, new group, prefab.

void CLevelDocument::CopyObject(CLevelObj* object) {
    CopyToClipboard(object);
    UpdateAllCommands();
}

void CLevelDocument::CopyObjects(const std::vector<CLevelObj*>* objects) {
    if (!objects) return;
    CopySelectionToClipboard(objects);
    UpdateAllCommands();
}

int CLevelDocument::Paste() {
    std::vector<CLevelObj*> clones;
    PasteClipboard(&clones);
    if (clones.empty()) return 0;
    CGroupObj* scope = gLevelState.currentGroup;
    // All of the clipboard or nothing: told once, not for every clone.
    for (CLevelObj* clone : clones) {
        if (scope && !FitsLevelDepth(scope, clone)) {
            for (CLevelObj* drop : clones) delete drop;
            ReportNestedTooDeep();
            return 0;
        }
    }
    std::vector<CLevelObj*> inserted;
    for (CLevelObj* clone : clones) {
        CVec3 point = PastePoint();
        SnapPosition(point, CVec3());
        CVec3 place;
        place.SetSum(point, *clone->GetPosition());
        clone->SetPosition(place, 1);
        if (!InsertObject(clone, scope)) {
            delete clone;
            continue;
        }
        MoveObjectTo(clone, place);
        inserted.push_back(clone);
    }
    if (inserted.empty()) return 0;
    SetModifiedFlag(1);
    bool recorded = false;
    for (CLevelObj* clone : inserted)
        if (RecordUndo(clone, scope, recorded ? 0 : 1, kEditObjectAdded)) recorded = true;
    if (recorded) CommitUndoStep();
    SelectObjects(inserted);
    return 1;
}

int CLevelDocument::NewGroup() {
    CGroupObj* scope = gLevelState.currentGroup;
    if (!scope) return 0;
    CLevelObj* group = CLevelObj::Create(OBJ_GROUP);
    if (!group) return 0;
    group->SetPosition(PastePoint(), 1);
    group->SetRotation(CVec3(), 1);
    group->SetScale(CVec3(1.0f, 1.0f, 1.0f), 1);
    if (!AddObject(group, scope)) {
        delete group;
        return 0;
    }
    Select(group);
    return 1;
}

int CLevelDocument::SavePrefab(const char* path, CLevelObj* object) {
    return WritePrefabSource(path, object, 1) ? 1 : 0;
}

// --- Grouping.

CGroupObj* CLevelDocument::GroupSelection(const std::vector<CLevelObj*>& objects) {
    if (objects.size() < 2) return nullptr;
    // The members go one group deeper: refused before anything (the undo
    // history too) is changed.
    if (CGroupObj* parent = ParentGroup(objects[0])) {
        for (const CLevelObj* object : objects) {
            if (object && ParentGroup(object) == parent && !FitsLevelDepth(parent, object, 1)) {
                ReportNestedTooDeep();
                return nullptr;
            }
        }
    }
    ClearUndo();
    const std::vector<CLevelObj*> list = objects;
    CGroupObj* parent = ParentGroup(list[0]);
    if (!parent) return nullptr;
    for (const CLevelObj* object : list)
        if (!object || ParentGroup(object) != parent) return nullptr;
    CLevelObj* made = CLevelObj::Create(OBJ_GROUP);
    auto* group = dynamic_cast<CGroupObj*>(made);
    if (!group) {
        delete made;
        return nullptr;
    }
    group->SetPosition(*list[0]->GetPosition(), 0);
    int moved = 0;
    for (CLevelObj* object : list) {
        if (!parent->RemoveChild(object)) continue;
        RemoveObjectTreeItems(object, parent);
        CVec3 place;
        place.SetDiff(*object->GetPosition(), *group->GetPosition());
        object->SetPosition(place, 0);
        group->AppendChild(object);
        ++moved;
    }
    if (!moved) {
        delete group;
        return nullptr;
    }
    parent->AppendChild(group);
    AddObjectTreeItems(group, parent);
    parent->Refresh(0);
    SetModifiedFlag(1);
    return group;
}

int CLevelDocument::Ungroup(CLevelObj* object) {
    if (!object || object->type != OBJ_GROUP) return 0;
    CGroupObj* parent = ParentGroup(object);
    if (!parent) return 0;
    auto* group = static_cast<CGroupObj*>(object);
    group->Normalize();
    const CVec3 place = *group->GetPosition();
    if (!DetachObject(group, parent)) return 0;
    while (!group->children.empty()) {
        CLevelObj* child = group->children.front();
        group->RemoveChild(child);
        CVec3 p;
        p.SetSum(*child->GetPosition(), place);
        child->SetPosition(p, 0);
        parent->AppendChild(child);
        AddObjectTreeItems(child, parent);
    }
    delete group;
    parent->Refresh(0);
    parent->UpdateBounds();
    ClearUndo();
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::MoveIntoGroup(CLevelObj* object, CLevelObj* group, int redraw) {
    if (!object || !group) return 0;
    CGroupObj* oldParent = ParentGroup(object);
    if (oldParent == group) return 1;
    if (IsGroupOrRoot(group) && !IsInSubtree(group, object) && !FitsLevelDepth(group, object)) {
        ReportNestedTooDeep();
        return 0;
    }
    if (gLevelState.currentObject) ClearSelection();
    int index = -1;
    if (oldParent)
        for (size_t i = 0; i < oldParent->children.size(); ++i)
            if (oldParent->children[i] == object) index = int(i);
    // One undo step, applied newest first: out of the new group, back into
    // the old one at its old place, its old local position. (Clearing the
    // whole history for a drag in the Objects tree threw away the user's
    // earlier steps.)
    const int recorded = oldParent ? RecordUndo(object, nullptr, 1, kEditMove) : 0;
    const int result = MoveToGroup(object, group);
    if (!result) {
        if (recorded) DiscardUndoStep();
        return 0;
    }
    // The members of a multiple selection share one parent: the moved
    // object leaves it.
    RemoveFromMultiSelection(object);
    if (recorded) {
        NoteRemovedChild(object, oldParent, index);
        if (RecordUndo(object, oldParent, 0, kEditObjectReinserted) &&
            RecordUndo(object, nullptr, 0, kEditObjectDetached))
            CommitUndoStep();
    }
    SetModifiedFlag(1);
    if (redraw) RedrawAllViews();
    return result;
}
