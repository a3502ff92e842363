/*
 * Checks the edit handles a block object creates for its geometry, using a cube from (0, 0, 0) to
 * (64, 64, 64). Build fills one handle per vertex, per edge midpoint or per face centre depending
 * on the mode, and Refresh moves the built handles after the geometry changes. Pick and IsPicked
 * hit-test the screen positions a view writes into each handle after Build. The latest list is
 * held in gLevelState.editHandles; the fixture creates it before each test and destroys it before
 * the cube.
 */
#include "level/objects/edit_handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/services/level_state.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/math_expect.h"
#include "tests/level/test_level_objects.h"

namespace {

class EditHandlesTest : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        cube.reset(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
        handles = cube->CreateEditHandles();
        ASSERT_NE(handles, nullptr);
    }
    void TearDown() override {
        DestroyEditHandles();
        cube.reset();
        LevelStateTest::TearDown();
    }

    // Screen positions as a view would write them while drawing.
    void PlaceOnScreen(std::initializer_list<std::pair<int, int>> points) {
        // Points go to handles 0, 1, 2 and on in the order given, so the list must not be longer
        // than the handles built.
        size_t i = 0;
        for (const auto& p : points) {
            handles->handles[i].screenX = p.first;
            handles->handles[i].screenY = p.second;
            ++i;
        }
    }

    std::unique_ptr<CBlockObj> cube;
    CEditHandles* handles = nullptr;
};

}  // namespace

// A vertex build numbers each handle after its vertex and gives it no second index. Each handle
// starts with screen position (0, 0), no handle is picked (-1), and mode becomes 4.
TEST_F(EditHandlesTest, VertexHandlesSitOnTheVertices) {
    EXPECT_EQ(handles->Build(kEditVertexMove), 8);
    EXPECT_EQ(handles->mode, 4);
    EXPECT_EQ(handles->count, 8);
    EXPECT_EQ(handles->picked, -1);
    for (int i = 0; i < 8; ++i) {
        const EditHandle& h = handles->handles[size_t(i)];
        EXPECT_EQ(h.position, cube->vertices[size_t(i)].pos);
        EXPECT_EQ(h.index, i);
        EXPECT_EQ(h.secondIndex, -1);
        EXPECT_EQ(h.screenX, 0);
        EXPECT_EQ(h.screenY, 0);
    }
}

// Index and second index are the edge's two vertices. For example, an edge from (0, 0, 0) to (64,
// 0, 0) would put its handle at (32, 0, 0).
TEST_F(EditHandlesTest, EdgeHandlesSitOnTheMidpointsInEdgeOrder) {
    ASSERT_EQ(cube->edges.size(), 12u);
    EXPECT_EQ(handles->Build(kEditEdgeMove), 12);
    for (size_t i = 0; i < 12; ++i) {
        const MeshEdge& e = cube->edges[i];
        const EditHandle& h = handles->handles[i];
        EXPECT_EQ(h.index, e.v[0]);
        EXPECT_EQ(h.secondIndex, e.v[1]);
        CVec3 mid;
        mid.SetSum(cube->vertices[e.v[0]].pos, cube->vertices[e.v[1]].pos).Scale(0.5f);
        EXPECT_EQ(h.position, mid);
    }
}

// Faces come as minimum then maximum on x, y and z in turn, and each centre sits at 32 on the
// other two axes.
TEST_F(EditHandlesTest, FaceHandlesSitOnTheFaceCentres) {
    EXPECT_EQ(handles->Build(kEditFaceMove), 6);
    const CVec3 centres[6] = {{0, 32, 32},  {64, 32, 32}, {32, 0, 32},
                              {32, 64, 32}, {32, 32, 0},  {32, 32, 64}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(handles->handles[i].index, int(i));
        EXPECT_EQ(handles->handles[i].secondIndex, -1);
        EXPECT_VEC_NEAR(handles->handles[i].position, centres[i], 0.0f);
    }
}

// A mode without handles empties the list and still records its mode, 7 here. An object without
// vertices returns 0 and leaves the mode as it was.
TEST_F(EditHandlesTest, OtherModesAndEmptyObjectsGiveNoHandles) {
    EXPECT_EQ(handles->Build(kEditVertexMove), 8);
    EXPECT_EQ(handles->Build(kEditSnapshot), 0);
    EXPECT_EQ(handles->mode, 7);
    EXPECT_TRUE(handles->handles.empty());

    CBlockObj empty;
    CEditHandles none(&empty);
    none.mode = 5;
    EXPECT_EQ(none.Build(kEditVertexMove), 0);
    EXPECT_EQ(none.mode, 5);  // unchanged without vertices
    EXPECT_EQ(none.count, 0);
}

// Raising the z = 64 corners to 128 moves face 5's centre to z = 128. Face 0's centre moves to z =
// 64, the middle of its new span 0 to 128, and the screen position of handle 0 is kept.
TEST_F(EditHandlesTest, RefreshFollowsTheGeometryAndKeepsScreenPositions) {
    handles->Build(kEditFaceMove);
    PlaceOnScreen({{100, 200}});
    for (RenderVertex& v : cube->vertices)
        if (v.pos.z == 64) v.pos.z = 128;
    handles->Refresh();
    EXPECT_VEC_NEAR(handles->handles[5].position, CVec3(32, 32, 128), 0.0f);
    EXPECT_VEC_NEAR(handles->handles[0].position, CVec3(0, 32, 64), 0.0f);
    EXPECT_EQ(handles->handles[0].screenX, 100);
    EXPECT_EQ(handles->handles[0].screenY, 200);

    handles->Build(kEditVertexMove);
    ASSERT_EQ(cube->MoveVertex(3, CVec3(-1, -2, -3)), 1);
    handles->Refresh();
    EXPECT_EQ(handles->handles[3].position, CVec3(-1, -2, -3));

    handles->Build(kEditEdgeMove);
    const MeshEdge e = cube->edges[0];
    cube->MoveEdge(e.v[0], e.v[1], CVec3(500, 500, 500));
    handles->Refresh();
    EXPECT_VEC_NEAR(handles->handles[0].position, CVec3(500, 500, 500), 1e-3f);
}

// The hit area is inclusive, three pixels each way: (13, 7) is within 3 of (10, 10) on both axes,
// while (14, 10), (6, 10) and (10, 14) are 4 off. (52, 48) reaches handles 1 and 2, and 1 wins.
// Handles 4 to 7 stay at (0, 0), out of reach of every query, and a miss resets picked to -1.
TEST_F(EditHandlesTest, PickTable) {
    handles->Build(kEditVertexMove);
    PlaceOnScreen({{10, 10}, {50, 50}, {50, 50}, {90, 20}});
    struct Case {
        int x, y;
        int found;
        int picked;
    };
    const Case cases[] = {
        {10, 10, 1, 0},  {13, 7, 1, 0},   {14, 10, 0, -1},
        {10, 14, 0, -1}, {6, 10, 0, -1},  {52, 48, 1, 1},  // two handles at one place: the earlier
        {87, 23, 1, 3},  {86, 20, 0, -1}, {200, 200, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handles->Pick(c.x, c.y), c.found) << c.x << ", " << c.y;
        EXPECT_EQ(handles->picked, c.picked) << c.x << ", " << c.y;
    }
}

// IsPicked uses the same three-pixel area but only around the picked handle, and answers 0 when
// none is picked.
TEST_F(EditHandlesTest, IsPickedAsksAboutThePickedHandleOnly) {
    handles->Build(kEditVertexMove);
    PlaceOnScreen({{10, 10}, {50, 50}});
    EXPECT_EQ(handles->IsPicked(10, 10), 0);  // nothing picked yet
    ASSERT_EQ(handles->Pick(50, 50), 1);
    EXPECT_EQ(handles->IsPicked(53, 47), 1);
    EXPECT_EQ(handles->IsPicked(54, 50), 0);
    EXPECT_EQ(handles->IsPicked(10, 10), 0);  // another handle
    EXPECT_EQ(handles->Pick(30, 30), 0);
    EXPECT_EQ(handles->IsPicked(50, 50), 0);  // after a failed pick
}

// A second CreateEditHandles replaces the list in gLevelState. The fixture's pointer is moved to
// it and cleared after DestroyEditHandles, so TearDown does not destroy a list again.
TEST_F(EditHandlesTest, OneListAtATime) {
    CEditHandles* again = cube->CreateEditHandles();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(gLevelState.editHandles, again);
    handles = again;
    DestroyEditHandles();
    EXPECT_EQ(gLevelState.editHandles, nullptr);
    handles = nullptr;
}
