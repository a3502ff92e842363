/*
 * Exercises SplitFace and RemoveDuplicatePoints on faces built with MakeFace on the floor plane z
 * = 0. Each test splits a face by an axial plane from AxisPlane or a general one from
 * PlaneThrough. It takes ownership of whatever comes back through FaceListPtr, then checks areas,
 * corners, copied attributes and whether the input pointer itself was handed back. The fixture
 * compares LiveFaceCount at its end with the count at its start, so every face made must be freed
 * exactly once, by a FaceListPtr or inside SplitFace. Critical errors are caught with
 * CriticalMessageOf and compared as exact text.
 */
#include "compiler/core/geometry/polygons/face_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compiler/core/run/options.h"
#include "compiler/core/common/plane.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

class FaceSplitTest : public GeometryTest {
protected:
    // The live count is taken when the fixture is built, before the test body makes any face.
    FaceSplitTest() : live_(LiveFaceCount()) {}
    ~FaceSplitTest() override { EXPECT_EQ(LiveFaceCount(), live_) << "faces leaked or freed twice"; }

    // Live faces at the start; the destructor expects the same number again at the end.
    int32_t live_;
};

// Sets only the chosen normal component to 1, the distance, and a type equal to the axis index,
// giving the positive axial plane normal[axis] = dist.
Plane AxisPlane(int axis, float dist) {
    Plane plane;
    plane.normal[axis] = 1.0f;
    plane.dist = dist;
    plane.type = axis;
    return plane;
}

TEST_F(FaceSplitTest, CrossingSquareGivesTwoFragmentsWithExactCorners) {
    int32_t floor = AxialPlane(2, 0);
    // The trailing arguments end up in the fragments: blockNum 7 and contents[1] -128 are checked
    // below on front and back.
    Face* face = MakeFace(floor, 0, SquareZ(0, 0, 64, 64, 0, true), 1, -256, -128, 7);
    // A general plane first, to see the crossing points interpolated...
    Plane slanted = PlaneThrough(1, 1, 0, 32, 0, 0);
    Face *front = nullptr, *back = nullptr;
    SplitFace(face, slanted, &front, &back);
    FaceListPtr f(front), b(back);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    // Nothing is lost or doubled by the cut: the two parts still cover 64 x 64 = 4096.
    EXPECT_NEAR(FaceArea(*front) + FaceArea(*back), 64.0 * 64.0, 1e-2);
    EXPECT_NEAR(FaceArea(*back), 0.5 * 32 * 32, 1e-2);
    // The face's attributes are carried into each fragment; one is checked per side.
    EXPECT_EQ(front->blockNum, 7);
    EXPECT_EQ(back->contents[1], -128);

    // ... then the axial plane x = 16.3, whose corners take the plane's
    // distance exactly.
    Face* square = MakeFace(floor, 0, SquareZ(0, 0, 64, 64, 0, true));
    // 16.3 has no exact float form, yet the new corners must equal 16.3f bit for bit, which holds
    // only if they take the plane distance rather than an interpolated value.
    SplitFace(square, AxisPlane(0, 16.3f), &front, &back);
    FaceListPtr f2(front), b2(back);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    int onPlane = 0;
    // Any corner whose x is neither 0 nor 64 was made by the cut; two per fragment gives 4.
    for (const Face* part : {front, back})
        for (int i = 0; i < part->numPoints; ++i)
            if (part->points[i][0] != 0.0f && part->points[i][0] != 64.0f) {
                EXPECT_EQ(part->points[i][0], 16.3f);
                ++onPlane;
            }
    EXPECT_EQ(onPlane, 4);
    // A square cut across two opposite edges leaves two quadrilaterals.
    EXPECT_EQ(front->numPoints, 4);
    EXPECT_EQ(back->numPoints, 4);
}

TEST_F(FaceSplitTest, FaceOnOneSideIsReturnedItself) {
    int32_t floor = AxialPlane(2, 0);
    // dist places the plane x = dist; expectFront says which output must receive the input face.
    struct Row {
        float dist;
        bool expectFront;
    } rows[] = {
        {-10.0f, true},   // wholly in front
        {100.0f, false},  // wholly behind
        {64.03f, false},  // the far edge within the epsilon counts as on: behind
        {0.0f, true},     // the near edge on the plane: in front
    };
    // Each row needs a fresh face, since the input is handed over to whichever output receives it.
    for (const Row& row : rows) {
        Face* face = MakeFace(floor, 0, SquareZ(0, 0, 64, 64, 0, true));
        Face *front = nullptr, *back = nullptr;
        SplitFace(face, AxisPlane(0, row.dist), &front, &back);
        FaceListPtr f(front), b(back);
        // The face comes back as the same pointer, not a copy, and the other output stays null.
        EXPECT_EQ(row.expectFront ? front : back, face) << row.dist;
        EXPECT_EQ(row.expectFront ? back : front, nullptr) << row.dist;
    }

    // A face lying in the plane has no corner on either side: behind.
    Face* face = MakeFace(floor, 0, SquareZ(0, 0, 64, 64, 0, true));
    Face *front = nullptr, *back = nullptr;
    // The cutting plane is the face's own plane z = 0.
    SplitFace(face, AxisPlane(2, 0), &front, &back);
    FaceListPtr b(back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back, face);
}

TEST_F(FaceSplitTest, SliversAreDropped) {
    int32_t floor = AxialPlane(2, 0);
    // A thin triangle crossing x = 0 whose fragments both collapse: each
    // keeps two distinct corners only.
    Face* face = MakeFace(floor, 0, {Corner{-1, 0, 0}, Corner{1, 0, 0}, Corner{1, 0.0005f, 0}});
    Face *front = nullptr, *back = nullptr;
    // No FaceListPtr is made here, so the fixture's count check requires SplitFace to have freed
    // the input face itself.
    SplitFace(face, AxisPlane(0, 0), &front, &back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back, nullptr);

    // A face that is already a sliver is dropped even when not cut.
    face = MakeFace(floor, 0, {Corner{0, 0, 0}, Corner{0.0004f, 0, 0}, Corner{0.0008f, 0.0005f, 0}});
    // x = 50 is far beyond the face, so it lies wholly behind and is still dropped.
    SplitFace(face, AxisPlane(0, 50), &front, &back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back, nullptr);
}

TEST_F(FaceSplitTest, RemoveDuplicatePointsWrapsAndKeepsThree) {
    int32_t floor = AxialPlane(2, 0);
    FaceListPtr face(MakeFace(floor, 0,
                              {Corner{0, 0, 0}, Corner{0, 64, 0}, Corner{0.0009f, 64, 0}, Corner{64, 64, 0},
                               Corner{64, 0, 0}, Corner{0.0008f, 0, 0.0005f}}));
    // A corner within tolerance of the one after it is dropped, the last compared with the first:
    // (0, 64, 0) gives way to (0.0009, 64, 0), and (0.0008, 0, 0.0005) to (0, 0, 0). True means at
    // least three corners are left.
    EXPECT_TRUE(RemoveDuplicatePoints(face.get()));
    ASSERT_EQ(face->numPoints, 4);
    const Corner expected[] = {{0, 0, 0}, {0.0009f, 64, 0}, {64, 64, 0}, {64, 0, 0}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(face->points[i][a], expected[i][a]) << i;

    FaceListPtr line(MakeFace(floor, 0, {Corner{0, 0, 0}, Corner{5, 0, 0}, Corner{5, 0.0001f, 0}}));
    // (5, 0, 0) and (5, 0.0001, 0) merge, leaving 2 corners, so the call returns false and the
    // reduced count stays on the face.
    EXPECT_FALSE(RemoveDuplicatePoints(line.get()));
    EXPECT_EQ(line->numPoints, 2);
}

TEST_F(FaceSplitTest, MergedAwayFaceAndOversizedFragmentAreCriticalErrors) {
    int32_t floor = AxialPlane(2, 0);
    Face* merged = MakeFace(floor, 0, SquareZ(0, 0, 64, 64, 0, true));
    // A count of -1 marks the face as merged away; splitting it is an E703 critical error.
    merged->numPoints = -1;
    Face *front = nullptr, *back = nullptr;
    EXPECT_EQ(CriticalMessageOf([&] { SplitFace(merged, AxisPlane(0, 32), &front, &back); }), " \nE703");

    // A 40-corner polygon cut near one corner: the larger part needs 41.
    std::vector<Corner> circle;
    // 40 corners on a circle of radius 1000, 9 degrees apart, with decreasing angles.
    for (int i = 0; i < 40; ++i) {
        double angle = -2.0 * M_PI * i / 40.0;
        circle.push_back(Corner{static_cast<float>(1000 * std::cos(angle)),
                                static_cast<float>(1000 * std::sin(angle)), 0});
    }
    Face* big = MakeFace(floor, 0, circle, 1, -256, -128, 12);
    // x = 999 cuts off only the corner at (1000, 0), so the part behind keeps 39 corners plus 2
    // new ones, 41 in all. The message numbers the block as 11 for blockNum 12.
    EXPECT_EQ(CriticalMessageOf([&] { SplitFace(big, AxisPlane(0, 999), &front, &back); }),
              "\nE09F - Block 11 has too many edges");
}

}  // namespace
