/*
 * Shows or hides the edit handles held in gLevelState. Showing without a handles object clears the
 * shown flag and returns 0. Hiding when already hidden returns 1 without a redraw. Every other
 * case redraws every view.
 */
#include "level/edit_handle_display.h"

#include "level/edit_handles.h"
#include "level/editor_services.h"
#include "level/level_state.h"
#include "level/level_tree_state.h"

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
        if (!gTreeState.handlesShown) return 1;
        gTreeState.handlesShown = 0;
    }
    RedrawAllViews();
    return 1;
}
