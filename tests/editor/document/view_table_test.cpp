// The view table: registration in sixteen slots with numbers per kind, the
// walk, the look-ups, the redraw broadcast (every Redraw before any
// Present, nothing while suppressed), posts from other threads, centring and
// the lock switches.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/editor/document/view_test_support.h"

using namespace view_test;

namespace {

// Runs the Qt event loop five times, up to 10 ms each, so that messages posted to the views are
// delivered on this thread before the checks that follow.
void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts the entries equal to entry. Tests use this where the order of the journal does not matter
// but a second Redraw or Present would.
int Count(const std::vector<std::string>& journal, const std::string& entry) {
    return int(std::count(journal.begin(), journal.end(), entry));
}

// Inherits ViewTest's SetUp and TearDown, which reset the view table, settings, hooks, level
// state, journal and the deleted-renderer list around each test.
class ViewTableTest : public ViewTest {};

}  // namespace

// Each case registers views in the listed slots and asks GetView for an index. It expects the
// first used slot at or after that index, with next set to the following used slot or -1. For
// example, with {1, 2, 3, 5} and index 4, slot 5 is found and next is -1 because no slot follows.
// Indexes 16 and -1 lie outside the sixteen slots and give null.
TEST_F(ViewTableTest, GetViewWalksTheUsedSlotsInOrder) {
    struct Case {
        std::vector<int> used;
        int index;
        // When foundSlot is -1, GetView must return null, and next and state are not checked.
        int foundSlot;  // -1: null
        int next;
    };
    const Case cases[] = {
        {{7}, 0, 7, -1},         {{7}, 16, -1, -1},        {{7}, -1, -1, -1},         {{1, 2, 3, 5}, 0, 1, 2},
        {{1, 2, 3, 5}, 3, 3, 5}, {{1, 2, 3, 5}, 4, 5, -1}, {{1, 2, 3, 5}, 6, -1, -1}, {{0, 15}, 1, 15, -1},
    };
    for (const Case& c : cases) {
        // Destroying the previous case's views frees their slots, so each case starts from an
        // empty table.
        views.clear();
        for (int slot : c.used) AddView(kViewTop, slot);
        // Next starts at 99, so a GetView that never writes it fails the check instead of matching
        // by chance.
        int next = 99;
        ViewState* state = nullptr;
        CZIVView* view = GetView(c.index, &next, &state);
        if (c.foundSlot < 0) {
            EXPECT_EQ(view, nullptr) << "index " << c.index;
            continue;
        }
        ASSERT_NE(view, nullptr) << "index " << c.index;
        EXPECT_EQ(view->slot, c.foundSlot);
        EXPECT_EQ(next, c.next) << "index " << c.index;
        // The state handed back points into the settings' viewStates array at the found slot.
        EXPECT_EQ(state, &gSettings.viewState.viewStates[size_t(c.foundSlot)]);
    }
}

// AddView sets pendingSlot before constructing, so the new view takes that slot. Numbers count per
// kind: the top view in slot 0 is 1, the side view is 1 of its own kind, and the top view in slot
// 4 is 2.
TEST_F(ViewTableTest, ViewsTakeThePendingSlotAndCountTheirNumberPerKind) {
    ProbeView& top1 = AddView(kViewTop, 0);
    ProbeView& side = AddView(kViewSide, 2);
    ProbeView& top2 = AddView(kViewTop, 4);
    EXPECT_EQ(top1.slot, 0);
    EXPECT_EQ(side.slot, 2);
    EXPECT_EQ(top2.slot, 4);
    EXPECT_EQ(top1.number, 1);
    EXPECT_EQ(side.number, 1);
    EXPECT_EQ(top2.number, 2);
    EXPECT_EQ(gSettings.viewState.openCount, 3);
    EXPECT_EQ(gSettings.viewState.viewTable[4].view, &top2);
    // Bit 0 of a slot's extra marks the slot as used by an open view. The erase below clears it
    // again.
    EXPECT_EQ(gSettings.viewState.slots[4].extra & 1, 1);

    // Closing the first top view frees its slot and layout bit; a top view
    // opened in a lower slot than the second is number 1 again.
    views.erase(views.begin());
    EXPECT_EQ(gSettings.viewState.openCount, 2);
    EXPECT_EQ(gSettings.viewState.viewTable[0].view, nullptr);
    EXPECT_EQ(gSettings.viewState.slots[0].extra & 1, 0);
    ProbeView& again = AddView(kViewTop, 1);
    EXPECT_EQ(again.number, 1);

    // A pending slot that is taken or out of range gives way to a free slot
    // of the kind.
    ProbeView& other = AddView(kViewFront, 2);
    // Slot 2 is held by the side view, so the front view must land elsewhere. The table entry of
    // whatever slot it took points back to it.
    EXPECT_NE(other.slot, 2);
    EXPECT_EQ(gSettings.viewState.viewTable[size_t(other.slot)].view, &other);
    // Slot 40 is beyond the sixteen slots.
    ProbeView& stray = AddView(kView3D, 40);
    EXPECT_EQ(stray.slot, 3);  // the default layout's 3-D slot
}

// The renderer is not per-view, so the view draws with the kind's default object and reads its
// depth from it.
TEST_F(ViewTableTest, AClosingViewStoresItsStateUnderKindAndNumber) {
    ProbeRenderer renderer("r");
    renderer.viewDepth = 500.0f;
    gViews.defaultRenderer2D = &renderer;
    ProbeView& view = AddView(kViewSide, 0);
    ASSERT_TRUE(view.Open());
    view.eye = CVec3(1, 2, 3);
    view.target = CVec3(4, 5, 6);
    view.up = CVec3(0, 0, 1);
    view.zoom = 2.5f;
    view.scrollX = 12;
    view.scrollY = -7;
    views.clear();
    // After every view has closed, the saved state is found by kind and per-kind number, not by
    // slot.
    const ViewState* state = gSettings.viewState.FindViewState(kViewSide, 1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->eye, CVec3(1, 2, 3));
    EXPECT_EQ(state->target, CVec3(4, 5, 6));
    EXPECT_FLOAT_EQ(state->zoom, 2.5f);
    EXPECT_FLOAT_EQ(state->scrollX, 12.0f);
    EXPECT_FLOAT_EQ(state->scrollY, -7.0f);
    EXPECT_FLOAT_EQ(state->viewDepth, 500.0f);
    // The default object is the kind's, not the view's: it survives.
    EXPECT_TRUE(ProbeRenderer::deleted.empty());
}

// With no views and no default renderer, every look-up answers null.
TEST_F(ViewTableTest, LookUpsFindTheFirstViewOfEachFamily) {
    EXPECT_EQ(FindView3D(), nullptr);
    EXPECT_EQ(FindView2D(), nullptr);
    EXPECT_EQ(GetRenderer3D(), nullptr);
    ProbeRenderer renderer3D("3d");
    gViews.defaultRenderer3D = &renderer3D;
    ProbeView& a = AddView(kView3D, 5);
    ProbeView& front = AddView(kViewFront, 6);
    ProbeView& b = AddView(kView3D, 2);
    // The 3-D view in slot 2 is returned, not the one in slot 5 registered earlier: the look-up
    // goes by slot order.
    EXPECT_EQ(FindView3D(), &b);
    EXPECT_EQ(FindView2D(), &front);
    EXPECT_EQ(CountViews3D(), 2);
    EXPECT_EQ(GetRenderer3D(), &renderer3D);
    (void)a;
    // Closes the views here, while renderer3D is still alive. Otherwise they would close in
    // TearDown, after this local has been destroyed.
    views.clear();
}

TEST_F(ViewTableTest, RedrawDrawsEveryViewBeforePresentingAnyAndNothingWhileSuppressed) {
    // These are per-view renderers, so each opened view gets its own child, tagged in order of
    // opening: 2d.1 for top, 2d.2 for front and 3d.1 for the 3-D view.
    ProbeRenderer renderer2D("2d", true), renderer3D("3d", true);
    gViews.defaultRenderer2D = &renderer2D;
    gViews.defaultRenderer3D = &renderer3D;
    MakeLevel();
    ASSERT_TRUE(AddView(kViewTop, 0).Open());
    ASSERT_TRUE(AddView(kViewFront, 1).Open());
    ASSERT_TRUE(AddView(kView3D, 3).Open());

    Journal().clear();
    RedrawTableViews();
    std::vector<std::string> scenes, presents;
    // firstPresent starts at the journal's size, so a missing Present cannot make it fall before
    // lastScene.
    size_t lastScene = 0, firstPresent = Journal().size();
    for (size_t i = 0; i < Journal().size(); ++i) {
        const std::string& e = Journal()[i];
        if (e.ends_with(":BeginScene")) scenes.push_back(e), lastScene = i;
        if (e.ends_with(":Present")) presents.push_back(e), firstPresent = std::min(firstPresent, i);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"2d.1:BeginScene", "2d.2:BeginScene", "3d.1:BeginScene"}));
    EXPECT_EQ(presents, (std::vector<std::string>{"2d.1:Present", "2d.2:Present", "3d.1:Present"}));
    // Every view began its scene before any view presented.
    EXPECT_LT(lastScene, firstPresent);

    Journal().clear();
    RedrawTable3DViews();
    // RedrawTable3DViews reaches only the 3-D view.
    EXPECT_EQ(Count(Journal(), "3d.1:BeginScene"), 1);
    EXPECT_EQ(Count(Journal(), "2d.1:BeginScene"), 0);

    // Through the level model's service, as every edit redraws.
    InstallViewTableServices();
    Journal().clear();
    // After InstallViewTableServices, the level model's redraw reaches the table's views.
    RedrawDocumentViews();
    EXPECT_EQ(Count(Journal(), "2d.2:Present"), 1);

    // While suppressed, none of these reach a renderer, even after the queued posts are pumped:
    // the direct redraw, the post for one view and the posted refresh for all.
    SuppressViewRedraw();
    Journal().clear();
    RedrawAllViews();
    PostViewUpdate(views[0].get());
    PostViewsRefresh();
    Pump();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ViewTableTest, PostsFromAnotherThreadAreHandledOnTheUserInterfaceThread) {
    ProbeRenderer renderer2D("2d", true);
    gViews.defaultRenderer2D = &renderer2D;
    MakeLevel();
    ProbeView& top = AddView(kViewTop, 0);
    ProbeView& side = AddView(kViewSide, 2);
    ASSERT_TRUE(top.Open(80, 60));
    ASSERT_TRUE(side.Open(80, 60));
    // The client width now differs from the 80 the renderer was given, so the posted refresh must
    // resize before presenting.
    top.clientWidth = 100;  // as a WM_SIZE the renderer has not heard of yet

    Journal().clear();
    std::thread worker([] { PostViewsRefresh(); });
    worker.join();
    // The worker has already joined here, and no renderer call has happened, so the post only
    // queues work.
    EXPECT_TRUE(Journal().empty()) << "nothing runs on the posting thread";
    // Pumps up to 50 rounds, stopping once the second view has presented.
    for (int i = 0; i < 50 && Count(Journal(), "2d.2:Present") == 0; ++i) Pump();
    EXPECT_EQ(Count(Journal(), "2d.1:Resize"), 1);
    EXPECT_EQ(Count(Journal(), "2d.1:Present"), 1);
    EXPECT_EQ(Count(Journal(), "2d.2:Present"), 1);
    EXPECT_EQ(static_cast<ProbeRenderer*>(top.renderer)->width, 100);

    Journal().clear();
    // PostViewUpdate targets one view, so only side's child presents.
    PostViewUpdate(&side);
    Pump();
    EXPECT_EQ(Count(Journal(), "2d.2:Present"), 1);
    EXPECT_EQ(Count(Journal(), "2d.1:Present"), 0);

    // A view that closed has nothing left to receive.
    views.clear();
    // Posts after every view has closed. The pump must then run without reaching any destroyed
    // view.
    std::thread late([] { PostViewsRefresh(); });
    late.join();
    Pump();
}

TEST_F(ViewTableTest, AMessageArrivingWhileAnotherIsHandledIsDropped) {
    ProbeRenderer renderer2D("2d", true);
    gViews.defaultRenderer2D = &renderer2D;
    MakeLevel();
    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());
    // CommitCamera will now send kMsgViewRedraw to the view while the view is still handling the
    // commit message.
    view.refreshOnCommit = 1;
    Journal().clear();
    EXPECT_EQ(view.HandleViewMessage(kMsgViewCommitCamera), 1);
    // Only the commit shows: the redraw sent from inside its handling was dropped, so nothing
    // presented.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Top:CommitCamera"}));
    // Sent on its own, the same redraw message presents once.
    EXPECT_EQ(view.HandleViewMessage(kMsgViewRedraw), 1);
    EXPECT_EQ(Count(Journal(), "2d.1:Present"), 1);
    // For this id, HandleViewMessage returns 0.
    EXPECT_EQ(view.HandleViewMessage(0x8008), 0);
}

TEST_F(ViewTableTest, CenteringMovesEveryViewAndKeepsZoomsUnlessGiven) {
    // Four views fill slots 1, 2, 3 and 5, with the 3-D kind in slot 3.
    for (int slot : {1, 2, 3, 5}) AddView(slot == 3 ? kView3D : kViewTop, slot);
    for (auto& v : views) v->zoom = 1.5f;
    // Each view gets exactly one MoveTo to the origin, and its zoom of 1.5 is untouched.
    CenterViewsOnOrigin(0);
    for (auto& v : views) {
        ASSERT_EQ(v->moves.size(), 1u) << "slot " << v->slot;
        EXPECT_EQ(v->moves[0], CVec3());
        EXPECT_FLOAT_EQ(v->zoom, 1.5f);
    }
    CenterViewsOnPoint(CVec3(8, 16, 32), 3.0f, 0);
    for (auto& v : views) {
        EXPECT_EQ(v->moves.back(), CVec3(8, 16, 32));
        EXPECT_FLOAT_EQ(v->zoom, 3.0f);
    }
    // A zoom outside the views' range is not taken.
    CenterViewsOnPoint(CVec3(), 20.0f, 0);
    for (auto& v : views) EXPECT_FLOAT_EQ(v->zoom, 3.0f);

    MakeLevel();
    InstallViewTableServices();
    level->block->SetPosition(CVec3(100, -50, 20), 1);
    CVec3 position;
    level->block->GetWorldPosition(position);
    // Centring on an object moves the views to the object's world position, read back above as
    // (100, -50, 20).
    CenterViewsOnObject(level->block, 0);
    for (auto& v : views) EXPECT_EQ(v->moves.back(), position);
    EXPECT_EQ(position, CVec3(100, -50, 20));
}

TEST_F(ViewTableTest, SwitchesToggleAndRenderSettingsReachTheirKinds) {
    // Each call flips its switch, so two calls in a row return opposite values.
    EXPECT_EQ(ToggleLockViews(), 0);
    EXPECT_EQ(ToggleLockViews(), 1);
    EXPECT_EQ(ToggleLock3DView(), 1);
    EXPECT_EQ(ToggleLock3DView(), 0);
    // Redraw is still suppressed at this point, until EnableViewRedraw clears the flag.
    EXPECT_EQ(gViewSwitches.redrawSuppressed.load(), 1);
    EnableViewRedraw();
    EXPECT_EQ(gViewSwitches.redrawSuppressed.load(), 0);

    ProbeView& top = AddView(kViewTop, 0);
    ProbeView& threeD = AddView(kView3D, 3);
    theSettings.render.gouraud2D = 1;
    // ApplyRenderSettings2D changes only 2-D views: top gains smooth shading while the 3-D view
    // stays wireframe.
    ApplyRenderSettings2D();
    EXPECT_EQ(top.renderFlags, kRenderWireframe | kRenderSmooth);
    EXPECT_EQ(threeD.renderFlags, kRenderWireframe);
    ApplyRenderSettings3D();
    EXPECT_EQ(threeD.renderFlags, kRenderWireframe | kRenderSmooth);
    theSettings.render.gouraud2D = 0;
    // ApplyRenderSettings3D leaves the top view's flags as the 2-D apply set them.
    ApplyRenderSettings3D();
    EXPECT_EQ(top.renderFlags, kRenderWireframe | kRenderSmooth);
    EXPECT_EQ(threeD.renderFlags, kRenderWireframe);
}
