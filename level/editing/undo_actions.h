#pragma once
// The typed actions of an undo step. Each can put one object back as it was.
// An action never holds a pointer to a live object of the tree: it names
// objects by serial id and finds them again by walking the tree when it is
// applied, so objects deleted, cloned back or re-inserted in between are
// found under the same id. An action may own a detached object or a clone,
// which it frees when it is discarded unless that object has meanwhile
// become part of the tree again.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/math/vec.h"
#include "level/services/material_entry.h"

class CGroupObj;
class CLevelObj;

class CUndoAction {
public:
    CUndoAction(int type_, int32_t objectId_, int32_t parentId_)
        : type(type_), objectId(objectId_), parentId(parentId_) {}
    virtual ~CUndoAction() = default;
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    // Puts the object back; returns the object it worked on, or null.
    virtual CLevelObj* Apply() = 0;

    int type;          // the edit operation (EditOp) as stored
    int32_t objectId;  // serial id of the object, 0 when not used
    int32_t parentId;  // serial id of the parent group, 0 when not used
};

// Type 0: the whole object (a group with everything below it) as it was.
class CUndoSnapshot : public CUndoAction {
public:
    // The clone carries the serial ids of the recorded objects.
    CUndoSnapshot(const CLevelObj& object, CLevelObj* clone);
    // Frees the clone unless it is in the tree.
    ~CUndoSnapshot() override;
    // Replaces the live object by the clone at the same place among its
    // siblings; returns null.
    CLevelObj* Apply() override;

    CLevelObj* clone;
};

// Type 1: the position in the parent's space.
class CUndoPosition : public CUndoAction {
public:
    explicit CUndoPosition(CLevelObj& object);
    CLevelObj* Apply() override;

    CVec3 position;

protected:
    CUndoPosition(int type_, CLevelObj& object);
};

// Types 4 to 7 (stored as 7): position and content.
class CUndoGeometry : public CUndoPosition {
public:
    CUndoGeometry(CLevelObj& object, CLevelObj* clone_);
    ~CUndoGeometry() override;
    CLevelObj* Apply() override;

    CLevelObj* clone;  // owned until applied

protected:
    CUndoGeometry(int type_, CLevelObj& object, CLevelObj* clone_);
};

// Types 2 and 3: position, content and the rotation or the scale.
class CUndoTransform : public CUndoGeometry {
public:
    CUndoTransform(int type_, CLevelObj& object, CLevelObj* clone_);
    CLevelObj* Apply() override;

    CVec3 vector;  // rotation (type 2) or scale (type 3)
};

// Types 8 and 11 (stored as 8): an object that was added. Applying detaches
// it again; an added object (8) is then deleted, a detached one (11) handed
// back to the caller and to the re-insertion applied next.
class CUndoAdd : public CUndoAction {
public:
    CUndoAdd(const CLevelObj& object, bool deleteOnApply_);
    CLevelObj* Apply() override;

    bool deleteOnApply;
};

// Types 9 and 10 (stored as 9): an object that was taken out of its parent.
// Applying puts it back at its old place among the parent's children and
// lists it among the restored objects. A removal (9) holds the object it
// took out; a re-insertion (10) holds none: the object lived on in another
// group, so it puts back what the detach of its own step (11, applied just
// before it) took out of the tree under the same serial id.
class CUndoRemove : public CUndoAction {
public:
    // The object was child childIndex of parent (-1: unknown, appended).
    CUndoRemove(CLevelObj* object_, const CLevelObj& parent, bool owned_, int childIndex_);
    // An owned object not back in the tree is freed.
    ~CUndoRemove() override;
    CLevelObj* Apply() override;

    CLevelObj* object;  // held until applied (a removal's only)
    bool owned;
    int childIndex;
};

// Type 13: every face's texture, mapping and shading.
class CUndoTextures : public CUndoAction {
public:
    struct FaceRecord {
        std::unique_ptr<char[]> name;  // null for a face that reported no surface
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        float xScale = 1.0f;
        float yScale = 1.0f;
        float rotation = 0.0f;
        float ambient = 0.0f;
        float albedo = 50.0f;
        // Kept whole: the flag words use all 32 bits.
        int32_t flags = 0;
    };

    // A material table entry as it was: kept, or missing (removed again).
    struct MaterialRecord {
        CMaterialEntry entry;  // its key names the texture
        bool existed = false;
    };

    explicit CUndoTextures(CLevelObj& object);
    // Also keeps the table's entries of the faces' textures (once per name).
    void RecordMaterials();
    // Puts the faces back, then the kept material entries.
    CLevelObj* Apply() override;

    std::vector<FaceRecord> faces;
    std::vector<MaterialRecord> materials;
};

// A new action of the type for the object (the parent is needed for 9 and
// 10); null for type 12, a type outside 0 to 13, a missing parent, a failed
// clone or allocation.
CUndoAction* CreateUndoAction(CLevelObj* object, CLevelObj* parent, int type);

// Finds the objects of the ids (0 = not wanted) by walking the tree from the
// root: false without a document or a root, or when a wanted id is missing.
// The parent is given only when it is a group or the root.
bool FindUndoObjects(int32_t objectId, int32_t parentId, CLevelObj*& outObject, CGroupObj*& outParent);
// 1 when the very object is part of the open level's tree.
int IsObjectInTree(const CLevelObj* object);
// Deletes the object unless it is in the tree; without a document or root
// it is left alone.
void DeleteUnlessInTree(CLevelObj* object);

// Where the last child was taken out of a group; RemoveFromGroup notes it so
// that a removal recorded right after it can put the child back there.
void NoteRemovedChild(const CLevelObj* object, const CGroupObj* group, int index);
// The noted index when the last removal was of this object from this group,
// else -1. The note is used up.
int TakeRemovedChildIndex(const CLevelObj* object, const CLevelObj* group);
