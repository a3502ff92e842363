// The view base: the painting order through the renderer, the selection in
// its colour, the edit handles and the camera marker; the grid caption; the
// 2-D zoom; the renderer's notify callback; and what happens when a plug-in
// fails: a crash in a frame falls back to the kind's default (61425), a
// failed refresh leaves the view without a renderer (61422), and such a
// view survives drawing and camera calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/document/view_messages.h"
#include "level/entities/light_entity.h"
#include "level/objects/edit_handle_display.h"
#include "level/objects/edit_handles.h"
#include "tests/editor/document/view_test_support.h"

using namespace view_test;

namespace {

// Four distinct palette indices, so a SetColor argument in the recorded calls shows which of the
// selection, dot, look-at or eye colours was in force.
constexpr int kSelectIndex = 201, kDotIndex = 202, kLookAtIndex = 203, kEyeIndex = 204;

// The journal entries of one renderer object whose call is among the names.
std::vector<std::string> Calls(const std::string& tag, const std::set<std::string>& names) {
    // Keeps only the entries of one renderer object. Each call is cut down to its name before the
    // parenthesis, and an entry without one counts whole, so "BeginScene" matches itself.
    std::vector<std::string> out;
    for (const std::string& e : Journal()) {
        // The tag is compared together with its colon, so "2d.1" matches "2d.1:Present" but
        // neither "2d.10:Present" nor the factory entries written as "2d:Resize".
        if (e.compare(0, tag.size() + 1, tag + ":") != 0) continue;
        const std::string call = e.substr(tag.size() + 1);
        const std::string name = call.substr(0, call.find('('));
        if (names.count(name)) out.push_back(call);
    }
    return out;
}

// The size along x of the vertices drawn: the two blocks differ in size.
float Extent(const RendererCall& c) {
    // Starts from opposite extremes so the first vertex sets both bounds; the 32-unit box added
    // below measures 32, under the 48 used to tell the blocks apart.
    float lo = 1e9f, hi = -1e9f;
    for (const RenderVertex& v : c.vertices) lo = std::min(lo, v.pos.x), hi = std::max(hi, v.pos.x);
    return hi - lo;
}

class ViewBaseTest : public ViewTest {
protected:
    // The palette rows are set before the level and the views exist, and the default renderers are
    // installed so that opening a view of a 2-D or 3-D kind takes one of them.
    void SetUp() override {
        ViewTest::SetUp();
        auto& rows = gSettings.colors.rows;
        rows[kColorSelect].paletteIndex = kSelectIndex;
        rows[kColorDot].paletteIndex = kDotIndex;
        rows[kColorLookAtPoint].paletteIndex = kLookAtIndex;
        rows[kColorEyePoint].paletteIndex = kEyeIndex;
        RecordMessages();
        MakeLevel();
        gViews.defaultRenderer2D = &default2D;
        gViews.defaultRenderer3D = &default3D;
    }

    // The view's renderer is a ProbeRenderer created through one of the defaults, so its recorded
    // calls can be read back.
    ProbeRenderer& Own(CZIVView& view) { return *static_cast<ProbeRenderer*>(view.renderer); }

    // The tags name the objects these defaults create: "2d.1", "2d.2" and so on, in the order they
    // are created.
    ProbeRenderer default2D{"2d", true};
    ProbeRenderer default3D{"3d", true};
};

class LitDocument : public CLevelDocument {
public:
    // Fixed colours that the frame must pass on. 0x102030 reaches the renderer as 1056816 and
    // 0x405060 as 4214880.
    uint32_t GetAmbientColor() const override { return 0x102030; }
    uint32_t GetSunColor() const override { return 0x405060; }
};

}  // namespace

TEST_F(ViewBaseTest, AFrameDrawsLightsLevelAndEndsTheScene) {
    auto* light = new CLightEntity;
    // Colour 10, 20, 30 is expected in AddLight as 1971210, which is 0x1E140A: blue in the high
    // byte and red in the low byte.
    light->SetColor(10, 20, 30);
    light->SetRange(200.0f);
    level->root->AppendChild(light);
    level->root->Refresh(-1);
    LitDocument lit;
    // Only a renderer that reports using lights is given the ambient, sun and light calls.
    default2D.usesLights = 1;

    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());
    // Open has already drawn a frame, so the journal is cleared to hold only the frame under test.
    Journal().clear();
    view.Refresh();
    // Lights first, then the block and the light's shape.
    const std::vector<std::string> expected = {
        "SetRenderMode(1)", "BeginScene", "SetAmbient(1056816)", "SetSun(4214880)", "AddLight(1971210 200)",
        "EndLights",        "DrawEdges",  "DrawEdges",           "EndScene",        "Present"};
    // Only these names are kept, so colour and other calls in between do not disturb the order.
    // The two DrawEdges are the block and the light's shape.
    EXPECT_EQ(Calls("2d.1", {"SetRenderMode", "BeginScene", "SetAmbient", "SetSun", "AddLight", "EndLights",
                             "DrawEdges", "EndScene", "Present"}),
              expected);
    // The scene's box is the level's.
    const RendererCall* scene = nullptr;
    // The loop keeps the last BeginScene, the one from this refresh.
    for (const RendererCall& c : Own(view).calls)
        if (c.name == "BeginScene") scene = &c;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->points[0], level->root->boxMin);
    EXPECT_EQ(scene->points[1], level->root->boxMax);
    // The frame changes the level model's render style while it paints and must leave it at 0.
    EXPECT_EQ(gLevelState.renderStyle, 0u) << "the level model's style is put back";
}

TEST_F(ViewBaseTest, TheSelectionIsDrawnLastInTheSelectionColour) {
    auto* second = MakeBoxBlock(CVec3(100, 0, 0), CVec3(132, 32, 32));
    level->root->AppendChild(second);
    level->root->Refresh(-1);
    // The level's own block, wider than 48, is selected; the new 32-unit box is not.
    gLevelState.currentObject = level->block;
    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());
    // Clears the calls recorded while opening, so only this frame is classified.
    Own(view).Clear();
    view.Refresh();

    // The other block first in its own colour, then the selected one with
    // the selection colour in force.
    std::vector<std::string> seen;
    for (const RendererCall& c : Own(view).calls) {
        if (c.name == "SetColor" || c.name == "SetFill") seen.push_back(c.Text());
        if (c.name == "DrawEdges") seen.push_back(Extent(c) > 48 ? "first" : "second");
    }
    const auto select = std::find(seen.begin(), seen.end(), "SetColor(" + std::to_string(kSelectIndex) + ")");
    ASSERT_NE(select, seen.end());
    // The unselected box must come before the selection colour is set, and the selected block
    // after it.
    EXPECT_LT(std::find(seen.begin(), seen.end(), "second"), select);
    EXPECT_GT(std::find(seen.begin(), seen.end(), "first"), select);
    // The colour override used for the selection must be switched off again once the frame is
    // done.
    EXPECT_EQ(gLevelState.displayFlags & kDisplayColorOverride, 0u);

    // A selection inside a group is drawn over its group too.
    auto* group = new CGroupObj;
    // Moves the box under a new group and selects it, so the selection lies one level down.
    level->root->RemoveChild(second);
    group->AppendChild(second);
    level->root->AppendChild(group);
    level->root->Refresh(-1);
    gLevelState.currentObject = second;
    Own(view).Clear();
    view.Refresh();
    int secondDraws = 0;
    // Each narrow DrawEdges adds one: once while its group is drawn and once more as the selection
    // overlay, which makes two.
    for (const RendererCall& c : Own(view).calls) secondDraws += c.name == "DrawEdges" && Extent(c) < 48;
    EXPECT_EQ(secondDraws, 2);
}

TEST_F(ViewBaseTest, EditHandlesAndTheCameraMarkerFollowTheLevel) {
    gLevelState.currentObject = level->block;
    ASSERT_NE(level->block->CreateEditHandles(), nullptr);
    // Shows the handles of the selected block. The third handle, index 2, is marked as picked so
    // its colour and size can be checked.
    ASSERT_EQ(ShowEditHandles(1, 4), 1);
    gLevelState.editHandles->picked = 2;
    // With the camera handles shown, every view but the active one draws the eye and look-at
    // marker.
    gViews.cameraHandlesShown = 1;
    gViews.cameraEye = CVec3(250, -250, 250);
    gViews.cameraTarget = CVec3(1, 2, 3);

    ProbeView& active = AddView(kViewTop, 0, "Top");
    ProbeView& other = AddView(kViewFront, 1, "Front");
    ASSERT_TRUE(active.Open());
    ASSERT_TRUE(other.Open());
    // The active view is set after both are open, so it is only this refresh that tells the two
    // apart.
    gViews.activeView = &active;
    Own(active).Clear();
    Own(other).Clear();
    active.Refresh();
    other.Refresh();

    const size_t handleCount = gLevelState.editHandles->handles.size();
    // The selected box block has eight handles.
    ASSERT_EQ(handleCount, 8u);
    auto count = [](const ProbeRenderer& r, const std::string& name) {
        return std::count_if(r.calls.begin(), r.calls.end(),
                             [&](const RendererCall& c) { return c.name == name; });
    };
    // The active view draws its handles with DrawPointAt. The other view uses DrawPoint, so its
    // count is the 8 handles plus the marker's 2 points.
    EXPECT_EQ(size_t(count(Own(active), "DrawPointAt")), handleCount);
    // The other view draws the handles by position, plus the marker's two points.
    EXPECT_EQ(size_t(count(Own(other), "DrawPoint")), handleCount + 2);
    std::vector<std::string> marker;
    for (const RendererCall& c : Own(other).calls) {
        // Point sizes 4 and 6 belong to the look-at point and the eye. The picked handle is size 4
        // too, so only the last five entries are compared with the marker.
        if (c.name == "SetColor" || c.name == "DrawLine" ||
            (c.name == "DrawPoint" && (c.args[1] == "4" || c.args[1] == "6")))
            marker.push_back(c.Text());
    }
    const std::vector<std::string> tail = {
        "SetColor(" + std::to_string(kLookAtIndex) + ")", "DrawPoint((1 2 3), 4)",
        "SetColor(" + std::to_string(kEyeIndex) + ")", "DrawLine((250 -250 250), (1 2 3))",
        "DrawPoint((250 -250 250), 6)"};
    ASSERT_GE(marker.size(), tail.size());
    // The iterator is moved back by the tail's length, so the marker must be the last thing drawn
    // in these colours.
    EXPECT_EQ(std::vector<std::string>(marker.end() - long(tail.size()), marker.end()), tail);
    // The picked handle in the selection colour and larger.
    bool pickedSeen = false;
    // Starts at 1 so each call can be checked against the call before it.
    for (size_t i = 1; i < Own(other).calls.size(); ++i) {
        const RendererCall& c = Own(other).calls[i];
        if (c.name == "DrawPoint" && c.args[1] == "4" &&
            Own(other).calls[i - 1].Text() == "SetColor(" + std::to_string(kSelectIndex) + ")")
            pickedSeen = true;
    }
    // The picked handle is a size-4 point drawn right after the selection colour is set.
    EXPECT_TRUE(pickedSeen);
}

TEST_F(ViewBaseTest, NothingIsDrawnWithoutSizeOrLevel) {
    ProbeView& view = AddView(kViewTop, 0);
    ASSERT_TRUE(view.Open());
    // A zero width and a zero height are each enough to skip the frame.
    for (auto [w, h] : {std::pair{0, 48}, std::pair{64, 0}}) {
        view.OnSize(w, h);
        Journal().clear();
        view.Redraw();
        EXPECT_TRUE(Calls("2d.1", {"BeginScene"}).empty()) << w << "x" << h;
    }
    view.OnSize(64, 48);
    // Dropping the level also stops the frame, even at a valid size.
    level.reset();
    Journal().clear();
    view.Redraw();
    EXPECT_TRUE(Calls("2d.1", {"BeginScene"}).empty());
}

TEST_F(ViewBaseTest, TheFrameCaptionShowsTheGridTheRendererReported) {
    // The default renderer reports a 16 grid through the notify callback while it draws.
    default2D.gridToReport = 16;
    default2D.SetNotify(RendererNotify);
    ProbeView& view = AddView(kViewTop, 0, "Top (XY)");
    ASSERT_TRUE(view.Open());
    view.SetFrameCaption(view.caption);
    // The grid is zeroed so that the 16 checked below can only come from the report.
    view.gridX = view.gridY = 0;
    view.Refresh();
    EXPECT_EQ(view.FrameCaption(), "Top (XY) Grid: 16x16");
    EXPECT_EQ(view.gridX, 16);
    // A reported grid of 0 takes the Grid part off the caption again.
    Own(view).gridToReport = 0;
    view.Refresh();
    EXPECT_EQ(view.FrameCaption(), "Top (XY)");
}

TEST_F(ViewBaseTest, NotifyRedrawsTheActiveViewOrAllViewsOnce) {
    InstallViewTableServices();
    ProbeView& a = AddView(kViewTop, 0, "A");
    ProbeView& b = AddView(kViewSide, 2, "B");
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    const int32_t grid[2] = {8, 8};
    // With no active view, a redraw-active request returns 0. A grid report returns 0 too.
    EXPECT_EQ(RendererNotify(kRendererNotifyRedrawActive, nullptr), 0) << "no active view";
    EXPECT_EQ(RendererNotify(kRendererNotifyGrid, grid), 0);
    gViews.activeView = &b;
    Journal().clear();
    // Only the active view b, whose object is "2d.2", presents.
    EXPECT_EQ(RendererNotify(kRendererNotifyRedrawActive, nullptr), 1);
    EXPECT_EQ(Calls("2d.2", {"Present"}).size(), 1u);
    EXPECT_TRUE(Calls("2d.1", {"Present"}).empty());
    Journal().clear();
    // A redraw-all request presents each open view exactly once.
    EXPECT_EQ(RendererNotify(kRendererNotifyRedrawAll, nullptr), 1);
    EXPECT_EQ(Calls("2d.1", {"Present"}).size(), 1u);
    EXPECT_EQ(Calls("2d.2", {"Present"}).size(), 1u);
    // While notifyBusy is set, the request still returns 1 but draws nothing at all.
    gViews.notifyBusy = 1;
    Journal().clear();
    EXPECT_EQ(RendererNotify(kRendererNotifyRedrawAll, nullptr), 1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ViewBaseTest, TwoDZoomStaysInItsRangeAndLinkedViewsFollow) {
    // Each pixel of downward movement scales the zoom by 1 - 0.004 * dy. So 1.0 by -30 gives 1.12,
    // by 50 gives 0.8, and 0.006 by 10 gives 0.00576. The 9.9 and 0.005 cases are expected to stay
    // unchanged.
    struct Case {
        float zoom;
        int dy;  // mouse movement down
        float expected;
    };
    const Case cases[] = {
        {1.0f, -30, 1.12f},     {1.0f, 50, 0.8f},     {9.9f, -30, 9.9f},
        {0.006f, 10, 0.00576f}, {0.005f, 10, 0.005f}, {2.0f, 0, 2.0f},
    };
    ProbeView& view = AddView(kViewTop, 0);
    ASSERT_TRUE(view.Open());
    for (const Case& c : cases) {
        view.zoom = c.zoom;
        view.Zoom(InputPoint{0, c.dy}, InputPoint{0, 0});
        EXPECT_NEAR(view.zoom, c.expected, 1e-5f) << c.zoom << " by " << c.dy;
    }

    // Views of the same number follow while the locks are on.
    ProbeView& side = AddView(kViewSide, 2);
    ProbeView& threeD = AddView(kView3D, 3);
    ProbeView& secondTop = AddView(kViewTop, 4);
    // A second top view gets number 2, while the first top view and the side view are expected to
    // share a number.
    ASSERT_EQ(secondTop.number, 2);
    view.zoom = side.zoom = threeD.zoom = secondTop.zoom = 1.0f;
    view.Zoom(InputPoint{0, -30}, InputPoint{0, 0});
    EXPECT_NEAR(side.zoom, 1.12f, 1e-5f);
    // With lock3DView off, the 3-D view does not follow, and a view of another number never does.
    EXPECT_FLOAT_EQ(threeD.zoom, 1.0f) << "lock3DView is off";
    EXPECT_FLOAT_EQ(secondTop.zoom, 1.0f) << "another number";
    // Once lockViews is off the side view stays at 1.12 instead of going on to 1.2544, while the
    // 3-D view now follows because lock3DView is on.
    gViewSwitches.lockViews = 0;
    gViewSwitches.lock3DView = 1;
    view.Zoom(InputPoint{0, -30}, InputPoint{0, 0});
    EXPECT_NEAR(side.zoom, 1.12f, 1e-5f);
    EXPECT_GT(threeD.zoom, 1.0f);
}

TEST_F(ViewBaseTest, ACrashInAFrameFallsBackToTheDefaultWithMessage61425) {
    // Every object the default creates throws at BeginScene, and keeps throwing on later calls.
    default2D.childThrowAt = "BeginScene";
    default2D.sticky = true;
    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());  // its first frame already crashed
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Crash in BYX Modul:\n'BYXBase.DLL' ");
    EXPECT_EQ(ProbeRenderer::deleted, (std::vector<std::string>{"2d.1"}));
    // The view took a new object from the default, which fails too: the view
    // is left without a renderer rather than failing at every frame.
    ASSERT_NE(view.renderer, nullptr);
    // New objects stop throwing, but the object the view holds now is made to throw, so the next
    // crash happens on a renderer that was itself a fallback.
    default2D.childThrowAt.clear();
    Own(view).throwAt = "BeginScene";
    view.Refresh();
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(view.renderer, nullptr);
    EXPECT_EQ(ProbeRenderer::deleted.size(), 2u);
    // The drawing flag must be reset even though the frame ended in a throw.
    EXPECT_EQ(view.drawing, 0);

    // A view without a renderer survives drawing and camera calls.
    view.Refresh();
    view.SetZoom(2.0f, 1);
    view.OnSize(32, 32);
    view.ApplyRenderSettings();
    EXPECT_EQ(view.HandleViewMessage(kMsgViewResizeRedraw), 1);
    view.Zoom(InputPoint{0, -10}, InputPoint{0, 0});
    EXPECT_EQ(Messages().size(), 2u);
    // Zoom still works without a renderer: 2.0 by -10 gives 2.0 * 1.04 = 2.08.
    EXPECT_FLOAT_EQ(view.zoom, 2.08f);

    // ReplaceRenderer gives it one again.
    EXPECT_EQ(view.ReplaceRenderer(&default2D), 1);
    ASSERT_NE(view.renderer, nullptr);
    Journal().clear();
    view.Refresh();
    EXPECT_EQ(Calls(Own(view).tag, {"BeginScene"}).size(), 1u);
}

TEST_F(ViewBaseTest, ACrashOnceRecoversWithAFreshObject) {
    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());
    Own(view).throwAt = "EndScene";
    // The object throws only once, so the fresh "2d.2" takes over and both later frames reach
    // EndScene, with no second message.
    Own(view).sticky = false;
    view.Refresh();
    ASSERT_EQ(Messages().size(), 1u);
    ASSERT_NE(view.renderer, nullptr);
    EXPECT_EQ(Own(view).tag, "2d.2");
    EXPECT_EQ(gLevelState.renderStyle, 0u);
    Journal().clear();
    view.Refresh();
    view.Refresh();
    EXPECT_EQ(Calls("2d.2", {"EndScene"}).size(), 2u);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ViewBaseTest, AFailedRefreshLeavesTheViewWithoutARenderer) {
    ProbeView& view = AddView(kViewTop, 0, "Top");
    ASSERT_TRUE(view.Open());
    Own(view).throwAt = "Present";
    // SafeRefresh returns 1 after handling the failure itself. It still returns 1 on the next
    // call, when the view has no renderer.
    EXPECT_EQ(view.SafeRefresh(), 1) << "the failure is handled where it happened";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Can't initialize the BYX Object"}));
    EXPECT_EQ(view.renderer, nullptr);
    EXPECT_EQ(ProbeRenderer::deleted, (std::vector<std::string>{"2d.1"}));
    EXPECT_EQ(view.refreshing, 0);
    EXPECT_EQ(view.SafeRefresh(), 1);
}

TEST_F(ViewBaseTest, AttachFailuresAreReportedAndKeepTheDefault) {
    // Creating the view's own object fails, so Open fails. The message carries the view's caption,
    // and the view keeps the shared default.
    default2D.createResult = 0;
    ProbeView& view = AddView(kViewSide, 2, "Side (YZ)");
    EXPECT_FALSE(view.Open());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: (Side (YZ))\nSet Instance failed"}));
    EXPECT_EQ(view.renderer, &default2D);
    Messages().clear();
    default2D.createResult = 1;
    // A throw inside Attach gives a different message, returns 0 and still leaves only the
    // default.
    default2D.throwAt = "Attach";
    EXPECT_EQ(view.AttachRenderer(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Can't initialize the BYX Object"}));
    EXPECT_EQ(view.renderer, &default2D);
    EXPECT_FALSE(view.HasOwnRenderer());
}

TEST_F(ViewBaseTest, ReplaceRendererHandsOverTheCameraAndTheDepth) {
    std::vector<std::string> told;
    // The hooks are given captureless lambdas, which reach the local vector through this static
    // pointer.
    static std::vector<std::string>* record;
    record = &told;
    ViewDocumentHooks.applyViewColors = [](CZIVView* v) {
        record->push_back(std::string("colors ") + v->caption);
    };
    ViewDocumentHooks.notifyObjects = [](int code) { record->push_back("notify " + std::to_string(code)); };
    ViewDocumentHooks.releaseTextures = [](IViewRenderer*) { record->push_back("release"); };
    ViewDocumentHooks.uploadTextures = [](IViewRenderer*) { record->push_back("upload"); };

    ProbeView& view = AddView(kView3D, 3, "3D View");
    ASSERT_TRUE(view.Open(100, 80));
    view.eye = CVec3(10, 20, 30);
    view.target = CVec3(1, 1, 1);
    view.up = CVec3(0, 0, 1);
    view.zoom = 3.0f;
    Own(view).viewDepth = 777.0f;

    ProbeRenderer next("next", true);
    Journal().clear();
    told.clear();
    ASSERT_EQ(view.ReplaceRenderer(&next), 1);
    // The old object's textures are released before the new object is set up, and uploaded again
    // after the view's colours are applied.
    EXPECT_EQ(told,
              (std::vector<std::string>{"release", "notify 8", "colors 3D View", "upload", "notify 1"}));
    EXPECT_EQ(ProbeRenderer::deleted, (std::vector<std::string>{"3d.1"}));
    ASSERT_EQ(Own(view).tag, "next.1");
    // The new object gets the old one's camera, zoom and view depth, and its grid mode comes from
    // the 3-D grid setting.
    EXPECT_EQ(Own(view).eye, CVec3(10, 20, 30));
    EXPECT_EQ(Own(view).target, CVec3(1, 1, 1));
    EXPECT_FLOAT_EQ(Own(view).zoom, 3.0f);
    EXPECT_FLOAT_EQ(Own(view).viewDepth, 777.0f);
    EXPECT_EQ(Own(view).gridMode, gSettings.editor.grid3DMode);
    // The factory is sized, moved and attached before it creates instance 1. Zoom, grid and camera
    // are set on the instance before it starts and draws.
    const std::vector<std::string> order = {
        "next:Resize",      "next:Move",         "next:Attach",      "next:CreateViewInstance(1)",
        "next.1:SetZoom",   "next.1:SetGrid(0)", "next.1:SetCamera", "next.1:Start",
        "next.1:BeginScene"};
    std::vector<std::string> seen;
    // Only entries equal to one in the list are kept, so other calls between them do not matter.
    for (const std::string& e : Journal())
        if (std::find(order.begin(), order.end(), e) != order.end()) seen.push_back(e);
    EXPECT_EQ(seen, order);
    // Destroying the views deletes the object the view owned, "next.1".
    views.clear();
    EXPECT_EQ(ProbeRenderer::deleted.back(), "next.1");
}
