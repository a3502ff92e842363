/*
 * Toggles the tree state's shown flag for the single edit-handle list, rebuilding the handles on
 * show and redrawing all views after each real change.
 */
#include "level/objects/edit_handle_display.h"

#include "level/objects/edit_handles.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "level/editing/level_tree_state.h"

int ShowEditHandles(int show, int mode) {
    CEditHandles* handles = gLevelState.editHandles;
    if (show) {
        if (!handles) {
            gTreeState.handlesShown = 0;
            return 0;
        }
        gTreeState.handlesShown = 1;
        handles->Build(mode);
    } else {
        // Hiding handles that are already hidden returns 1 without a redraw.
        if (!gTreeState.handlesShown) return 1;
        gTreeState.handlesShown = 0;
    }
    RedrawAllViews();
    return 1;
}
