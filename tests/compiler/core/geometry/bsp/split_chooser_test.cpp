/*
 * Tests the choice of split plane for the BSP build. SelectPartition is run under both the
 * mid-split and split-counting rules, the two choosers are called directly, AxisMetric and
 * FaceSide are checked over tables, and a randomized check compares ChoosePlane with a plain walk.
 * The helpers build axial and sloped faces, wrap faces in PlaneFaceLists, and ChainLists links
 * them into the chain the choosers read. A list with onNode set is never a candidate.
 */
#include "compiler/core/geometry/bsp/split_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compiler/core/run/options.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

class SplitChooserTest : public GeometryTest {
protected:
    // Texture infos: 1 plain, 2 detail.
    SplitChooserTest() { SetTexinfoFlags({0, 0x10}); }
};

// A face on the plane x = c covering [y0, y1] x [z0, z1].
Face* XFace(float c, float y0, float y1, float z0, float z1, int32_t texinfo = 1) {
    return MakeFace(AxialPlane(0, c), 0,
                    {Corner{c, y0, z0}, Corner{c, y1, z0}, Corner{c, y1, z1}, Corner{c, y0, z1}}, texinfo);
}
// A face on the plane z = c covering [x0, x1] x [y0, y1].
Face* ZFace(float c, float x0, float x1, float y0, float y1, int32_t texinfo = 1) {
    return MakeFace(AxialPlane(2, c), 0, SquareZ(x0, y0, x1, y1, c, true), texinfo);
}
// A face on the slope x + z = 160 from x = 96 to 128, y in [0, 64].
Face* SlopeFace() {
    int32_t side = 0;
    // FindOrAddPlane returns the plane x + z = 160 and sets side, which MakeFace takes together
    // with it.
    int32_t plane = FindOrAddPlane(PlaneThrough(1, 0, 1, 96, 0, 64), &side, 0);
    return MakeFace(plane, side,
                    {Corner{96, 0, 64}, Corner{96, 64, 64}, Corner{128, 64, 32}, Corner{128, 0, 32}});
}
// A face on the slope y + z = c (a general plane through the whole box).
Face* OtherSlopeFace(float c) {
    int32_t side = 0;
    int32_t plane = FindOrAddPlane(PlaneThrough(0, 1, 1, 0, c, 0), &side, 0);
    return MakeFace(plane, side,
                    {Corner{0, c, 0}, Corner{64, c, 0}, Corner{64, c - 8, 8}, Corner{0, c - 8, 8}});
}

// One face per side of the 0..64 cube. Each plane meets the other faces only at their edges, which
// FaceSide does not count as a cut, so every plane splits nothing and only the metric tells them
// apart.
std::vector<PlaneFaceList*> CubeLists() {
    return {
        MakeList(AxialPlane(0, 0), {XFace(0, 0, 64, 0, 64)}),
        MakeList(AxialPlane(0, 64), {XFace(64, 0, 64, 0, 64)}),
        MakeList(AxialPlane(1, 0),
                 {MakeFace(AxialPlane(1, 0), 1,
                           {Corner{0, 0, 0}, Corner{64, 0, 0}, Corner{64, 0, 64}, Corner{0, 0, 64}})}),
        MakeList(AxialPlane(1, 64),
                 {MakeFace(AxialPlane(1, 64), 0,
                           {Corner{0, 64, 0}, Corner{0, 64, 64}, Corner{64, 64, 64}, Corner{64, 64, 0}})}),
        MakeList(AxialPlane(2, 0), {ZFace(0, 0, 64, 0, 64)}),
        MakeList(AxialPlane(2, 64), {ZFace(64, 0, 64, 0, 64)})};
}

PlaneFaceList* Single(Face* face) {
    return MakeList(face->planeNum, {face});
}

// midChoice is expected under the mid-split rule and splitChoice under split counting; onNode
// lists the indices marked as already used before the choice.
struct ChooserRow {
    const char* name;
    std::function<std::vector<PlaneFaceList*>()> lists;
    int midChoice;  // index of the chosen list, -1 for none
    int splitChoice;
    std::vector<int> onNode = {};
};

TEST_F(SplitChooserTest, PlaneChooserTable) {
    const std::vector<ChooserRow> rows = {
        {"cube: no splits, equal metrics, the last list wins", CubeLists, 5, 5},
        {"cube with its last plane used", CubeLists, 4, 4, {5}},
        {"parallel planes: the middle one",
         [] {
             return std::vector<PlaneFaceList*>{Single(XFace(0, 0, 64, 0, 64)),
                                                Single(XFace(32, 0, 64, 0, 64)),
                                                Single(XFace(64, 0, 64, 0, 64))};
         },
         1, 1},
        {"fewest splits beat the middle (split rule only)",
         [] {
             // x = 32 is central but cuts the floor face; z = 0 lies at the box edge and splits
             // nothing. Split counting therefore takes z = 0 (index 1), while mid-split takes x =
             // 32 (index 0).
             return std::vector<PlaneFaceList*>{Single(XFace(32, 0, 64, 0, 64)),
                                                Single(ZFace(0, 0, 64, 0, 64))};
         },
         0, 1},
        {"a general plane with only as few splits does not replace an axial one",
         [] {
             return std::vector<PlaneFaceList*>{Single(XFace(32, 0, 64, 0, 64)),
                                                Single(ZFace(0, 0, 64, 0, 64)), Single(SlopeFace())};
         },
         0, 1},
        {"a general plane with fewer splits stays against a worse-placed axial one",
         [] {
             // The slope splits nothing and replaces x = 32. z = 0 also splits nothing, but it is
             // then compared on its metric against the one kept from x = 32 and loses, so the
             // slope stays.
             return std::vector<PlaneFaceList*>{Single(XFace(32, 0, 64, 0, 64)), Single(SlopeFace()),
                                                Single(ZFace(0, 0, 64, 0, 64))};
         },
         0, 1},
        {"no axial plane: the first list",
         [] {
             // Both slopes split nothing. Split counting keeps the first because an equal count
             // never replaces a general plane, and mid-split falls back to the first free list.
             return std::vector<PlaneFaceList*>{Single(OtherSlopeFace(32)), Single(OtherSlopeFace(48))};
         },
         0, 0},
        {"no axial plane, the first one used",
         [] {
             return std::vector<PlaneFaceList*>{Single(OtherSlopeFace(32)), Single(OtherSlopeFace(48)),
                                                Single(OtherSlopeFace(56))};
         },
         1,
         1,
         {0}},
        {"counting stops at the best count so far",
         [] {
             // x = 16 cuts one floor face, x = 32 both; counting for x = 32
             // stops at the first, so the better placed plane wins.
             return std::vector<PlaneFaceList*>{
                 Single(XFace(16, 0, 64, 0, 64)), Single(XFace(32, 0, 64, 0, 64)),
                 MakeList(AxialPlane(2, 32), {ZFace(32, 0, 64, 0, 64), ZFace(32, 24, 64, 0, 64)})};
         },
         2, 1},
        {"a single candidate is taken",
         [] {
             // Lists 1 and 2 are on a node, so list 0 is taken even though it lies on the box
             // edge.
             return std::vector<PlaneFaceList*>{Single(XFace(0, 0, 64, 0, 64)),
                                                Single(XFace(32, 0, 64, 0, 64)),
                                                Single(XFace(64, 0, 64, 0, 64))};
         },
         0,
         0,
         {1, 2}},
        {"detail-only lists are not candidates ...",
         [] {
             // With one plain free list beside a detail list, the plain list is chosen.
             return std::vector<PlaneFaceList*>{Single(XFace(0, 0, 64, 0, 64)),
                                                Single(XFace(32, 0, 64, 0, 64, 2))};
         },
         0, 0},
        {"... but the choosers may take them",
         [] {
             // With two plain lists present, the detail plane at x = 32 is the best placed and
             // wins under both rules.
             return std::vector<PlaneFaceList*>{Single(XFace(0, 0, 64, 0, 64)),
                                                Single(XFace(32, 0, 64, 0, 64, 2)),
                                                Single(XFace(64, 0, 64, 0, 64))};
         },
         1, 1},
        {"nothing to split on",
         [] {
             // List 0 is on a node and only the detail list is left, so nothing is chosen under
             // either rule.
             return std::vector<PlaneFaceList*>{Single(XFace(0, 0, 64, 0, 64)),
                                                Single(XFace(32, 0, 64, 0, 64, 2))};
         },
         -1,
         -1,
         {0}},
    };
    for (const ChooserRow& row : rows) {
        for (bool midSplit : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (midSplit ? " (mid-split)" : " (split-counting)"));
            std::vector<PlaneFaceList*> lists = row.lists();
            // Lists marked here are skipped as candidates but still hold faces.
            for (int i : row.onNode) lists[i]->onNode = true;
            PlaneFaceListsPtr chain(ChainLists(lists));
            // The chosen list is found again by pointer comparison against the rows' lists.
            PlaneFaceList* chosen = SelectPartition(chain.get(), midSplit);
            const int expected = midSplit ? row.midChoice : row.splitChoice;
            int index = -1;
            for (size_t i = 0; i < lists.size(); ++i)
                if (lists[i] == chosen) index = static_cast<int>(i);
            EXPECT_EQ(index, expected);
        }
    }
}

TEST_F(SplitChooserTest, ChoosersOnTheirOwn) {
    PlaneFaceListsPtr chain(ChainLists({Single(OtherSlopeFace(32)), Single(ZFace(64, 0, 64, 0, 64))}));
    const float mins[3] = {0, 0, 0}, maxs[3] = {64, 64, 64};
    // Without floors the plane facing straight up is passed over.
    EXPECT_EQ(ChoosePlane(chain.get(), mins, maxs, false), chain.get());
    EXPECT_EQ(ChoosePlane(chain.get(), mins, maxs, true), chain->next);
    EXPECT_EQ(ChooseMidPlane(chain.get(), mins, maxs), chain->next);

    chain->onNode = true;
    chain->next->onNode = true;
    // With every list on a node, ChoosePlane returns null, while ChooseMidPlane raises E061.
    EXPECT_EQ(ChoosePlane(chain.get(), mins, maxs, true), nullptr);
    EXPECT_EQ(CriticalMessageOf([&] { ChooseMidPlane(chain.get(), mins, maxs); }), "E061");

    // An axial plane too far out for the starting limit is not taken by its
    // metric; the first free list is.
    chain->next->onNode = false;
    chain->onNode = false;
    const float hugeMins[3] = {0, 0, 0}, hugeMaxs[3] = {40000, 40000, 40000};
    EXPECT_EQ(ChooseMidPlane(chain.get(), hugeMins, hugeMaxs), chain.get());
}

TEST_F(SplitChooserTest, AxisMetricPrefersTheMiddleOnEitherNormal) {
    const float mins[3] = {0, 0, 0}, maxs[3] = {64, 32, 16};
    Plane x16;
    x16.normal[0] = 1;
    x16.dist = 16;
    x16.type = kPlaneX;
    // 48^2 + 16^2 + 2 x 32^2 + 2 x 16^2
    EXPECT_FLOAT_EQ(AxisMetric(x16, mins, maxs), 2304 + 256 + 2048 + 512);
    Plane negX16;  // -x = -16 is the same plane, kept with its negative normal
    negX16.normal[0] = -1;
    negX16.dist = -16;
    negX16.type = kPlaneNegX;
    // The plane is stored with a negative normal and distance, yet the metric still places the cut
    // at x = 16, so the sign of the normal does not change the value.
    EXPECT_FLOAT_EQ(AxisMetric(negX16, mins, maxs), AxisMetric(x16, mins, maxs));
    Plane x32 = x16;
    x32.dist = 32;
    // x = 32 gives 32^2 + 32^2 + 2048 + 512 = 4608, which is less than 5120 for x = 16, so the
    // metric is lowest at the middle.
    EXPECT_LT(AxisMetric(x32, mins, maxs), AxisMetric(x16, mins, maxs));
}

TEST_F(SplitChooserTest, FaceSideTable) {
    FaceListPtr face(ZFace(0, 0, 64, 0, 64));
    struct Row {
        const char* name;
        Plane plane;
        FaceSideResult expected;
    };
    auto axial = [](int axis, float dist) {
        Plane p;
        p.normal[axis] = 1;
        p.dist = dist;
        p.type = axis;
        return p;
    };
    Plane negX;
    negX.normal[0] = -1;
    negX.dist = -32;
    negX.type = kPlaneNegX;
    // Points within the epsilon of the plane do not count as in front. A face that touches the
    // plane at its edge, or lies on it, therefore reports kBack. Judging by these rows the epsilon
    // lies between 0.04 and 0.1.
    const Row rows[] = {
        {"axial through it", axial(0, 32), FaceSideResult::kBoth},
        {"axial at its edge", axial(0, 64), FaceSideResult::kBack},
        {"axial just inside its edge by less than the epsilon", axial(0, 63.96f), FaceSideResult::kBack},
        {"axial inside its edge by more than the epsilon", axial(0, 63.9f), FaceSideResult::kBoth},
        {"axial below it", axial(0, -10), FaceSideResult::kFront},
        {"its own plane", axial(2, 0), FaceSideResult::kBack},
        {"general through it", PlaneThrough(1, 1, 0, 32, 32, 0), FaceSideResult::kBoth},
        {"general beside it", PlaneThrough(1, 1, 0, -10, 0, 0), FaceSideResult::kFront},
        {"negative axial through it", negX, FaceSideResult::kBoth},
    };
    for (const Row& row : rows) EXPECT_EQ(FaceSide(*face, row.plane), row.expected) << row.name;
}

}  // namespace

namespace {

// The split-counting rule as a walk over every face of every other list, for
// comparison.
PlaneFaceList* ChoosePlaneByWalk(PlaneFaceList* lists, const float mins[3], const float maxs[3],
                                 bool floors) {
    // The starting values are large enough that the first free candidate is always taken.
    float bestSplits = 9999999.0f;
    float bestMetric = 9e30f;
    PlaneFaceList* choice = nullptr;
    for (PlaneFaceList* p = lists; p; p = p->next) {
        if (p->onNode) continue;
        const Plane plane = WorkingPlane(p->planeNum);
        // Without floors, a plane whose normal points straight up is passed over.
        if (!floors && plane.normal[2] == 1.0f) continue;
        int32_t splits = 0;
        for (const PlaneFaceList* q = lists; q; q = q->next) {
            if (q == p || q->onNode) continue;
            for (const Face* face = q->faces; face; face = face->next) {
                if (FaceSide(*face, plane) != FaceSideResult::kBoth) continue;
                ++splits;
                // Counting stops once splits reach the best so far, since the plane can then at
                // most tie.
                if (splits >= bestSplits) break;
            }
            // A count equal to the best moves on to the next list, where any further cut makes it
            // strictly worse.
            if (splits > bestSplits) break;
        }
        if (splits > bestSplits) continue;
        if (AxialPlaneAxis(plane.type) < 0) {
            // A general plane wins only with strictly fewer splits, and it leaves bestMetric from
            // the last axial choice in place.
            if (splits == bestSplits) continue;
            bestSplits = static_cast<float>(splits);
            choice = p;
            continue;
        }
        const float metric = AxisMetric(plane, mins, maxs);
        // Among axial planes with equal splits, a later list replaces the choice unless its metric
        // is larger; this is why the cube's last list wins.
        if (splits == bestSplits && metric > bestMetric) continue;
        bestSplits = static_cast<float>(splits);
        bestMetric = metric;
        choice = p;
    }
    return choice;
}

TEST_F(SplitChooserTest, ChoosePlaneAgreesWithTheWalk) {
    // A fixed seed makes every run build the same 40 rounds.
    std::mt19937 random(9);
    std::uniform_int_distribution<int> cell(0, 15);
    std::uniform_int_distribution<int> span(1, 6);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Random boxes of axial faces on a grid (some lists long, crossing
        // many others), a few sloped faces, some lists already on a node.
        std::vector<PlaneFaceList*> lists;
        std::map<int32_t, std::vector<Face*>> byPlane;
        auto add = [&byPlane](Face* face) { byPlane[face->planeNum].push_back(face); };
        // Between 3 and 14 boxes, depending on the round.
        const int boxes = 3 + round % 12;
        for (int b = 0; b < boxes; ++b) {
            const float x0 = 16.0f * cell(random), y0 = 16.0f * cell(random);
            const float x1 = x0 + 16.0f * span(random), y1 = y0 + 16.0f * span(random);
            add(XFace(x0, y0, y1, 0, 64));
            add(XFace(x1, y0, y1, 0, 64));
            add(ZFace(16.0f * cell(random), x0, x1, y0, y1));
        }
        // Faces on one plane share a list, so some lists are long and cross many others.
        for (const auto& [plane, faces] : byPlane) lists.push_back(MakeList(plane, faces));
        if (round % 3 == 0) lists.push_back(Single(SlopeFace()));
        if (round % 4 == 0) lists.push_back(Single(OtherSlopeFace(16.0f * cell(random))));
        std::shuffle(lists.begin(), lists.end(), random);
        // In every fifth round the first list after shuffling is marked as used on a node.
        if (round % 5 == 0) lists[0]->onNode = true;
        PlaneFaceList* chain = ChainLists(lists);
        const float mins[3] = {0, 0, 0}, maxs[3] = {256, 256, 256};
        for (bool floors : {true, false})
            EXPECT_EQ(ChoosePlane(chain, mins, maxs, floors), ChoosePlaneByWalk(chain, mins, maxs, floors));
        // The chain here is a raw pointer, so it is freed by hand at the end of each round.
        FreePlaneFaceLists(chain);
    }
}

}  // namespace
