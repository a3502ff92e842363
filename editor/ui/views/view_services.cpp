/*
 * Fills the hook tables of the level file services, the tool modes, the level-loaded hooks and the
 * key dispatch with functions that read or act on the views, so those layers reach views only
 * through these pointers. GetOpenViewService copies one view-table slot's caption, kind, camera,
 * zoom, scroll, depth and frame placement into an OpenViewInfo for the file writer.
 */
#include "editor/ui/views/view_services.h"

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/views/fly_navigator.h"
#include "editor/ui/views/view_widget.h"
#include "level/services/level_file_services.h"
#include "level/services/settings_records.h"
#include "platform/ui/key_router.h"

namespace {

// Returns 0 and leaves out untouched for a slot outside 0..kSlotCount-1 or an empty slot;
// otherwise out is reset to its defaults before filling, so no values from an earlier call
// survive.
int GetOpenViewService(int slot, OpenViewInfo& out) {
    if (slot < 0 || slot >= CViewStatePrefs::kSlotCount) return 0;
    CZIVView* view = gSettings.viewState.viewTable[size_t(slot)].view;
    if (!view) return 0;
    out = OpenViewInfo();
    out.caption = view->caption;
    out.kind = view->kind;
    out.eye = view->eye;
    out.target = view->target;
    out.up = view->up;
    out.zoom = view->zoom;
    out.scrollX = view->scrollX;
    out.scrollY = view->scrollY;
    if (view->renderer) {
        try {
            // A depth change of 0 is used to read the renderer's current depth; if the call
            // throws, the depth is stored as 0.
            out.viewDepth = view->renderer->ChangeViewDepth(0.0f);
        } catch (...) {
            out.viewDepth = 0.0f;
        }
    }
    auto* widget = dynamic_cast<CZIVViewWidget*>(view);
    // FrameStyle is zeroed only when the hook exists and reports failure; a non-widget view or a
    // missing hook keeps the defaults of OpenViewInfo().
    if (widget && ViewFrameHooks.framePlacement &&
        !ViewFrameHooks.framePlacement(widget, &out.frameStyle, &out.left, &out.top, &out.right, &out.bottom))
        out.frameStyle = 0;
    return 1;
}

int32_t ViewKindOf(CZIVView* view) {
    return view ? view->kind : 0;
}

CZIVView* ActiveView() {
    return gViews.activeView;
}

// The modifiers of a shortcut come from the key states the key router keeps.
int IsVirtualKeyDown(int virtualKey) {
    return plat::IsKeyDown(virtualKey) ? 1 : 0;
}

}  // namespace

void InstallViewServices() {
    InstallViewTableServices();
    LevelFileServices.GetOpenView = GetOpenViewService;
    ToolModeHooks.viewKind = ViewKindOf;
    ToolModeHooks.attachToView = &AttachToolModeToView;
    ToolModeHooks.showContextMenu = [](CZIVView* view) {
        if (view) view->ShowContextMenu();
    };
    ToolModeHooks.buttonMessageBox = &ButtonMessageBox;
    LevelLoadedHooks.detachToolModesFromViews = &DetachToolModesFromViews;
    KeyDispatchHooks.activeView = ActiveView;
    KeyDispatchHooks.isKeyDown = IsVirtualKeyDown;
    RegisterFlyNavigator();
}
