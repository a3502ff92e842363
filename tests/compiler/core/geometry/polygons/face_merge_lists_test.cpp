// The merge lists keep the very lists that TryMergeFace and PurgeMergedFaces
// keep: random tilings of two planes (squares, rectangles, triangles, two
// texture infos, corners off by less than the merge tolerance) go into both,
// in the same order with purges in between, and come out with the same faces
// in the same order.
#include "compiler/core/geometry/polygons/face_merge_lists.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "compiler/core/geometry/polygons/face_merge.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

class FaceMergeListsTest : public GeometryTest {
protected:
    FaceMergeListsTest() : live_(LiveFaceCount()) { SetTexinfoFlags({0, 0}); }
    ~FaceMergeListsTest() override { EXPECT_EQ(LiveFaceCount(), live_) << "faces leaked or freed twice"; }

    int32_t live_;
};

// The tiles of an n x n grid of 16-unit cells on z = height, facing up: some
// cells as two triangles, some pairs as one rectangle, corners nudged by up
// to 0.0004.
std::vector<Face*> Tiles(int32_t plane, float height, int n, std::mt19937& random) {
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<float> nudge(-0.0004f, 0.0004f);
    std::vector<Face*> faces;
    auto corner = [&](float x, float y) {
        const bool off = pick(random) == 0;
        return Corner{x + (off ? nudge(random) : 0.0f), y + (off ? nudge(random) : 0.0f), height};
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float x0 = 16.0f * i, y0 = 16.0f * j, x1 = x0 + 16.0f, y1 = y0 + 16.0f;
            const int32_t texinfo = pick(random) < 2 ? 2 : 1;
            const int kind = pick(random);
            if (kind < 2) {
                faces.push_back(
                    MakeFace(plane, 0, {corner(x0, y0), corner(x0, y1), corner(x1, y1)}, texinfo));
                faces.push_back(
                    MakeFace(plane, 0, {corner(x0, y0), corner(x1, y1), corner(x1, y0)}, texinfo));
            } else if (kind < 4 && j + 1 < n) {
                faces.push_back(MakeFace(plane, 0, SquareZ(x0, y0, x1, y1 + 16.0f, height, true), texinfo));
                ++j;
            } else {
                faces.push_back(MakeFace(
                    plane, 0, {corner(x0, y0), corner(x0, y1), corner(x1, y1), corner(x1, y0)}, texinfo));
            }
        }
    }
    std::shuffle(faces.begin(), faces.end(), random);
    return faces;
}

void ExpectSameFaces(const Face* expected, const Face* actual) {
    int index = 0;
    for (; expected && actual; expected = expected->next, actual = actual->next, ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(actual->numPoints, expected->numPoints);
        EXPECT_EQ(actual->texinfo, expected->texinfo);
        for (int i = 0; i < expected->numPoints; ++i)
            for (int a = 0; a < 3; ++a) EXPECT_EQ(actual->points[i][a], expected->points[i][a]);
    }
    EXPECT_EQ(expected, nullptr) << "faces missing after " << index;
    EXPECT_EQ(actual, nullptr) << "extra faces after " << index;
}

TEST_F(FaceMergeListsTest, SameListsAsTheListWalks) {
    const int32_t planes[2] = {AxialPlane(2, 0), AxialPlane(2, 128)};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<std::pair<int, Face*>> order;
        for (int p = 0; p < 2; ++p)
            for (Face* face : Tiles(planes[p], p * 128.0f, 12, random)) order.emplace_back(p, face);
        std::shuffle(order.begin(), order.end(), random);
        std::bernoulli_distribution purgeNow(0.5);

        Face* walked[2] = {nullptr, nullptr};
        FaceMergeLists indexed;
        for (const auto& [p, face] : order) {
            const bool purge = purgeNow(random);
            Face* copy = AllocFace();
            *copy = *face;
            copy->next = nullptr;
            walked[p] = TryMergeFace(face, walked[p]);
            indexed.Merge(copy, planes[p]);
            if (purge) {
                walked[p] = PurgeMergedFaces(walked[p]);
                indexed.Purge(planes[p]);
            }
        }
        for (int p = 0; p < 2; ++p) {
            walked[p] = PurgeMergedFaces(walked[p]);
            indexed.Purge(planes[p]);
            Face* taken = indexed.Take(planes[p]);
            ExpectSameFaces(walked[p], taken);
            // Something merged, or the test shows nothing.
            int count = 0;
            for (const Face* f = walked[p]; f; f = f->next) ++count;
            EXPECT_LT(count, 100);
            FreeFaceList(walked[p]);
            FreeFaceList(taken);
        }
        EXPECT_EQ(indexed.Take(planes[0]), nullptr);
    }
}

TEST_F(FaceMergeListsTest, FreesWhatItStillHolds) {
    const int32_t floor = AxialPlane(2, 0);
    FaceMergeLists lists;
    lists.Merge(MakeFace(floor, 0, SquareZ(0, 0, 16, 16, 0, true)), floor);
    lists.Merge(MakeFace(floor, 0, SquareZ(16, 0, 32, 16, 0, true)), floor);
    lists.Merge(MakeFace(floor, 0, SquareZ(64, 0, 80, 16, 0, true)), floor);
    EXPECT_EQ(lists.ListLimit(), floor + 1);
    // The merged-away square and both live faces go with the lists.
}

}  // namespace
