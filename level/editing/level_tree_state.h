#pragma once
// The state of the level tree being edited: the root, the scope (current
// group) and the single selection live in gLevelState; this file adds the
// rest of the tree's process-wide editing state (the working copy of an
// object under vertex editing, the armed deselect check, the object
// clipboard and the last pick) and the operations on all of it.
//
// CLevelTreeState is the handle through which the document makes, installs
// and frees the tree; it carries no level data of its own. One level is open
// at a time and everything runs on the user-interface thread.
//
// Every operation accepts a missing root, scope or object and then returns 0
// or null without effect.

#include <vector>

#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/math/line.h"

// One entry of the pick list: an object hit by the pick ray and how far
// along the ray.
struct PickEntry {
    CLevelObj* object = nullptr;
    float distance = 0.0f;
};

struct LevelTreeEditState {
    // Set while the edit handles are shown.
    int handlesShown = 0;

    // The object under vertex editing and a full clone of it taken when the
    // edit began (owned).
    CLevelObj* editedObject = nullptr;
    CLevelObj* workingCopy = nullptr;

    // The armed deselect check: mode (0 none), the name of the tool that
    // armed it, the object it guards and the copy that restores it (either
    // the working copy, shared, or owned here).
    int pendingMode = 0;
    const char* pendingName = nullptr;
    CLevelObj* pendingObject = nullptr;
    CLevelObj* pendingCopy = nullptr;

    // Owned clones of copied objects, in copy order.
    std::vector<CLevelObj*> clipboard;

    // The last pick, sorted by distance, and the inputs and output of the
    // current pick test.
    std::vector<PickEntry> pickList;
    CLine3 pickRay;
    float pickMinDistance = 0.0f;
    float pickMaxDistance = 0.0f;
    float hitDistance = 0.0f;
};

extern LevelTreeEditState gTreeState;

class CLevelTreeState {
public:
    // Reset.
    CLevelTreeState();
    virtual ~CLevelTreeState() = default;
    CLevelTreeState(const CLevelTreeState&) = delete;
    CLevelTreeState& operator=(const CLevelTreeState&) = delete;

    // Root, scope and selection cleared, the deselect check disarmed, the
    // edit handles freed, the working copy dropped, the pick list emptied.
    // The tree itself is not freed.
    int Reset();
    // Deletes the whole tree, then Reset.
    int DeleteTree();
    // Deletes the tree when there is one (the document passes force = 1).
    int Release(int force);
    // A new, empty root group (type 0x10000, "Root") in place of any tree;
    // 0 when memory runs out.
    int CreateRoot();
    // DeleteTree, then the entity name counters back to 0.
    int Destroy();
    // The root's walk over the whole tree; 0 without a root.
    int ForEachObject(LevelObjVisitor visit, void* user);
};

// --- Tree and scope.
// The group that holds the object, or null.
inline CGroupObj* ParentGroup(const CLevelObj* object) {
    return object && object->parent ? static_cast<CGroupObj*>(static_cast<CLevelObj*>(object->parent))
                                    : nullptr;
}
// True for a group or the root.
inline bool IsGroupOrRoot(const CLevelObj* object) {
    return object && (IsObjFamily(object->type, OBJ_GROUP) || IsObjFamily(object->type, OBJ_ROOT));
}

// Installs a loaded root without freeing the previous one; scope and
// selection cleared, the edit handles freed.
void SetLevelRoot(CGroupObj* root);
// 1 when object is node or node is one of its ancestors.
int IsInSubtree(const CLevelObj* object, const CLevelObj* node);
// A group or the root becomes the scope; anything else leaves it. Returns
// the scope.
CGroupObj* SetCurrentGroup(CLevelObj* group);
// 1 when the object is a selectable direct child of the scope: not the scope
// itself, neither hidden nor highlighted.
int CanBecomeCurrent(const CLevelObj* object);
// Runs the deselect check, then clears the single and the multiple selection.
void LeaveCurrentObject();
// The object becomes the single selection when it can; returns the current
// object.
CLevelObj* SetCurrentObject(CLevelObj* object);
