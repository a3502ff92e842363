/*
 * Sends the page's five grid values to the renderer of each open view and then makes them the live
 * grid values in gSettings.editor. A view is asked to redraw only when its renderer reports a
 * change, or when SetGrid throws.
 */
#include "editor/ui/preferences/grid_values.h"

#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"

void ApplyGridValues(const CEditorPrefs& values) {
    CEditorPrefs& live = gSettings.editor;
    if (&values == &live) return;
    if (values.gridSize == live.gridSize && values.gridHi == live.gridHi &&
        values.gridAutoSize == live.gridAutoSize && values.grid2DMode == live.grid2DMode &&
        values.grid3DMode == live.grid3DMode)
        return;
    // GetView is given the address of at, so GetView is what moves the walk forward. The walk ends
    // once at turns negative or no view comes back.
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (!view->renderer) continue;
        const bool is3D = view->kind == kView3D;
        if (is3D && values.grid3DMode == 0) continue;
        // The renderer may adjust what it is handed; the copies keep the
        // values the page shows.
        float size = values.gridSize;
        int hi = values.gridHi;
        int autoSize = values.gridAutoSize;
        int changed = 0;
        try {
            changed = view->renderer->SetGrid(is3D ? values.grid3DMode : values.grid2DMode, &size, &hi,
                                              &autoSize, 15);
        } catch (...) {
            // The view meets the failing plug-in again in its next frame.
            changed = 1;
        }
        if (changed) PostViewUpdate(view);
    }
    // The live values are written only after the pass. That way the early-return test of the next
    // call compares against the values last handed to the renderers.
    live.gridSize = values.gridSize;
    live.gridHi = values.gridHi;
    live.gridAutoSize = values.gridAutoSize;
    live.grid2DMode = values.grid2DMode;
    live.grid3DMode = values.grid3DMode;
}
