#include "compiler/core/geometry/bsp/subdivide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

class SubdivideTest : public GeometryTest {
protected:
    // Texture infos: 1 plain (s along x, t along -y), 2 without lightmap,
    // 3 with the s axis scaled by 2.
    SubdivideTest() : live_(LiveFaceCount()) {
        SetTexinfoFlags({0, 1, 0});
        gLevel.textures.texinfos[3].vecs[0][0] = 2.0f;
        ResetSubdivisionCount();
    }
    ~SubdivideTest() override { EXPECT_EQ(LiveFaceCount(), live_) << "faces leaked or freed twice"; }

    // Subdivides a floor face over [x0, x1] x [y0, y1] and returns the
    // pieces' x and y ranges in list order.
    std::vector<std::pair<Corner, Corner>> Pieces(float x0, float y0, float x1, float y1, int32_t texinfo = 1,
                                                  int32_t hull = 0) {
        Face* head = MakeFace(AxialPlane(2, 0), 0, SquareZ(x0, y0, x1, y1, 0, true), texinfo);
        SubdivideFaceList(&head, hull);
        FaceListPtr owned(head);
        std::vector<std::pair<Corner, Corner>> ranges;
        for (const Face* face = head; face; face = face->next) {
            Corner lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (int i = 0; i < face->numPoints; ++i)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], face->points[i][a]);
                    hi[a] = std::max(hi[a], face->points[i][a]);
                }
            ranges.push_back({lo, hi});
        }
        return ranges;
    }

    static std::vector<std::pair<float, float>> XRanges(
        const std::vector<std::pair<Corner, Corner>>& pieces) {
        std::vector<std::pair<float, float>> out;
        for (const auto& piece : pieces) out.push_back({piece.first[0], piece.second[0]});
        return out;
    }

    int32_t live_;
};

using Ranges = std::vector<std::pair<float, float>>;

TEST_F(SubdivideTest, CutsFallOnTheTextureGrid) {
    // 500 wide from 0: cut at 224, then at 448.
    EXPECT_EQ(XRanges(Pieces(0, 0, 500, 64)), (Ranges{{0, 224}, {224, 448}, {448, 500}}));
    EXPECT_EQ(SubdivisionCount(), 2);
    // From 220, the grid line 224 lies within 8 units: the first cut is 448.
    EXPECT_EQ(XRanges(Pieces(220, 0, 720, 64)), (Ranges{{220, 448}, {448, 672}, {672, 720}}));
    // From 216, 224 is exactly 8 units away and is taken.
    EXPECT_EQ(XRanges(Pieces(216, 0, 460, 64)), (Ranges{{216, 224}, {224, 460}}));
    // Below zero the grid goes on: -300 to 0 is cut at -224.
    EXPECT_EQ(XRanges(Pieces(-300, 0, 0, 64)), (Ranges{{-300, -224}, {-224, 0}}));
    // 240 wide is not cut.
    EXPECT_EQ(XRanges(Pieces(0, 0, 240, 64)), (Ranges{{0, 240}}));
}

TEST_F(SubdivideTest, BothTextureAxesAreCut) {
    // The t axis runs along -y: y from 0 to 500 is cut at y = 448 and 224,
    // from the top down, every s strip on its own.
    auto pieces = Pieces(0, 0, 300, 500);
    ASSERT_EQ(pieces.size(), 6u);
    double area = 0;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.second[0] - piece.first[0], 240.0f);
        EXPECT_LE(piece.second[1] - piece.first[1], 240.0f);
        for (float y : {piece.first[1], piece.second[1]})
            EXPECT_TRUE(y == 0 || y == 500 || y == 448 || y == 224) << y;
        area += (piece.second[0] - piece.first[0]) * (piece.second[1] - piece.first[1]);
    }
    EXPECT_DOUBLE_EQ(area, 300.0 * 500);
    // First piece: the lowest s strip at the top of the t range.
    EXPECT_EQ(pieces[0].first[0], 0.0f);
    EXPECT_EQ(pieces[0].second[0], 224.0f);
    EXPECT_EQ(pieces[0].first[1], 448.0f);
    EXPECT_EQ(pieces[0].second[1], 500.0f);
}

TEST_F(SubdivideTest, ZoomScaledAxesAndExceptions) {
    gOptions.zoomLevel = 2;
    // Size 480, grid 448.
    EXPECT_EQ(XRanges(Pieces(0, 0, 1000, 64)), (Ranges{{0, 448}, {448, 896}, {896, 1000}}));
    gOptions.zoomLevel = 1;
    // An s axis of length 2: the grid in texture space is 112 apart in x.
    EXPECT_EQ(XRanges(Pieces(0, 0, 250, 64, 3)), (Ranges{{0, 112}, {112, 224}, {224, 250}}));
    // A texture without lightmap and the collision hulls are left alone.
    EXPECT_EQ(XRanges(Pieces(0, 0, 1000, 64, 2)), (Ranges{{0, 1000}}));
    EXPECT_EQ(XRanges(Pieces(0, 0, 1000, 64, 1, 1)), (Ranges{{0, 1000}}));
    // A smaller -subdivide value.
    gOptions.subdivide = 64;
    EXPECT_EQ(XRanges(Pieces(0, 0, 100, 64)), (Ranges{{0, 48}, {48, 100}}));
}

TEST_F(SubdivideTest, ACutThatLeavesOneSideEmptyIsACriticalError) {
    gOptions.eps = 1000;  // every corner counts as on the cutting plane
    Face* first = MakeFace(AxialPlane(2, 0), 0, SquareZ(0, 0, 500, 64, 0, true));
    Face* second = MakeFace(AxialPlane(2, 0), 0, SquareZ(0, 0, 64, 64, 0, true));
    first->next = second;
    Face* head = first;
    EXPECT_EQ(CriticalMessageOf([&] { SubdivideFaceList(&head, 0); }), "E097");
    // The face that failed is gone; the rest of the list is whole.
    EXPECT_EQ(head, second);
    FreeFaceList(head);
}

TEST_F(SubdivideTest, AGridOfNoWidthIsRefusedByName) {
    // A face that fits the size is left alone whatever the grid.
    gOptions.subdivide = 16;
    EXPECT_EQ(XRanges(Pieces(0, 0, 16, 16)), (Ranges{{0, 16}}));
    for (int subdivide : {16, 10, -5}) {
        SCOPED_TRACE(subdivide);
        gOptions.subdivide = subdivide;
        Face* head = MakeFace(AxialPlane(2, 0), 0, SquareZ(0, 0, 500, 64, 0, true));
        EXPECT_EQ(CriticalMessageOf([&] { SubdivideFaceList(&head, 0); }),
                  " \n-subdivide " + std::to_string(subdivide) + " cuts the surfaces too finely\n");
        FreeFaceList(head);
    }
}

}  // namespace
