// The views during a drag through BYXBase: the steps after the first draw
// the selection over the picture of the rest that the first one kept, and
// every view then shows exactly what a full redraw shows: for a block of the
// root and one inside a group that is the scope, dragged in each kind of
// view, in the wireframe, flat and textured styles of the 3-D view. The
// views keep that picture while the button is down before the first step,
// so that the first step draws only the selection too; a press that ends
// without a step leaves the views as they were.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/document/modes/mode_records.h"
#include "editor/document/settings/settings_sections.h"
#include "level/entities/entity_shapes.h"
#include "level/entities/light_entity.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

std::vector<uint8_t> PixelsOf(const CZIVViewWidget* view) {
    const size_t bytes = size_t(view->Pitch()) * size_t(view->SurfaceHeight());
    return std::vector<uint8_t>(view->Pixels(), view->Pixels() + bytes);
}

// A colour nothing else in the level has.
constexpr uint8_t kGrey = 77;
constexpr uint32_t kGreyRgb = uint32_t(kGrey) * 0x010101u;

int CountRgb(const CZIVViewWidget* view, uint32_t rgb) {
    int count = 0;
    for (int y = 0; y < view->SurfaceHeight(); ++y)
        for (int x = 0; x < view->SurfaceWidth(); ++x) count += (view->PixelAt(x, y) & 0xFFFFFF) == rgb;
    return count;
}

class DragRedrawTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        gSettings.editor.snapping = 0;
        AddCube(CVec3(-40, -30, 0), 12);
        rootBlock_ = AddCube(CVec3(30, 20, 8), 10);
        AddBox(CVec3(0, 45, -10), CVec3(30, 6, 6));
        // A group like a room: two blocks in corners far apart hold its
        // box, so that moving a block inside does not change it; the block
        // moved is drawn before another.
        group_ = new CGroupObj;
        root_->AppendChild(group_);
        for (const CVec3& corner : {CVec3(-90, -110, -60), CVec3(90, 60, 70)}) {
            CLevelObj* post = MakeBoxBlock(CVec3(-3, -3, -3), CVec3(3, 3, 3));
            post->SetPosition(corner, 0);
            group_->AppendChild(post);
        }
        nested_ = MakeBoxBlock(CVec3(-8, -8, -8), CVec3(8, 8, 8));
        nested_->SetPosition(CVec3(10, -40, 4), 0);
        group_->AppendChild(nested_);
        CLevelObj* after = MakeBoxBlock(CVec3(-6, -6, -6), CVec3(6, 6, 6));
        after->SetPosition(CVec3(20, -40, 4), 0);
        group_->AppendChild(after);
        root_->Refresh(-1);
        OpenFourViews();
        SetToolMode(&gMoveMode, 1);
    }

    void Select(CLevelObj* object) {
        SetCurrentGroup(ParentGroup(object));
        document_->Select(object);
        views_test::Pump();
    }

    // The loop runs until the views have done what they do in idle time.
    static void Idle() {
        for (int i = 0; i < 4; ++i) views_test::Pump();
    }

    QPoint Projected(CZIVViewWidget* view, const CLevelObj* object) {
        int x = 0, y = 0;
        view->renderer->Project(WorldPosition(object), &x, &y);
        return QPoint(x, y);
    }

    CLevelObj* rootBlock_ = nullptr;
    CGroupObj* group_ = nullptr;
    CLevelObj* nested_ = nullptr;
};

}  // namespace

TEST_F(DragRedrawTest, AfterDragStepsEveryViewShowsWhatAFullRedrawShows) {
    for (int style : {kStyleWireFrame, kStyleFlat, kStyleTextured}) {
        SetRenderStyle(theSettings.render, true, style);
        ApplyRenderSettings3D();
        for (CLevelObj* object : {rootBlock_, nested_}) {
            for (CZIVViewWidget* dragged : views) {
                SCOPED_TRACE("style " + std::to_string(style) + ", " +
                             (object == nested_ ? "inside a group" : "in the root") + ", dragged in " +
                             dragged->caption);
                Select(object);
                const CVec3 start = WorldPosition(object);
                const QPoint press = Projected(dragged, object);
                Press(dragged, press.x(), press.y());
                for (int step = 1; step <= 3; ++step)
                    MoveTo(dragged, press.x() + 9 * step, press.y() + 4 * step);
                ASSERT_NE(WorldPosition(object), start);

                std::vector<std::vector<uint8_t>> stepped;
                for (CZIVViewWidget* view : views) stepped.push_back(PixelsOf(view));
                for (CZIVViewWidget* view : views) view->Refresh();
                for (size_t i = 0; i < views.size(); ++i)
                    EXPECT_TRUE(PixelsOf(views[i]) == stepped[i]) << views[i]->caption;

                Release(dragged, press.x() + 27, press.y() + 12);
                Undo();
                views_test::Pump();
            }
        }
    }
}

TEST_F(DragRedrawTest, AStepDrawsOnlyTheSelectionOverThePictureOfTheRest) {
    CZIVViewWidget* top = views[0];
    Select(rootBlock_);
    const QPoint press = Projected(top, rootBlock_);
    Press(top, press.x(), press.y());
    MoveTo(top, press.x() + 10, press.y());
    // Changed behind the editor's back: the next step does not draw it.
    group_->children.back()->colorIndex = kGrey;
    MoveTo(top, press.x() + 20, press.y());
    EXPECT_EQ(CountRgb(top, kGreyRgb), 0);
    top->Refresh();
    EXPECT_GT(CountRgb(top, kGreyRgb), 0);
    Release(top, press.x() + 20, press.y());
}

TEST_F(DragRedrawTest, TheFirstStepDrawsOnlyTheSelectionOverThePictureKeptAfterThePress) {
    CZIVViewWidget* top = views[0];
    Select(rootBlock_);
    const QPoint press = Projected(top, rootBlock_);
    Press(top, press.x(), press.y());
    Idle();
    // Changed behind the editor's back while the button is down: the first
    // step does not draw it in any view.
    group_->children.back()->colorIndex = kGrey;
    MoveTo(top, press.x() + 10, press.y());
    ASSERT_NE(WorldPosition(rootBlock_), CVec3(30, 20, 8)) << "the step moved the block";
    for (CZIVViewWidget* view : views) EXPECT_EQ(CountRgb(view, kGreyRgb), 0) << view->caption;
    top->Refresh();
    EXPECT_GT(CountRgb(top, kGreyRgb), 0);
    Release(top, press.x() + 10, press.y());
}

TEST_F(DragRedrawTest, WhatChangesTheKeptPictureAfterThePressIsDrawnByTheFirstStep) {
    CZIVViewWidget* top = views[0];
    Select(rootBlock_);
    const QPoint press = Projected(top, rootBlock_);
    Press(top, press.x(), press.y());
    Idle();
    // A block the picture does not have (a new child of the root).
    CLevelObj* added = MakeBoxBlock(CVec3(-5, -5, -5), CVec3(5, 5, 5));
    added->SetPosition(CVec3(-60, 50, 0), 0);
    added->colorIndex = kGrey;
    root_->AppendChild(added);
    root_->Refresh(-1);
    MoveTo(top, press.x() + 10, press.y());
    EXPECT_GT(CountRgb(top, kGreyRgb), 0);
    Release(top, press.x() + 10, press.y());
}

TEST_F(DragRedrawTest, APressThatEndsWithoutAStepLeavesTheViewsAsTheyWere) {
    // Steps draw the light as its box (bound box during changes), a cube
    // around its shape of one slanted line: the frame kept for the drag
    // differs from the one shown.
    gSettings.general.boundBoxDuringChanges = 1;
    static CEntityShape slant;
    static const bool built = [] {
        RenderVertex ends[2];
        ends[0].pos.Set(-8, -8, -8);
        ends[1].pos.Set(8, 8, 8);
        MeshEdge edge;
        edge.v[0] = 0;
        edge.v[1] = 1;
        slant.Build(2, ends, 1, &edge);
        return true;
    }();
    ASSERT_TRUE(built);
    auto* light = new CLightEntity;
    light->iconShape = &slant;
    light->SetPosition(CVec3(-50, 10, 0), 0);
    root_->AppendChild(light);
    root_->Refresh(-1);
    CZIVViewWidget* top = views[0];
    // The press selects the block (nothing to do at the release); the click
    // leaves every view showing what a full redraw shows.
    CLevelObj* other = root_->children.front();
    Select(other);
    const QPoint press = Projected(top, rootBlock_);
    Press(top, press.x(), press.y());
    Idle();
    ASSERT_EQ(gLevelState.currentObject, rootBlock_);
    Release(top, press.x(), press.y());
    ASSERT_EQ(WorldPosition(rootBlock_), CVec3(30, 20, 8));
    std::vector<std::vector<uint8_t>> clicked;
    for (CZIVViewWidget* view : views) clicked.push_back(PixelsOf(view));
    for (CZIVViewWidget* view : views) view->Refresh();
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_TRUE(PixelsOf(views[i]) == clicked[i]) << views[i]->caption;

    // Nor is a picture kept for such a press used by the next one's drag.
    const QPoint otherPress = Projected(top, other);
    Press(top, otherPress.x(), otherPress.y());
    Idle();
    Release(top, otherPress.x(), otherPress.y());
    ASSERT_EQ(gLevelState.currentObject, other);
    group_->children.back()->colorIndex = kGrey;
    Press(top, otherPress.x(), otherPress.y());
    Idle();
    MoveTo(top, otherPress.x() + 10, otherPress.y());
    ASSERT_NE(WorldPosition(other), CVec3(-40, -30, 0));
    EXPECT_GT(CountRgb(top, kGreyRgb), 0);
    Release(top, otherPress.x() + 10, otherPress.y());
}
