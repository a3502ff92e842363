/*
 * Keeps the table of open views by slot inside the view-state settings, with a parallel array of
 * message ports for posting from other threads, and builds the view-wide operations on it:
 * iteration, lookup by kind, redraws, centring, locks and the editor service hooks. A view takes a
 * slot through TakeViewSlot, joins through RegisterViewInSlot and leaves through
 * UnregisterViewSlot; the last two set or clear the view pointer, the layout bit and the port
 * together. gViewSwitches.redrawSuppressed gates the table redraws and the posts.
 */
#include "editor/document/view_table.h"

#include <array>
#include <mutex>

#include "editor/document/frame_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_view.h"
#include "level/math/body.h"
#include "level/objects/level_object.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"
#include "platform/ui/posted_message.h"

ViewSwitches gViewSwitches;

namespace {

constexpr int kSlots = CViewStatePrefs::kSlotCount;

// The views' message ports by slot, for the one broadcast other threads
// use: the table's view pointers are the user-interface thread's, the ports
// are safe to post to from anywhere, even after their view went. Never
// destroyed: a build task that ends while the program exits still posts.
struct ViewPorts {
    std::mutex mutex;
    std::array<std::shared_ptr<plat::MessagePort>, kSlots> ports;
};
ViewPorts& Ports() {
    // Function-local static initialisation is thread-safe, so whichever thread calls first creates
    // the ports exactly once.
    static ViewPorts* ports = new ViewPorts;
    return *ports;
}

CViewStatePrefs& Table() {
    return gSettings.viewState;
}

bool Suppressed() {
    return gViewSwitches.redrawSuppressed.load() != 0;
}

// GetView returns the first occupied slot at or after next and moves next to the following
// occupied slot or -1, so each registered view is visited once, in slot order.
template <typename Visit>
void ForEachView(Visit visit) {
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        visit(*view);
    }
}

// Every view is redrawn before any is presented, so each Present shows a frame from the same pass.
void RedrawKinds(bool only3D) {
    if (Suppressed()) return;
    ForEachView([only3D](CZIVView& v) {
        if (!only3D || v.kind == kView3D) v.Redraw();
    });
    ForEachView([only3D](CZIVView& v) {
        if (!only3D || v.kind == kView3D) v.Present();
    });
}

int ActiveCursorService(CVec3& out) {
    return GetActiveViewCursor(out);
}

int CursorToWorldService(CVec3& inOut) {
    CVec3 point;
    if (!gViews.activeView || !gViews.activeView->CursorToWorld(point)) return 0;
    // The point is written only on success; a failure leaves inOut as the caller had it.
    inOut = point;
    return 1;
}

void AxisRestrictionService(int horizontal, int vertical) {
    SetViewAxisRestriction(horizontal, vertical);
}

}  // namespace

int TakeViewSlot(int32_t kind) {
    CViewStatePrefs& t = Table();
    const int pending = t.pendingSlot;
    // A pending slot is used only when it is in range and empty; it is not cleared here, and any
    // other case falls to FindSlot for the kind.
    if (pending >= 0 && pending < kSlots && !t.viewTable[size_t(pending)].view) return pending;
    return t.FindSlot(kind);
}

void RegisterViewInSlot(CZIVView* view, int slot, std::shared_ptr<plat::MessagePort> port) {
    if (slot < 0 || slot >= kSlots) return;
    CViewStatePrefs& t = Table();
    ++t.openCount;
    t.viewTable[size_t(slot)].view = view;
    // Bit 0 of the layout slot's extra marks it as holding an open view; UnregisterViewSlot clears
    // it again.
    t.slots[size_t(slot)].extra |= 1;
    std::lock_guard<std::mutex> lock(Ports().mutex);
    Ports().ports[size_t(slot)] = std::move(port);
}

void UnregisterViewSlot(CZIVView* view, int slot) {
    if (slot < 0 || slot >= kSlots) return;
    CViewStatePrefs& t = Table();
    // Only the view that holds the slot can clear it, so an unregister for a slot already taken by
    // another view changes nothing.
    if (t.viewTable[size_t(slot)].view != view) return;
    --t.openCount;
    t.viewTable[size_t(slot)].view = nullptr;
    t.slots[size_t(slot)].extra &= ~1;
    std::lock_guard<std::mutex> lock(Ports().mutex);
    // A copy of the port that PostViewsRefresh already took stays valid, because it holds its own
    // shared_ptr.
    Ports().ports[size_t(slot)].reset();
}

CZIVView* GetView(int index, int* next, ViewState** state) {
    if (index < 0 || index >= kSlots) return nullptr;
    // next is reset before the search, so the caller's loop ends when no occupied slot follows;
    // with views in slots 2 and 5, GetView(0) gives slot 2 with next 5, and GetView(5) gives slot
    // 5 with next -1.
    if (next) *next = -1;
    CViewStatePrefs& t = Table();
    int found = index;
    while (found < kSlots && !t.viewTable[size_t(found)].view) ++found;
    if (found >= kSlots) return nullptr;
    if (next) {
        for (int i = found + 1; i < kSlots; ++i) {
            if (t.viewTable[size_t(i)].view) {
                *next = i;
                break;
            }
        }
    }
    // state receives the ViewState of the slot that was found, which is not necessarily the index
    // asked for.
    if (state) *state = &t.viewStates[size_t(found)];
    return t.viewTable[size_t(found)].view;
}

CZIVView* FindView3D() {
    CZIVView* found = nullptr;
    ForEachView([&found](CZIVView& v) {
        if (!found && v.kind == kView3D) found = &v;
    });
    return found;
}

CZIVView* FindView2D() {
    CZIVView* found = nullptr;
    ForEachView([&found](CZIVView& v) {
        // Any kind with one of its low three bits set counts as 2-D here.
        if (!found && (v.kind & 7)) found = &v;
    });
    return found;
}

IViewRenderer* GetRenderer3D() {
    CZIVView* view = FindView3D();
    return view ? view->renderer : nullptr;
}

int CountViews3D() {
    int count = 0;
    ForEachView([&count](CZIVView& v) { count += v.kind == kView3D; });
    return count;
}

void RedrawTableViews() {
    RedrawKinds(false);
}

void RedrawTable3DViews() {
    RedrawKinds(true);
}

void PostViewUpdate(CZIVView* view) {
    if (Suppressed() || !view) return;
    plat::PostMessage(view->Port(), kMsgViewRedraw);
}

void PostViewsRefresh() {
    if (Suppressed()) return;
    std::array<std::shared_ptr<plat::MessagePort>, kSlots> ports;
    {
        std::lock_guard<std::mutex> lock(Ports().mutex);
        // The ports are copied under the lock and posted to after it is released, so posting never
        // holds the mutex.
        ports = Ports().ports;
    }
    for (const auto& port : ports) plat::PostMessage(port, kMsgViewResizeRedraw);
}

void ApplyRenderSettings2D() {
    ForEachView([](CZIVView& v) {
        if (v.kind != kView3D) v.ApplyRenderSettings();
    });
}

void ApplyRenderSettings3D() {
    ForEachView([](CZIVView& v) {
        if (v.kind == kView3D) v.ApplyRenderSettings();
    });
}

void RunDefaultLayout() {
    FrameRunDefaultLayout();
}

void CenterViewsOnPoint(const CVec3& point, float zoom, int redraw) {
    ForEachView([&](CZIVView& v) {
        // A zoom of 0 or less keeps each view's zoom.
        if (zoom > 0.0f) v.SetZoom(zoom, 0);
        v.MoveTo(point, redraw);
    });
}

void CenterViewsOnOrigin(int redraw) {
    // The views move without redrawing and are then redrawn in one pass when asked.
    CenterViewsOnPoint(CVec3(), 0.0f, 0);
    if (redraw) RedrawTableViews();
}

void CenterTableViewsOnObject(CLevelObj* object, int redraw) {
    if (!object) return;
    CVec3 position;
    object->GetWorldPosition(position);
    CenterViewsOnPoint(position, 0.0f, redraw);
}

int ToggleLockViews() {
    gViewSwitches.lockViews = !gViewSwitches.lockViews;
    return gViewSwitches.lockViews;
}

int ToggleLock3DView() {
    gViewSwitches.lock3DView = !gViewSwitches.lock3DView;
    return gViewSwitches.lock3DView;
}

void EnableViewRedraw() {
    gViewSwitches.redrawSuppressed = 0;
}

void SuppressViewRedraw() {
    gViewSwitches.redrawSuppressed = 1;
}

// Until this runs, these service entries keep whatever they held.
void InstallViewTableServices() {
    EditorServices.RedrawAllViews = RedrawTableViews;
    EditorServices.Redraw3DViews = RedrawTable3DViews;
    EditorServices.CenterViewsOnObject = CenterTableViewsOnObject;
    EditServices.GetActiveViewCursor3D = ActiveCursorService;
    EditServices.ActiveViewCursorToWorld = CursorToWorldService;
    EditServices.SetAxisRestriction = AxisRestrictionService;
}

// Returns to no open views, no ports, redraws suppressed, views locked, the 3-D view unlocked and
// the shared view globals at their member defaults; bits of the layout slots other than bit 0
// stay.
void ResetViewTableForTests() {
    CViewStatePrefs& t = Table();
    t.pendingSlot = -1;
    t.openCount = 0;
    t.viewTable.fill(ViewTableEntry());
    for (LayoutSlot& s : t.slots) s.extra &= ~1;
    {
        std::lock_guard<std::mutex> lock(Ports().mutex);
        for (auto& port : Ports().ports) port.reset();
    }
    gViewSwitches.redrawSuppressed = 1;
    gViewSwitches.lockViews = 1;
    gViewSwitches.lock3DView = 0;
    gViews = ViewGlobals();
}
