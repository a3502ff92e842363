/*
 * Manages the working copy and the pending deselect check kept in gTreeState. workingCopy and
 * pendingCopy may point to the same clone; each release skips the pointer the other field still
 * holds. When BeginObjectEdit nulls workingCopy, a shared clone is left to the check, which frees
 * it later. Order of use: BeginObjectEdit clones, SetPendingDeselect arms, and
 * CheckPendingDeselect validates and restores.
 */
#include "level/editing/working_copy.h"

#include <string>

#include "level/objects/edit_handles.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"

void BeginObjectEdit(CLevelObj* object) {
    LevelTreeEditState& s = gTreeState;
    if (s.workingCopy != s.pendingCopy) delete s.workingCopy;
    s.workingCopy = nullptr;
    s.editedObject = nullptr;
    if (!object) return;
    s.workingCopy = object->Clone();
    // When Clone fails, editedObject stays null, so ResolveEditedObject passes the object through
    // unchanged.
    if (s.workingCopy) s.editedObject = object;
}

CLevelObj* ResolveEditedObject(CLevelObj* object) {
    // The working copy is not used up; each call for the edited object copies its content back
    // again.
    if (object && object == gTreeState.editedObject) return CommitObjectEdit(object, gTreeState.workingCopy);
    return object;
}

CLevelObj* CommitObjectEdit(CLevelObj* object, CLevelObj* copy) {
    if (!object || !copy) return nullptr;
    object->CopyFrom(copy);
    CEditHandles* handles = gLevelState.editHandles;
    // The handles are rebuilt in their current mode, and only when they belong to this object.
    if (handles && handles->object == object) handles->Build(handles->mode);
    if (CGroupObj* parent = ParentGroup(object)) {
        parent->UpdateBounds();
        parent->changed = 1;
    }
    return object;
}

void ClearPendingDeselect() {
    LevelTreeEditState& s = gTreeState;
    s.pendingMode = 0;
    // The name is borrowed from the arming tool and never freed.
    s.pendingName = nullptr;
    if (s.pendingCopy != s.workingCopy) delete s.pendingCopy;
    s.pendingCopy = nullptr;
    s.pendingObject = nullptr;
}

void SetPendingDeselect(CLevelObj* object, int mode, int shareCopy, const char* name) {
    ClearPendingDeselect();
    if (!object) return;
    LevelTreeEditState& s = gTreeState;
    s.pendingMode = mode;
    s.pendingName = name;
    // Without a shared copy, pendingCopy stays null, so a failed check later shows no message and
    // restores nothing.
    if (shareCopy && object == s.editedObject) s.pendingCopy = s.workingCopy;
    s.pendingObject = object;
}

int CheckPendingDeselect() {
    LevelTreeEditState& s = gTreeState;
    if (s.pendingMode == 0) return 0;
    CLevelObj* current = gLevelState.currentObject;
    // Only mode 1 on a pending object that is still current runs a check; other modes just disarm
    // and still return 1.
    if (current && current == s.pendingObject && s.pendingMode == 1) {
        int reason = 0;
        if (!current->CheckGeometry(&reason) && s.pendingCopy) {
            std::string text = "Deselect Object:\n";
            text += LoadMessageText(kMsgCheckGeometryError);
            // For example, "Deselect Object:\n" then the message, then " (name)", then ":\n" and
            // the reason's text when CheckGeometry set a reason.
            if (s.pendingName) text += std::string(" (") + s.pendingName + ")";
            if (reason) text += std::string(":\n") + LoadMessageText(reason);
            MessageBoxText(text.c_str());
            // The object gets the copy's content back; ClearPendingDeselect then frees that copy
            // unless it is also the working copy.
            CommitObjectEdit(current, s.pendingCopy);
        }
    }
    ClearPendingDeselect();
    return 1;
}
