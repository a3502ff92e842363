/*
 * Undo actions that record part of an object's state and restore it when applied, finding the live
 * objects again by serial id through a walk from gLevelState.root, since pointers may have
 * changed. CreateUndoAction chooses the class from the edit type. Two module globals carry state
 * between calls: lastRemoval keeps the child index of the latest removal until one action takes
 * it, and handedOver passes the object a detach took out to the re-insertion applied right after
 * it. Actions that own clones free them in their destructors only when the clone never went back
 * into the tree.
 */
#include "level/editing/undo_actions.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "level/blocks/face_surface.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_transforms.h"
#include "level/editing/undo_stack.h"
#include "level/editing/working_copy.h"
#include "level/entities/entity_object.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

namespace {

// An id of 0 means that object is not wanted.
struct IdSearch {
    int32_t objectId;
    int32_t parentId;
    CLevelObj* object = nullptr;
    CLevelObj* parent = nullptr;
};

int VisitForIds(CLevelObj* o, void* user) {
    auto& s = *static_cast<IdSearch*>(user);
    // Only the first object with a matching serial is kept.
    if (s.objectId && !s.object && o->serial == s.objectId) s.object = o;
    if (s.parentId && !s.parent && o->serial == s.parentId) s.parent = o;
    // Returns 0 once every wanted id has been found, 1 otherwise.
    const bool done = (!s.objectId || s.object) && (!s.parentId || s.parent);
    return done ? 0 : 1;
}

struct PointerSearch {
    const CLevelObj* wanted;
    bool found = false;
};

int VisitForPointer(CLevelObj* o, void* user) {
    auto& s = *static_cast<PointerSearch*>(user);
    if (o == s.wanted) {
        s.found = true;
        return 0;
    }
    return 1;
}

// Gives every object of the clone's sub-tree the serial id of the matching
// object of the original (child i to child i, same type code required).
void CopySerialIds(CLevelObj& clone, const CLevelObj& original) {
    // A type mismatch stops copying for that branch; children are paired by index up to the
    // shorter list.
    if (clone.type != original.type) return;
    clone.serial = original.serial;
    if (!IsGroupOrRoot(&clone)) return;
    auto& cloneGroup = static_cast<CGroupObj&>(clone);
    const auto& originalGroup = static_cast<const CGroupObj&>(original);
    const size_t n = std::min(cloneGroup.children.size(), originalGroup.children.size());
    for (size_t i = 0; i < n; ++i) CopySerialIds(*cloneGroup.children[i], *originalGroup.children[i]);
}

int ChildIndex(const CGroupObj& group, const CLevelObj* child) {
    for (size_t i = 0; i < group.children.size(); ++i)
        if (group.children[i] == child) return int(i);
    return -1;
}

struct RemovedChildNote {
    const CLevelObj* object = nullptr;
    const CGroupObj* group = nullptr;
    int index = -1;
};

// Holds only one note; TakeRemovedChildIndex clears it whether or not it matches.
RemovedChildNote lastRemoval;

}  // namespace

bool FindUndoObjects(int32_t objectId, int32_t parentId, CLevelObj*& outObject, CGroupObj*& outParent) {
    outObject = nullptr;
    outParent = nullptr;
    if (!theDocument || !gLevelState.root) return false;
    IdSearch s{objectId, parentId};
    if (objectId || parentId) gLevelState.root->ForEach(VisitForIds, &s);
    // Fails when any wanted id is missing; with both ids 0 it succeeds and returns two nulls.
    if ((objectId && !s.object) || (parentId && !s.parent)) return false;
    outObject = s.object;
    // A parent that is found but is not a group gives success with a null parent.
    if (IsGroupOrRoot(s.parent)) outParent = static_cast<CGroupObj*>(s.parent);
    return true;
}

int IsObjectInTree(const CLevelObj* object) {
    if (!object || !theDocument || !gLevelState.root) return 0;
    PointerSearch s{object};
    gLevelState.root->ForEach(VisitForPointer, &s);
    return s.found ? 1 : 0;
}

void DeleteUnlessInTree(CLevelObj* object) {
    if (!object || !theDocument || !gLevelState.root) return;
    // An object that is back in the tree belongs to the tree and is left alone.
    if (!IsObjectInTree(object)) delete object;
}

void NoteRemovedChild(const CLevelObj* object, const CGroupObj* group, int index) {
    lastRemoval = RemovedChildNote{object, group, index};
}

int TakeRemovedChildIndex(const CLevelObj* object, const CLevelObj* group) {
    const RemovedChildNote note = lastRemoval;
    lastRemoval = RemovedChildNote{};
    // For example, after NoteRemovedChild(a, g, 3), a call of Take(a, g) returns 3, and a second
    // call returns -1 because the note is cleared.
    return note.object == object && note.group == group ? note.index : -1;
}

// --- Snapshot.

CUndoSnapshot::CUndoSnapshot(const CLevelObj& object, CLevelObj* clone_)
    : CUndoAction(0, object.serial, 0), clone(clone_) {
    // The clone carries the original serials, so actions recorded later still find the objects
    // after this snapshot replaces them.
    if (clone) CopySerialIds(*clone, object);
}

CUndoSnapshot::~CUndoSnapshot() {
    DeleteUnlessInTree(clone);
}

CLevelObj* CUndoSnapshot::Apply() {
    CLevelObj* live = nullptr;
    CGroupObj* unused = nullptr;
    if (!clone || !FindUndoObjects(objectId, 0, live, unused)) return nullptr;
    CGroupObj* parent = ParentGroup(live);
    if (!parent) return nullptr;
    // The index is read before the detach, so the clone goes back into the same slot.
    const int index = ChildIndex(*parent, live);
    CLevelObj* detached = theDocument->DetachObject(live, parent);
    if (!detached) return nullptr;
    DeleteUnlessInTree(detached);
    // On success the tree owns the clone and the pointer is dropped; on failure the destructor
    // frees it. The action always returns null.
    if (theDocument->InsertObject(clone, parent, index)) clone = nullptr;
    return nullptr;
}

// --- Position, geometry, transform.

CUndoPosition::CUndoPosition(CLevelObj& object) : CUndoPosition(kEditMove, object) {}

CUndoPosition::CUndoPosition(int type_, CLevelObj& object)
    : CUndoAction(type_, object.serial, 0), position(*object.GetPosition()) {}

CLevelObj* CUndoPosition::Apply() {
    CLevelObj* object = nullptr;
    CGroupObj* unused = nullptr;
    if (!FindUndoObjects(objectId, 0, object, unused)) return nullptr;
    // Restores the local position recorded when the action was made.
    SetObjectLocalPosition(object, position);
    return object;
}

CUndoGeometry::CUndoGeometry(CLevelObj& object, CLevelObj* clone_)
    : CUndoGeometry(kEditSnapshot, object, clone_) {}

CUndoGeometry::CUndoGeometry(int type_, CLevelObj& object, CLevelObj* clone_)
    : CUndoPosition(type_, object), clone(clone_) {}

CUndoGeometry::~CUndoGeometry() {
    delete clone;
}

CLevelObj* CUndoGeometry::Apply() {
    CLevelObj* object = CUndoPosition::Apply();
    if (object && clone) {
        // An entity's file goes back through the document, which moves the
        // resource reference from the file it has now to the old one.
        const auto* old = dynamic_cast<const CEntityObj*>(clone);
        const auto* now = dynamic_cast<const CEntityObj*>(object);
        if (old && now) {
            // A null file name counts as empty; the names are compared case-insensitively.
            const char* oldFile = old->GetFileName() ? old->GetFileName() : "";
            const char* nowFile = now->GetFileName() ? now->GetFileName() : "";
            if (strcasecmp(oldFile, nowFile) != 0) theDocument->SetEntityFile(object, oldFile, false);
        }
        // The clone is consumed here and set to null, so a second Apply restores only the
        // position.
        CommitObjectEdit(object, clone);
        delete clone;
        clone = nullptr;
        // The copy brought the world placement of the time it was taken;
        // the parent may have moved since without an undo step of its own.
        if (CGroupObj* parent = ParentGroup(object)) object->Update(parent->worldMatrix, 0);
    }
    return object;
}

CUndoTransform::CUndoTransform(int type_, CLevelObj& object, CLevelObj* clone_)
    : CUndoGeometry(type_, object, clone_),
      vector(type_ == kEditRotate ? *object.GetRotation() : *object.GetScale()) {}

CLevelObj* CUndoTransform::Apply() {
    CLevelObj* object = CUndoGeometry::Apply();
    if (!object) return nullptr;
    // After the geometry comes back, the recorded rotation or scale vector is applied again.
    if (type == kEditRotate)
        RotateObject(object, vector);
    else
        ScaleObject(object, vector);
    return object;
}

// --- Added and removed objects.

namespace {

// The object the detach of the step being undone took out of the tree, for
// the re-insertion applied right after it (a move into another group): the
// object as it is now, which an undone snapshot may have replaced by a copy
// since the move was recorded.
struct HandedOver {
    CLevelObj* object = nullptr;
    int32_t serial = 0;
} handedOver;

}  // namespace

CUndoAdd::CUndoAdd(const CLevelObj& object, bool deleteOnApply_)
    : CUndoAction(kEditObjectAdded, object.serial, 0), deleteOnApply(deleteOnApply_) {}

CLevelObj* CUndoAdd::Apply() {
    CLevelObj* object = nullptr;
    CGroupObj* unused = nullptr;
    if (!FindUndoObjects(objectId, 0, object, unused)) return nullptr;
    CGroupObj* parent = ParentGroup(object);
    // An object without a parent (the root) is not detached.
    if (!parent) return deleteOnApply ? nullptr : object;
    CLevelObj* detached = theDocument->DetachObject(object, parent);
    // The detached variant keeps the object alive and hands it to the following CUndoRemove
    // through handedOver.
    if (!deleteOnApply) {
        if (detached) handedOver = HandedOver{detached, objectId};
        return detached;
    }
    DeleteUnlessInTree(detached);
    return nullptr;
}

// A reinsertion action owns nothing when made; it gets its object at Apply time from handedOver.
CUndoRemove::CUndoRemove(CLevelObj* object_, const CLevelObj& parent, bool owned_, int childIndex_)
    : CUndoAction(kEditObjectRemoved, object_->serial, parent.serial),
      object(owned_ ? object_ : nullptr),
      owned(owned_),
      childIndex(childIndex_) {}

CUndoRemove::~CUndoRemove() {
    if (owned) DeleteUnlessInTree(object);
}

CLevelObj* CUndoRemove::Apply() {
    if (!owned) {
        // The hand-over is cleared in every case and used only when its serial matches this
        // action's.
        const HandedOver taken = std::exchange(handedOver, HandedOver{});
        if (taken.object && taken.serial == objectId) object = taken.object;
    }
    if (!object) return nullptr;
    // The object itself is out of the tree: only its parent is looked up.
    CLevelObj* unused = nullptr;
    CGroupObj* parent = nullptr;
    if (!FindUndoObjects(0, parentId, unused, parent) || !parent) return nullptr;
    if (!theDocument->InsertObject(object, parent, childIndex)) return nullptr;
    CLevelObj* restored = object;
    AddRestoredObject(restored);
    // The tree owns the object now, so the destructor finds null and deletes nothing.
    object = nullptr;
    return restored;
}

// --- Face textures.

CUndoTextures::CUndoTextures(CLevelObj& object) : CUndoAction(kEditFaceTextures, object.serial, 0) {
    const int count = object.GetFaceCount();
    // A negative face count records no faces.
    faces.resize(size_t(count > 0 ? count : 0));
    for (int i = 0; i < int(faces.size()); ++i) {
        FaceRecord& f = faces[size_t(i)];
        if (const CSurface* surface = object.GetFaceSurface(i)) {
            // The length is bounded by the array, so a name that fills it without a terminator
            // still copies correctly.
            const size_t length = strnlen(surface->textureName, sizeof surface->textureName);
            f.name.reset(new char[length + 1]);
            memcpy(f.name.get(), surface->textureName, length);
            f.name[length] = '\0';
        }
        int xOffset = 0, yOffset = 0;
        object.GetFaceMapping(xOffset, yOffset, f.xScale, f.yScale, f.rotation, i);
        f.xOffset = float(xOffset);
        f.yOffset = float(yOffset);
        int flags = 0;
        object.GetFaceShading(f.ambient, f.albedo, flags, i);
        f.flags = flags;
    }
}

// Makes one record for each distinct non-empty texture name, compared case-insensitively. An
// existing material entry is copied; otherwise only its key is stored, with existed left false.
void CUndoTextures::RecordMaterials() {
    materials.clear();
    if (!theDocument) return;
    for (const FaceRecord& f : faces) {
        if (!f.name || !f.name[0]) continue;
        const bool seen = std::any_of(materials.begin(), materials.end(), [&](const MaterialRecord& m) {
            return strcasecmp(m.entry.key, f.name.get()) == 0;
        });
        if (seen) continue;
        MaterialRecord record;
        if (const CMaterialEntry* entry = theDocument->FindMaterial(f.name.get())) {
            record.entry = *entry;
            record.existed = true;
        } else {
            CopyNameField(record.entry.key, f.name.get(), sizeof record.entry.key);
        }
        materials.push_back(record);
    }
}

CLevelObj* CUndoTextures::Apply() {
    CLevelObj* object = nullptr;
    CGroupObj* unused = nullptr;
    if (!FindUndoObjects(objectId, 0, object, unused)) return nullptr;
    for (int i = 0; i < int(faces.size()); ++i) {
        const FaceRecord& f = faces[size_t(i)];
        // A face that had no surface gets a null name back.
        object->SetFaceTexture(f.name.get(), i);
        object->SetFaceMapping(int(f.xOffset), int(f.yOffset), f.xScale, f.yScale, f.rotation, i);
        object->SetFaceShading(f.ambient, f.albedo, f.flags, i);
    }
    std::vector<CMaterialEntry>& table = theDocument->materials;
    for (const MaterialRecord& m : materials) {
        // Materials that existed get their old entry back; any others were added after the record
        // was taken, so every entry with their key is erased.
        if (m.existed) {
            theDocument->SetMaterial(m.entry);
            continue;
        }
        table.erase(
            std::remove_if(table.begin(), table.end(),
                           [&](const CMaterialEntry& e) { return strcasecmp(e.key, m.entry.key) == 0; }),
            table.end());
    }
    return object;
}

// --- Making actions.

CUndoAction* CreateUndoAction(CLevelObj* object, CLevelObj* parent, int type) {
    if (!object) return nullptr;
    // Allocation uses nothrow; when an action cannot be made, its clone is freed and null is
    // returned. Vertex, edge, face and snapshot types all build an action whose type is
    // kEditSnapshot.
    switch (type) {
        case 0: {
            CLevelObj* clone = object->Clone();
            if (!clone) return nullptr;
            auto* action = new (std::nothrow) CUndoSnapshot(*object, clone);
            if (!action) delete clone;
            return action;
        }
        case kEditMove:
            return new (std::nothrow) CUndoPosition(*object);
        case kEditRotate:
        case kEditScale:
        case kEditVertexMove:
        case kEditEdgeMove:
        case kEditFaceMove:
        case kEditSnapshot: {
            CLevelObj* clone = object->Clone();
            if (!clone) return nullptr;
            CUndoAction* action = nullptr;
            if (type == kEditRotate || type == kEditScale)
                action = new (std::nothrow) CUndoTransform(type, *object, clone);
            else
                action = new (std::nothrow) CUndoGeometry(*object, clone);
            if (!action) delete clone;
            return action;
        }
        case kEditObjectAdded:
        case kEditObjectDetached:
            return new (std::nothrow) CUndoAdd(*object, type == kEditObjectAdded);
        case kEditObjectRemoved:
        case kEditObjectReinserted:
            // Both the removed and the reinserted cases store the parent's serial, so they need a
            // parent.
            if (!parent) return nullptr;
            return new (std::nothrow) CUndoRemove(object, *parent, type == kEditObjectRemoved,
                                                  TakeRemovedChildIndex(object, parent));
        case kEditFaceTextures:
            return new (std::nothrow) CUndoTextures(*object);
        default:
            return nullptr;
    }
}
