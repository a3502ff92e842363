/*
 * Tests face merging on the z = 0 floor plane. TryMerge builds a new convex face from two faces
 * that share an edge walked in opposite directions and agree in plane, side, texture and front
 * contents, and it leaves both inputs unchanged. TryMergeFace merges a new face into a list and
 * marks each list face it absorbs with numPoints -1. PurgeMergedFaces then frees the marked faces
 * and reverses the rest, and MergePlaneFaces runs the whole process over one plane's list. The
 * fixture checks that the live face count is the same at the end as at the start.
 */
#include "compiler/core/geometry/polygons/face_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/core/bsp_test_support.h"

namespace {

class FaceMergeTest : public GeometryTest {
protected:
    // The live face count taken here is compared again in the destructor; floor_ is the plane z =
    // 0.
    FaceMergeTest() : live_(LiveFaceCount()) {
        SetTexinfoFlags({0, 0});
        floor_ = AxialPlane(2, 0);
    }
    ~FaceMergeTest() override { EXPECT_EQ(LiveFaceCount(), live_) << "faces leaked or freed twice"; }

    int32_t live_;
    int32_t floor_ = 0;
};

// A square facing up with extra corners on its left (x = x0) or right edge,
// which keep it convex but raise its corner count.
std::vector<Corner> SquareWithExtraCorners(float x0, float x1, int extraLeft, int extraRight) {
    std::vector<Corner> corners{Corner{x0, 0, 0}};
    for (int i = 1; i <= extraLeft; ++i) corners.push_back(Corner{x0, 64.0f * i / (extraLeft + 1), 0});
    corners.push_back(Corner{x0, 64, 0});
    corners.push_back(Corner{x1, 64, 0});
    for (int i = extraRight; i >= 1; --i) corners.push_back(Corner{x1, 64.0f * i / (extraRight + 1), 0});
    corners.push_back(Corner{x1, 0, 0});
    return corners;
}

struct MergeRow {
    const char* name;
    std::vector<Corner> f1, f2;
    int expectedCorners;  // 0: refused
    double expectedArea;
    // The defaults make f2 match f1: texture 1, side 0 and front contents -256.
    int texinfo2 = 1;
    int side2 = 0;
    int front2 = -256;
};

TEST_F(FaceMergeTest, MergeTable) {
    const std::vector<Corner> left = SquareZ(0, 0, 64, 64, 0, true);
    // Two 64 squares become one 128 × 64 rectangle, area 8192, once both shared corners lie on
    // straight lines. Square plus the triangle with apex (96,32) gives 4096 + 1024 = 5120 with
    // five corners. 20 + 20 corners minus four shared ones gives 36.
    const std::vector<MergeRow> rows = {
        {"squares in a row: both shared corners dropped", left, SquareZ(64, 0, 128, 64, 0, true), 4, 8192},
        {"triangles making a square: both kept",
         {Corner{0, 0, 0}, Corner{0, 64, 0}, Corner{64, 64, 0}},
         {Corner{0, 0, 0}, Corner{64, 64, 0}, Corner{64, 0, 0}},
         4,
         4096},
        {"straight at one end, turning at the other",
         left,
         {Corner{64, 0, 0}, Corner{64, 64, 0}, Corner{128, 64, 0}},
         4,
         6144},
        {"turning at both ends", left, {Corner{64, 0, 0}, Corner{64, 64, 0}, Corner{96, 32, 0}}, 5, 5120},
        {"would not be convex", left, {Corner{64, 0, 0}, Corner{64, 64, 0}, Corner{128, 100, 0}}, 0, 0},
        {"edges of different length", left, SquareZ(64, 0, 128, 32, 0, true), 0, 0},
        {"no shared edge", left, SquareZ(65, 0, 128, 64, 0, true), 0, 0},
        {"the same square twice", left, left, 0, 0},
        {"other texture", left, SquareZ(64, 0, 128, 64, 0, true), 0, 0, 2},
        {"other side", left, SquareZ(64, 0, 128, 64, 0, true), 0, 0, 1, 1},
        {"other contents", left, SquareZ(64, 0, 128, 64, 0, true), 0, 0, 1, 0, -126},
        {"corner counts 20 + 20: merged", SquareWithExtraCorners(0, 64, 16, 0),
         SquareWithExtraCorners(64, 128, 0, 16), 36, 8192},
        {"corner counts 20 + 21: refused", SquareWithExtraCorners(0, 64, 16, 0),
         SquareWithExtraCorners(64, 128, 0, 17), 0, 0},
        // The faces share the short edge from (0, 0) to (0.1, 0.2) and touch
        // along its line on up to (20, 40), f1 on one side and f2 on the
        // other: f2's corner there is in line with f1's next edge, but the
        // union folds.
        {"touching along the shared edge's line as well",
         {Corner{0, 0, 0}, Corner{0.1f, 0.2f, 0}, Corner{30, 60, 0}, Corner{60, 0, 0}},
         {Corner{20, 40, 0}, Corner{0.1f, 0.2f, 0}, Corner{0, 0, 0}, Corner{-30, 0, 0}, Corner{-20, 50, 0}},
         0,
         0},
        // f1's corner 0.002 before (64, 64), off the top edge's line by float
        // rounding, would tilt the edge it ends 14 degrees: f2 rises 6 units
        // above f1's top edge, and the union is not convex.
        {"a corner just before the shared edge",
         {Corner{0, 0, 0}, Corner{0, 64, 0}, Corner{63.998f, 63.9995f, 0}, Corner{64, 64, 0},
          Corner{64, 0, 0}},
         {Corner{64, 0, 0}, Corner{64, 64, 0}, Corner{128, 70, 0}},
         0,
         0},
        {"a corner just before the shared edge, the union straight there",
         {Corner{0, 0, 0}, Corner{0, 64, 0}, Corner{63.998f, 64, 0}, Corner{64, 64, 0}, Corner{64, 0, 0}},
         SquareZ(64, 0, 128, 64, 0, true),
         5,
         8192},
    };
    for (const MergeRow& row : rows) {
        SCOPED_TRACE(row.name);
        FaceListPtr f1(MakeFace(floor_, 0, row.f1));
        FaceListPtr f2(MakeFace(floor_, row.side2, row.f2, row.texinfo2, row.front2));
        // The merged face is a new face that the caller owns, or null when the merge is refused.
        FaceListPtr merged(TryMerge(f1.get(), f2.get()));
        if (row.expectedCorners == 0) {
            EXPECT_EQ(merged, nullptr);
            continue;
        }
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->numPoints, row.expectedCorners);
        EXPECT_NEAR(FaceArea(*merged), row.expectedArea, 1e-3);
        EXPECT_EQ(merged->planeNum, floor_);
        EXPECT_EQ(merged->texinfo, 1);
        EXPECT_EQ(merged->contents[0], -256);
        // The inputs stay as they were.
        EXPECT_EQ(f1->numPoints, static_cast<int>(row.f1.size()));
        EXPECT_EQ(f2->numPoints, static_cast<int>(row.f2.size()));
    }
}

TEST_F(FaceMergeTest, MergedCornersRunAroundTheUnion) {
    FaceListPtr f1(MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true)));
    FaceListPtr f2(MakeFace(floor_, 0, {Corner{64, 0, 0}, Corner{64, 64, 0}, Corner{128, 64, 0}}));
    FaceListPtr merged(TryMerge(f1.get(), f2.get()));
    ASSERT_NE(merged, nullptr);
    // f1 from the corner after the shared edge, then f2 past it.
    const Corner expected[] = {{64, 0, 0}, {0, 0, 0}, {0, 64, 0}, {128, 64, 0}};
    // (64,64) is dropped because the top side runs straight on to (128,64), while (64,0) stays
    // where the bottom side turns.
    ASSERT_EQ(merged->numPoints, 4);
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(merged->points[i][a], expected[i][a]) << i;
}

TEST_F(FaceMergeTest, MergedAwayFacesAreRefusedAndPurged) {
    FaceListPtr f1(MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true)));
    FaceListPtr f2(MakeFace(floor_, 0, SquareZ(64, 0, 128, 64, 0, true)));
    // numPoints -1 marks a face that has been merged away, and TryMerge refuses it in either
    // argument position.
    f2->numPoints = -1;
    EXPECT_EQ(TryMerge(f1.get(), f2.get()), nullptr);
    EXPECT_EQ(TryMerge(f2.get(), f1.get()), nullptr);

    // Purging frees the marked faces and reverses the rest.
    Face* a = MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true));
    Face* b = MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true));
    Face* c = MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true));
    a->next = b;
    b->next = c;
    b->numPoints = -1;
    // From the list a → b → c with b marked, b is freed and the survivors come back as c → a.
    FaceListPtr purged(PurgeMergedFaces(a));
    EXPECT_EQ(purged.get(), c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(FaceMergeTest, TryMergeFaceKeepsMergingTheGrowingFace) {
    // Left and right squares in the list; the middle one joins both.
    Face* leftFace = MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true));
    Face* rightFace = MakeFace(floor_, 0, SquareZ(128, 0, 192, 64, 0, true));
    // Into an empty list the face simply becomes the list.
    Face* list = TryMergeFace(leftFace, nullptr);
    list = TryMergeFace(rightFace, list);
    ASSERT_EQ(list, rightFace) << "no merge: pushed at the head";
    // The middle square shares a side with both list squares and absorbs them, so both are marked.
    list = TryMergeFace(MakeFace(floor_, 0, SquareZ(64, 0, 128, 64, 0, true)), list);
    EXPECT_EQ(leftFace->numPoints, -1);
    EXPECT_EQ(rightFace->numPoints, -1);
    // Only the single 192 × 64 face is left after purging.
    FaceListPtr result(PurgeMergedFaces(list));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->next, nullptr);
    EXPECT_EQ(result->numPoints, 4);
    EXPECT_NEAR(FaceArea(*result), 192.0 * 64, 1e-3);
}

TEST_F(FaceMergeTest, MergePlaneFacesJoinsAGridOfSquares) {
    PlaneFaceListsPtr lists(MakeList(floor_, {MakeFace(floor_, 0, SquareZ(0, 0, 64, 64, 0, true)),
                                              MakeFace(floor_, 0, SquareZ(64, 0, 128, 64, 0, true)),
                                              MakeFace(floor_, 0, SquareZ(0, 64, 64, 128, 0, true)),
                                              MakeFace(floor_, 0, SquareZ(64, 64, 128, 128, 0, true)),
                                              // A face of another texture stays apart.
                                              MakeFace(floor_, 0, SquareZ(128, 0, 192, 64, 0, true), 2)}));
    // The four texture-1 squares become one 128 × 128 face. The texture-2 square cannot merge with
    // them, so two faces remain.
    MergePlaneFaces(lists.get());
    int faces = 0;
    double area = 0;
    for (const Face* face = lists->faces; face; face = face->next) {
        ++faces;
        area += FaceArea(*face);
        EXPECT_EQ(face->numPoints, 4);
    }
    EXPECT_EQ(faces, 2);
    EXPECT_NEAR(area, 128.0 * 128 + 64 * 64, 1e-3);
}

}  // namespace
