/*
 * Holds the state every view shares and the small services built on it: linked points by view
 * number, the reset for a new document, the renderer's notify callback, the axis restriction and
 * the active view's cursor.
 */
#include "editor/document/view_globals.h"

#include "editor/document/modes/view_input.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/editing/snapping.h"
#include "level/services/editor_services.h"
#include "level/services/view_state.h"

ViewGlobals gViews;

CVec3& LinkedPoint(int number) {
    // Any number outside 1..16 maps to entry 0; for example, 17 and -3 both give linkedPoints[0].
    return gViews.linkedPoints[number >= 1 && number < ViewGlobals::kLinkedPointCount ? number : 0];
}

void ResetViewGlobals() {
    ResetViewInput();
    gViews.activeView = nullptr;
    gViews.drawnView = nullptr;
    for (CVec3& p : gViews.linkedPoints) p = CVec3();
    gViews.cameraEye = CVec3();
    gViews.cameraTarget = CVec3();
    gViews.cameraUp = CVec3();
    gViews.cameraHandlesShown = 0;
    gViews.messageBusy = 0;
    gViews.notifyBusy = 0;
}

int RendererNotify(int code, const int32_t* data) {
    // The grid report is handled before the active-view check, so it works with no active view;
    // null data still answers 1 and leaves the spacing as it is.
    if (gViews.drawnView && code == kRendererNotifyGrid) {
        if (data) {
            gViews.drawnView->gridX = data[0];
            gViews.drawnView->gridY = data[1];
        }
        return 1;
    }
    if (!gViews.activeView) return 0;
    // A notify raised while an earlier one is redrawing answers 1 at once, so Refresh or
    // RedrawAllViews cannot recurse through this callback; codes other than 1 and 2 only answer 1.
    if (gViews.notifyBusy) return 1;
    gViews.notifyBusy = 1;
    if (code == kRendererNotifyRedrawActive)
        gViews.activeView->Refresh();
    else if (code == kRendererNotifyRedrawAll)
        RedrawAllViews();
    gViews.notifyBusy = 0;
    return 1;
}

int SetViewAxisRestriction(int horizontal, int vertical) {
    gViews.axisHorizontal = horizontal;
    gViews.axisVertical = vertical;
    // All three axes are freed before the view applies its own lock, so a lock left by an earlier
    // view does not stay.
    gAxisFreedom[0] = gAxisFreedom[1] = gAxisFreedom[2] = 1;
    return gViews.activeView ? gViews.activeView->ApplyAxisRestriction() : 1;
}

int GetActiveViewCursor(CVec3& out) {
    CZIVView* view = gViews.activeView;
    // An active 3-D view falls back to the first 2-D view in slot order; with no 2-D view the
    // result is 0.
    if (view && view->kind == kView3D) view = FindView2D();
    if (!view) {
        out = CVec3();
        return 0;
    }
    out = LinkedPoint(view->number);
    return 1;
}
