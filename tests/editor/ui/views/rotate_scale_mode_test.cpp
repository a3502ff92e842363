// The Rotate and Scale modes driven by posted mouse messages: the angle
// snap, the status texts, the scale snap with the carried movement, flat
// objects, and multiple selections.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "editor/ui/views/view_2d.h"
#include "level/entities/path_entity.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

constexpr float kRad = 0.017453292f;

class RotateScaleTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        gSettings.editor.snapping = 1;
        gSettings.editor.snapSize = 16;
        gSettings.editor.snapMode = 0;
        gSettings.editor.rotateSnap = 15.0f;
        top_ = static_cast<CZIVView2D*>(OpenView(kViewTop, 0));
        top_->ActivateView();
    }

    // The angle (degrees) the object has turned through from (0, 0, 0):
    // about the top view's line of sight only its heading changes.
    static float TurnedDegrees(CLevelObj* object) {
        const CVec3 r = *object->GetRotation();
        EXPECT_NEAR(r.y, 0.0f, 1e-4f);
        EXPECT_NEAR(r.z, 0.0f, 1e-4f);
        return r.x / kRad;
    }

    CZIVView2D* top_ = nullptr;
};

}  // namespace

TEST_F(RotateScaleTest, RotationGoesInWholeStepsOfTheSnapAndKeepsTheRest) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 16);
    SetToolMode(&gRotateMode, 1);
    const int steps = GetUndoStepCount();
    Press(top_, 160, 120);
    MoveTo(top_, 174, 120);  // 14 pixels: nothing yet
    EXPECT_NEAR(TurnedDegrees(box), 0.0f, 1e-3f);
    MoveTo(top_, 175, 120);  // the 15th: one step
    const float first = TurnedDegrees(box);
    EXPECT_NEAR(std::fabs(first), 15.0f, 1e-3f);
    // The status: the new angles and the start minus the new.
    const CVec3 r = *box->GetRotation();
    char text[160];
    std::snprintf(text, sizeof text, "rot: %.3f %.3f %.3f\t\tdelta: %.3f %.3f %.3f", r.x / kRad, r.y / kRad,
                  r.z / kRad, -r.x / kRad, -r.y / kRad, -r.z / kRad);
    EXPECT_EQ(LastStatus(), text);
    EXPECT_EQ(LastStatus().substr(0, 10), first > 0 ? "rot: 15.00" : "rot: -15.0");
    // Vertical movement turns nothing.
    MoveTo(top_, 175, 160);
    EXPECT_NEAR(TurnedDegrees(box), first, 1e-3f);
    Release(top_, 175, 160);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    // The end bakes the turn into the block: it keeps its shape, turned.
    EXPECT_NEAR(TurnedDegrees(box), 0.0f, 1e-3f);
    CVec3 extent;
    box->GetWorldExtent(extent);
    const float turned = 32.0f * (std::cos(15.0f * kRad) + std::sin(15.0f * kRad));
    ExpectNear(extent, CVec3(turned, turned, 32), 1e-2f);

    // 29 pixels in one move: one step, and 14 kept for the next pixel.
    Press(top_, 160, 120);
    MoveTo(top_, 189, 120);
    EXPECT_NEAR(TurnedDegrees(box), first, 1e-3f);
    MoveTo(top_, 190, 120);
    EXPECT_NEAR(TurnedDegrees(box), 2.0f * first, 1e-3f);
    Release(top_, 190, 120);
    EXPECT_EQ(GetUndoStepCount(), steps + 2);
    ASSERT_TRUE(Undo());
    box->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(turned, turned, 32), 1e-2f);

    // Snapping off: a degree a pixel, the mouse to the left turning back.
    gSettings.editor.snapping = 0;
    Press(top_, 160, 120);
    MoveTo(top_, 153, 120);
    EXPECT_NEAR(TurnedDegrees(box), -7.0f * first / 15.0f, 1e-3f);
    Release(top_, 153, 120);
}

TEST_F(RotateScaleTest, AGroupOfUnturnedObjectsTurnsAboutTheMeanOfItsPositions) {
    gSettings.editor.snapping = 0;
    CLevelObj* a = AddCube(CVec3(-40, 0, 0), 8);
    CLevelObj* b = AddCube(CVec3(40, 0, 0), 8);
    document_->SelectObjects({a, b});
    SetToolMode(&gRotateMode, 1);
    // A press beside the selection starts nothing and keeps it.
    Drag(top_, 160, 60, 250, 60);
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(gSelection.members.size(), 2u);
    Press(top_, TopX(40), TopY(0));
    for (int i = 1; i <= 6; ++i) MoveTo(top_, TopX(40) + 15 * i, TopY(0));
    // Both have the same new angles, a quarter turn.
    ExpectNear(*a->GetRotation(), *b->GetRotation(), 1e-4f);
    EXPECT_NEAR(std::fabs(a->GetRotation()->x), 90.0f * kRad, 1e-3f);
    EXPECT_EQ(LastStatus().substr(0, 5), "rot: ");
    Release(top_, TopX(40) + 90, TopY(0));
    // A quarter turn about (0, 0, 0): the two now lie on the y axis.
    const CVec3 pa = WorldPosition(a), pb = WorldPosition(b);
    EXPECT_NEAR(pa.x, 0.0f, 1e-2f);
    EXPECT_NEAR(pb.x, 0.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(pa.y), 40.0f, 1e-2f);
    EXPECT_NEAR(pa.y, -pb.y, 1e-2f);
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(a), CVec3(-40, 0, 0));
    ExpectNear(*a->GetRotation(), CVec3(0, 0, 0));
}

TEST_F(RotateScaleTest, SmallScaleMovementIsCarriedUntilItReachesTheNextSnappedSize) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 32);  // 64 units a side
    SetToolMode(&gScaleMode, 1);
    Press(top_, 160, 120);
    // One pixel at a time: 64 + 64 * 7 / |(64, 64, 64)| / 2 first reaches 72,
    // which rounds to 80, at the 7th pixel.
    for (int x = 163; x <= 166; ++x) {
        MoveTo(top_, x, 120);
        ExpectNear(*box->GetScale(), CVec3(1, 1, 1));
    }
    MoveTo(top_, 167, 120);
    ExpectNear(*box->GetScale(), CVec3(1.25f, 1, 1));
    EXPECT_EQ(LastStatus(), "scale: 1.250 1.000 1.000\t\tdelta: -0.250 0.000 0.000");
    Release(top_, 167, 120);
    EXPECT_EQ(GetUndoStepCount(), 1);
    CVec3 extent;
    box->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(80, 64, 64));

    // The end bakes the scale into the block.
    ExpectNear(*box->GetScale(), CVec3(1, 1, 1));

    // With Ctrl all three axes take the factor of the view's vertical axis
    // (y in the top view) and the larger way decides: left makes smaller,
    // a snap step (64 to 48 to 32) every 8 pixels over |(80, 64, 64)| / 2.
    Key(top_, plat::VK_CONTROL, true);
    Press(top_, 160, 120, plat::kModCtrl);
    for (int x = 157; x >= 140; --x) MoveTo(top_, x, 120, plat::kModCtrl);
    const CVec3 s = *box->GetScale();
    EXPECT_EQ(s, CVec3(0.5f, 0.5f, 0.5f));
    Release(top_, 140, 120, plat::kModCtrl);
    Key(top_, plat::VK_CONTROL, false);
    box->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(40, 32, 32));
    EXPECT_EQ(GetUndoStepCount(), 2);
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    box->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(64, 64, 64));
}

TEST_F(RotateScaleTest, AFlatPathScalesAlongItsSizeAndNeverToNaN) {
    auto* path = new CPathEntity;
    path->AddNode(CVec3(0, 0, 0));
    path->AddNode(CVec3(64, 0, 0));
    path->AddNode(CVec3(64, 64, 0));
    root_->AppendChild(path);
    root_->Refresh(-1);
    document_->Select(path);
    ASSERT_EQ(gLevelState.currentObject, path);
    SetToolMode(&gScaleMode, 1);
    // The keyboard nudge grabs the selected path wherever it is drawn.
    float width = 64.0f;
    for (int snapping : {1, 0}) {
        SCOPED_TRACE(snapping);
        gSettings.editor.snapping = snapping;
        top_->KeyNudge(0x201, 0);
        ASSERT_TRUE(gViewInput.nudgeActive);
        top_->KeyNudge(0x200, 2);
        top_->KeyNudge(0x200, 3);
        const CVec3 s = *path->GetScale();
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        EXPECT_GT(s.x, 1.0f);
        EXPECT_EQ(s.z, 1.0f);
        top_->KeyNudge(0x202, 0);
        CVec3 lo, hi;
        path->GetWorldBox(lo, hi);
        EXPECT_GT(hi.x - lo.x, width);
        EXPECT_EQ(hi.z - lo.z, 0.0f);
        width = hi.x - lo.x;
    }
    EXPECT_EQ(GetUndoStepCount(), 2);
}

TEST_F(RotateScaleTest, AGroupScalesAboutTheCentreOfItsBox) {
    CLevelObj* a = AddCube(CVec3(-32, 0, 0), 16);
    CLevelObj* b = AddCube(CVec3(32, 0, 0), 16);
    document_->SelectObjects({a, b});
    SetToolMode(&gScaleMode, 1);
    // The box is 96 x 32 x 32 about (0, 0, 0); the factor snaps the size.
    Press(top_, TopX(32), TopY(0));
    for (int x = TopX(32) + 3; x <= TopX(32) + 40; ++x) MoveTo(top_, x, TopY(0));
    // Over the half diagonal |(48, 16, 16)| every 5 pixels make the next
    // snapped width: from 96 eight steps of 16 to 224.
    const float factor = 224.0f / 96.0f;
    EXPECT_EQ(LastStatus(), "scale: 2.333 1.000 1.000");
    // Every member grew by the same amount along x, and only along x.
    ExpectNear(*a->GetScale(), CVec3(factor, 1, 1));
    ExpectNear(*b->GetScale(), *a->GetScale());
    Release(top_, TopX(32) + 40, TopY(0));
    const CVec3 pa = WorldPosition(a), pb = WorldPosition(b);
    EXPECT_NEAR(pb.x, 32.0f * factor, 1e-3f);
    EXPECT_NEAR(pa.x, -pb.x, 1e-3f);
    EXPECT_NEAR(pa.y, 0.0f, 1e-3f);
    CVec3 extent;
    a->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(32.0f * factor, 32, 32));
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(b), CVec3(32, 0, 0));
    b->GetWorldExtent(extent);
    ExpectNear(extent, CVec3(32, 32, 32));
}

// A group whose origin lies away from what it holds, selected with a cube.
// The group words recentre a group when a drag of it starts (their default),
// which must not move what the group holds, nor stay behind after a click.
class OffCentreGroupTest : public RotateScaleTest {
protected:
    void SetUp() override {
        RotateScaleTest::SetUp();
        gSettings.editor.snapping = 0;
        group_ = new CGroupObj;
        root_->AppendChild(group_);
        for (float x : {64.0f, 96.0f}) {
            CVec3 lo(-8, -8, -8), hi(8, 8, 8);
            CLevelObj* block = MakeBoxBlock(lo, hi);
            block->SetPosition(CVec3(x, 0, 0), 1);
            group_->AppendChild(block);
        }
        cube_ = AddCube(CVec3(-32, 0, 0), 8);
        root_->Refresh(-1);
        document_->SelectObjects({group_, cube_});
        for (CLevelObj* child : group_->children) held_.push_back(WorldPosition(child));
    }

    CGroupObj* group_ = nullptr;
    CLevelObj* cube_ = nullptr;
    std::vector<CVec3> held_;  // the world places of what the group holds
};

TEST_F(OffCentreGroupTest, AClickLeavesTheGroupAsItWas) {
    for (ToolMode* mode : {&gScaleMode, &gRotateMode}) {
        SetToolMode(mode, 1);
        Click(top_, TopX(-32), TopY(0));
        EXPECT_EQ(GetUndoStepCount(), 0);
        ExpectNear(*group_->GetPosition(), CVec3(0, 0, 0));
        ExpectNear(*group_->children[0]->GetPosition(), CVec3(64, 0, 0));
    }
}

TEST_F(OffCentreGroupTest, WhatTheGroupHoldsScalesAboutTheCentreOfTheBox) {
    SetToolMode(&gScaleMode, 1);
    Press(top_, TopX(-32), TopY(0));
    for (int x = TopX(-32) - 1; x >= TopX(-32) - 20; --x) MoveTo(top_, x, TopY(0));
    Release(top_, TopX(-32) - 20, TopY(0));
    // The box runs from -40 to 104 in x; every place keeps its proportion.
    const float centre = 32.0f;
    const float factor = (WorldPosition(cube_).x - centre) / (-32.0f - centre);
    ASSERT_GT(std::fabs(factor - 1.0f), 0.1f);
    for (size_t i = 0; i < held_.size(); ++i)
        ExpectNear(WorldPosition(group_->children[i]),
                   CVec3(centre + (held_[i].x - centre) * factor, 0, 0), 1e-2f);
    ASSERT_TRUE(Undo());
    for (size_t i = 0; i < held_.size(); ++i) ExpectNear(WorldPosition(group_->children[i]), held_[i]);
}

TEST_F(OffCentreGroupTest, WhatTheGroupHoldsTurnsAboutTheCentreOfTheSelection) {
    SetToolMode(&gRotateMode, 1);
    Press(top_, TopX(-32), TopY(0));
    for (int x = TopX(-32) + 1; x <= TopX(-32) + 20; ++x) MoveTo(top_, x, TopY(0));
    // The centre is the mean of the members' places before the drag.
    const CVec3 centre(-16, 0, 0);
    const float turned = std::atan2(WorldPosition(cube_).y - centre.y, WorldPosition(cube_).x - centre.x) -
                         std::atan2(0.0f - centre.y, -32.0f - centre.x);
    ASSERT_GT(std::fabs(std::sin(turned)), 0.01f);
    for (size_t i = 0; i < held_.size(); ++i) {
        const float dx = held_[i].x - centre.x, dy = held_[i].y - centre.y;
        ExpectNear(WorldPosition(group_->children[i]),
                   CVec3(centre.x + dx * std::cos(turned) - dy * std::sin(turned),
                         centre.y + dx * std::sin(turned) + dy * std::cos(turned), 0),
                   1e-2f);
    }
    Release(top_, TopX(-32) + 20, TopY(0));
    ASSERT_TRUE(Undo());
    for (size_t i = 0; i < held_.size(); ++i) ExpectNear(WorldPosition(group_->children[i]), held_[i]);
}
