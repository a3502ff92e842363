/*
 * Ties edit handles to an object, taking type 0 for a null object. DestroyEditHandles frees the
 * global handles and nulls the pointer, so a second call only deletes null.
 */
#include "level/edit_handles.h"

#include "level/level_object.h"
#include "level/level_state.h"

CEditHandles::CEditHandles(CLevelObj* object_) : type(object_ ? object_->type : 0), object(object_) {}

CEditHandles::~CEditHandles() = default;

void DestroyEditHandles() {
    delete gLevelState.editHandles;
    gLevelState.editHandles = nullptr;
}
