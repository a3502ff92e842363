#pragma once
// The view table: sixteen slots (CViewStatePrefs::viewTable, the slot index
// being the layout slot) in which every open view registers, the saved view
// states beside it, and the broadcasts over all views. Walks visit all
// sixteen slots and skip free ones, so a view that closes during a walk is
// simply not met.
//
// Everything runs on the user-interface thread except PostViewsRefresh,
// which any thread may call: it only posts, through ports that stay safe to
// post to after their view has gone.

#include <atomic>
#include <cstdint>
#include <memory>

#include "level/math/vec.h"

class CLevelObj;
class CZIVView;
class IViewRenderer;
struct ViewState;

namespace plat {
class MessagePort;
}

struct ViewSwitches {
    // While set, the broadcasts draw and post nothing (before the first
    // document and while a document is taken down).
    std::atomic<int> redrawSuppressed{1};
    // 2-D views follow pans and zooms of other views with the same number.
    int lockViews = 1;
    // The 3-D view follows too, and its pans move the 2-D views.
    int lock3DView = 0;
};

extern ViewSwitches gViewSwitches;

// --- Registration (the views themselves call these).
// The slot a new view of the kind takes: the pending slot when it is in
// range and free, else CViewStatePrefs::FindSlot (kind); -1 when none.
int TakeViewSlot(int32_t kind);
void RegisterViewInSlot(CZIVView* view, int slot, std::shared_ptr<plat::MessagePort> port);
void UnregisterViewSlot(CZIVView* view, int slot);

// --- Walks and look-ups.
// The first registered view at or after index (null for an index outside
// 0..15 or none); next gets the following used slot or -1, state (when
// given) the view state record of the slot found.
CZIVView* GetView(int index, int* next, ViewState** state = nullptr);
CZIVView* FindView3D();
CZIVView* FindView2D();
IViewRenderer* GetRenderer3D();
int CountViews3D();

// --- Broadcasts (the editor's implementations of the level model's
// RedrawAllViews, Redraw3DViews and CenterViewsOnObject services).
// Every view's Redraw, then every view's Present; nothing while suppressed.
void RedrawTableViews();
void RedrawTable3DViews();
// Posts 0x8006 to the view; nothing while suppressed.
void PostViewUpdate(CZIVView* view);
// Posts 0x8007 to every view; any thread.
void PostViewsRefresh();
void ApplyRenderSettings2D();
void ApplyRenderSettings3D();
// The frame's default layout.
void RunDefaultLayout();
// Every view: the zoom when it is above 0 (no redraw), then MoveTo.
void CenterViewsOnPoint(const CVec3& point, float zoom, int redraw);
void CenterViewsOnOrigin(int redraw);
void CenterTableViewsOnObject(CLevelObj* object, int redraw);
// Invert the switch; the new value.
int ToggleLockViews();
int ToggleLock3DView();
void EnableViewRedraw();
void SuppressViewRedraw();

// Gives the level model the broadcasts (EditorServices.RedrawAllViews,
// Redraw3DViews, CenterViewsOnObject) and the views' services
// (EditServices.GetActiveViewCursor3D, SetAxisRestriction).
void InstallViewTableServices();

// Tests: the table emptied (views are not touched), the switches and the
// view globals back to their start values.
void ResetViewTableForTests();
