/*
 * Manages the process-wide level tree through gLevelState and gTreeState. Destroy and Release run
 * DeleteTree, which frees the root and then calls Reset. Reset clears the global pointers and
 * per-tree state without freeing the tree. CreateRoot deletes any tree first. The free functions
 * move the scope and the single selection, with SetCurrentObject going through CanBecomeCurrent
 * and the deselect check.
 */
#include "level/editing/level_tree_state.h"

#include <new>

#include "level/objects/edit_handles.h"
#include "level/entities/entity_names.h"
#include "level/services/level_state.h"
#include "level/editing/selection.h"
#include "level/editing/working_copy.h"

LevelTreeEditState gTreeState;

CLevelTreeState::CLevelTreeState() {
    // Constructing one clears the global root, scope and selection without freeing the tree they
    // pointed to.
    Reset();
}

int CLevelTreeState::Reset() {
    gLevelState.root = nullptr;
    gLevelState.currentGroup = nullptr;
    gLevelState.currentObject = nullptr;
    gLevelState.multipleSelection = 0;
    ClearPendingDeselect();
    DestroyEditHandles();
    gTreeState.handlesShown = 0;
    BeginObjectEdit(nullptr);
    // Nothing may keep pointing into a tree that is about to go: the pick
    // list and the selection's own lists are forgotten with it.
    gTreeState.pickList.clear();
    ForgetSelectionLists();
    return 1;
}

int CLevelTreeState::DeleteTree() {
    delete gLevelState.root;
    gLevelState.root = nullptr;
    return Reset();
}

// The argument is not used; a tree is freed whenever there is one.
int CLevelTreeState::Release(int) {
    if (gLevelState.root) DeleteTree();
    return 1;
}

int CLevelTreeState::CreateRoot() {
    // The old tree goes before allocation, so if allocation fails the level has no root and 0 is
    // returned.
    if (gLevelState.root) DeleteTree();
    auto* root = new (std::nothrow) CGroupObj;
    if (!root) return 0;
    root->type = OBJ_ROOT;
    root->SetName("Root");
    gLevelState.root = root;
    gLevelState.currentGroup = nullptr;
    gLevelState.currentObject = nullptr;
    return 1;
}

int CLevelTreeState::Destroy() {
    DeleteTree();
    ResetEntityNameCounters();
    return 1;
}

int CLevelTreeState::ForEachObject(LevelObjVisitor visit, void* user) {
    if (!gLevelState.root || !visit) return 0;
    return gLevelState.root->ForEach(visit, user);
}

void SetLevelRoot(CGroupObj* root) {
    // Unlike CreateRoot, this leaves the pick list, the deselect check and the working copy as
    // they are.
    gLevelState.root = root;
    gLevelState.currentGroup = nullptr;
    gLevelState.currentObject = nullptr;
    DestroyEditHandles();
}

int IsInSubtree(const CLevelObj* object, const CLevelObj* node) {
    if (!object || !node) return 0;
    // Walks up through parents starting at the object, so the object itself counts.
    for (const CLevelObj* o = object; o; o = ParentGroup(o))
        if (o == node) return 1;
    return 0;
}

CGroupObj* SetCurrentGroup(CLevelObj* group) {
    if (group && (group->type == OBJ_ROOT || group->type == OBJ_GROUP))
        gLevelState.currentGroup = static_cast<CGroupObj*>(group);
    return gLevelState.currentGroup;
}

int CanBecomeCurrent(const CLevelObj* object) {
    const CGroupObj* scope = gLevelState.currentGroup;
    if (!scope || !gLevelState.root || !object || object == scope) return 0;
    if (object->flags & (kObjHidden | kObjHighlight)) return 0;
    // An object deeper below the scope, not a direct child, is refused.
    return ParentGroup(object) == scope ? 1 : 0;
}

void LeaveCurrentObject() {
    CheckPendingDeselect();
    gLevelState.currentObject = nullptr;
    gLevelState.multipleSelection = 0;
}

CLevelObj* SetCurrentObject(CLevelObj* object) {
    if (!CanBecomeCurrent(object)) return gLevelState.currentObject;
    // The deselect check runs for the old object before the new one is set.
    LeaveCurrentObject();
    gLevelState.currentObject = object;
    return object;
}
