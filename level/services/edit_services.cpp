/*
 * Forwards each request to the hook installed in EditServices, and answers as a level without
 * views would when that hook is null.
 */
#include "level/services/edit_services.h"

#include "level/math/vec.h"

EditServiceSet EditServices;

CVec3& GetActiveViewCursor3D(CVec3& out) {
    // Zeroed first so that the result is zero when no hook is installed.
    out.Set(0.0f, 0.0f, 0.0f);
    if (EditServices.GetActiveViewCursor3D) EditServices.GetActiveViewCursor3D(out);
    return out;
}

int ActiveViewCursorToWorld(CVec3& inOut) {
    return EditServices.ActiveViewCursorToWorld ? EditServices.ActiveViewCursorToWorld(inOut) : 0;
}

void SetAxisRestriction(int horizontal, int vertical) {
    if (EditServices.SetAxisRestriction) EditServices.SetAxisRestriction(horizontal, vertical);
}

void CycleToolbarButton(int entry, int post) {
    if (EditServices.CycleToolbarButton) EditServices.CycleToolbarButton(entry, post);
}

void CopyResourceFile(const char* fullPath) {
    if (fullPath && *fullPath && EditServices.CopyResourceFile) EditServices.CopyResourceFile(fullPath);
}

const char* LoadMessageText(int id) {
    if (EditServices.GetStringText)
        if (const char* text = EditServices.GetStringText(id)) return text;
    // Used when there is no string-table hook or it has no text for the id.
    const char* text = FindLevelMessageText(id);
    return text ? text : "";
}
