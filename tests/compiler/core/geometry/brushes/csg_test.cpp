/*
 * Checks the CSG stage: boxes become chained blocks, BuildBrushes turns them into a brush list,
 * and CsgEntityBlocks or CollectEntityBlockFaces returns per-plane face lists that the tests walk
 * with ForEachFace. Surfaces are checked against a count of exposed cells of the boxes' union on
 * an 8-unit grid, and each face is probed half a unit to either side against the input boxes. The
 * fixture compares live face and plane-face-list counts before and after each test, so leaks or
 * double frees fail it. Other tests cover which brush wins on shared planes, sky, two-sided faces,
 * progress output, the order of lists built from buckets and the critical errors of ComputeBounds.
 */
#include "compiler/core/geometry/brushes/csg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

// Axis-aligned box in world units; every table here keeps mins below maxs on each axis.
struct Box {
    float mins[3];
    float maxs[3];
};

class CsgTest : public GeometryTest {
protected:
    // Texture infos: 1 plain, 2 sky, 3 see-through.
    CsgTest() : live_(LiveFaceCount()), liveLists_(LivePlaneFaceListCount()) {
        SetTexinfoFlags({0, 4, 0x40});
    }
    // Runs after each test body has released its owning pointers, so a count that differs from the
    // snapshot means the CSG code leaked faces or lists or freed them twice.
    ~CsgTest() override {
        EXPECT_EQ(LiveFaceCount(), live_) << "faces leaked or freed twice";
        EXPECT_EQ(LivePlaneFaceListCount(), liveLists_);
    }

    // Blocks are numbered from 1 in box order, so boxes[0] is block 1; the shared-plane test
    // relies on this numbering.
    static BlockPtr Blocks(const std::vector<Box>& boxes) {
        std::vector<BlockPtr> blocks;
        for (size_t i = 0; i < boxes.size(); ++i)
            blocks.push_back(BoxBlock(static_cast<int32_t>(i + 1), boxes[i].mins, boxes[i].maxs));
        return ChainBlocks(std::move(blocks));
    }

    // Counts taken before the test body runs, compared again in the destructor.
    int32_t live_, liveLists_;
};

// Outward direction of an axial face: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z.
int Direction(const Face& face) {
    // Only a normal within 0.999 of an axis gets a direction, so a slanted face returns -1, which
    // the surface test rejects. Example: a normal of (0, -1, 0) fails both checks for x, then
    // gives 2 * 1 + 1 = 3, that is -y.
    double n[3];
    OutwardNormal(face, n);
    for (int a = 0; a < 3; ++a) {
        if (n[a] > 0.999) return 2 * a;
        if (n[a] < -0.999) return 2 * a + 1;
    }
    return -1;
}

// The surface of the union of boxes on an 8-unit grid, by outward direction,
// counted cell by cell.
std::array<double, 6> UnionSurface(const std::vector<Box>& boxes) {
    // Random boxes reach at most 8 * 27 + 8 * 8 = 280 units, so they fit in the 40 cells.
    const int kCells = 40;  // 320 units: every table box lies in [0, 320)
    auto filled = [&](int x, int y, int z) {
        if (x < 0 || y < 0 || z < 0 || x >= kCells || y >= kCells || z >= kCells) return false;
        // Cell centres sit 4 units off the grid, and every box here has sides on the 8-unit grid,
        // so a centre is never on a box side and the strict test below is unambiguous.
        const float c[3] = {x * 8 + 4.0f, y * 8 + 4.0f, z * 8 + 4.0f};
        for (const Box& box : boxes) {
            bool inside = true;
            for (int a = 0; a < 3; ++a) inside = inside && c[a] > box.mins[a] && c[a] < box.maxs[a];
            if (inside) return true;
        }
        return false;
    };
    std::array<double, 6> area{};
    const int step[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int x = 0; x < kCells; ++x)
        for (int y = 0; y < kCells; ++y)
            for (int z = 0; z < kCells; ++z) {
                if (!filled(x, y, z)) continue;
                for (int d = 0; d < 6; ++d)
                    if (!filled(x + step[d][0], y + step[d][1], z + step[d][2])) area[d] += 64.0;
            }
    return area;
}

// Interiors are open, so a point exactly on a box side counts as outside; the probes used with
// this lie half a unit off a face, never on a grid plane.
bool InsideAnyBox(const std::vector<Box>& boxes, const double p[3]) {
    for (const Box& box : boxes) {
        bool inside = true;
        for (int a = 0; a < 3; ++a) inside = inside && p[a] > box.mins[a] && p[a] < box.maxs[a];
        if (inside) return true;
    }
    return false;
}

// Boxes on the 8-unit grid from a fixed pseudo-random sequence.
std::vector<Box> RandomBoxes(uint32_t seed, int count) {
    // Linear congruential step that wraps modulo 2^32 through unsigned overflow; the low 8 bits
    // are dropped because the lowest bits of such a generator repeat with short periods.
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        Box box;
        for (int a = 0; a < 3; ++a) {
            // Corners run from 0 to 216 and sizes from 8 to 64, all multiples of 8, matching the
            // grid UnionSurface counts on.
            box.mins[a] = 8.0f * next(28);
            box.maxs[a] = box.mins[a] + 8.0f * (1 + next(8));
        }
        boxes.push_back(box);
    }
    return boxes;
}

// Two 64-unit cubes meet on the plane x = 64: 12 squares minus the 2 shared ones leaves 10 squares
// of area.
TEST_F(CsgTest, TouchingCubesLoseTheirSharedFaces) {
    std::vector<Box> boxes = {{{0, 0, 0}, {64, 64, 64}}, {{64, 0, 0}, {128, 64, 64}}};
    BlockPtr blocks = Blocks(boxes);
    BlockListPtr brushes = BuildBrushes(blocks.get());
    PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), false));
    double area = 0;
    int faces = 0;
    ForEachFace(lists.get(), [&](const PlaneFaceList& list, const Face& face) {
        EXPECT_EQ(face.planeNum, list.planeNum);
        const Plane& plane = WorkingPlane(face.planeNum);
        EXPECT_FALSE(plane.type == kPlaneX && plane.dist == 64.0f) << "a face on the shared side survived";
        area += FaceArea(face);
        ++faces;
    });
    EXPECT_DOUBLE_EQ(area, 10 * 64.0 * 64.0);
    // The two halves of each long side merged.
    EXPECT_EQ(faces, 6);
    // One list per distinct plane: x at 0 and 128, y at 0 and 64, z at 0 and 64.
    EXPECT_EQ(CountPlaneFaceLists(lists.get()), 6);
}

struct SurfaceRow {
    const char* name;
    std::vector<Box> boxes;
};

TEST_F(CsgTest, OverlappingBlocksKeepExactlyTheOutsideSurface) {
    std::vector<SurfaceRow> rows = {
        {"overlapping along x", {{{0, 0, 0}, {64, 64, 64}}, {{32, 0, 0}, {96, 64, 64}}}},
        {"overlapping on all axes", {{{0, 0, 0}, {64, 64, 64}}, {{32, 32, 32}, {96, 96, 96}}}},
        {"one inside another", {{{0, 0, 0}, {128, 128, 128}}, {{32, 32, 32}, {64, 64, 64}}}},
        {"inside and touching a side", {{{0, 0, 0}, {128, 128, 128}}, {{0, 32, 32}, {64, 64, 64}}}},
        {"the same box twice", {{{8, 8, 8}, {72, 72, 72}}, {{8, 8, 8}, {72, 72, 72}}}},
        {"sharing three side planes", {{{0, 0, 0}, {64, 64, 64}}, {{0, 0, 0}, {64, 64, 32}}}},
        {"touching along an edge", {{{0, 0, 0}, {64, 64, 64}}, {{64, 64, 0}, {128, 128, 64}}}},
        {"plus", {{{0, 48, 48}, {128, 80, 80}}, {{48, 0, 48}, {80, 128, 80}}, {{48, 48, 0}, {80, 80, 128}}}},
        {"room with overlapping walls",
         {{{0, 0, 0}, {256, 256, 16}},
          {{0, 0, 240}, {256, 256, 256}},
          {{0, 0, 0}, {16, 256, 256}},
          {{240, 0, 0}, {256, 256, 256}},
          {{0, 0, 0}, {256, 16, 256}},
          {{0, 240, 0}, {256, 256, 256}},
          {{64, 64, 16}, {128, 128, 80}}}},
        {"steps", {{{0, 0, 0}, {128, 64, 16}}, {{16, 0, 16}, {128, 64, 32}}, {{32, 0, 32}, {128, 64, 48}}}},
        {"40 random boxes", RandomBoxes(7, 40)},
        {"60 random boxes", RandomBoxes(1234, 60)},
    };
    for (const SurfaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds its blocks against a freshly cleared plane table.
        ClearWorkingPlanes();
        BlockPtr blocks = Blocks(row.boxes);
        BlockListPtr brushes = BuildBrushes(blocks.get());
        PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), false));

        std::array<double, 6> area{};
        ForEachFace(lists.get(), [&](const PlaneFaceList&, const Face& face) {
            int d = Direction(face);
            ASSERT_GE(d, 0);
            area[d] += FaceArea(face);
            // Side 0 of a kept face is empty and side 1 is solid, matching the probe points
            // checked below.
            EXPECT_EQ(face.contents[0], kContentsEmpty);
            EXPECT_EQ(face.contents[1], kContentsSolid);
            // Just outside the face is empty, just inside is solid.
            double n[3], c[3] = {0, 0, 0}, out[3], in[3];
            OutwardNormal(face, n);
            for (int i = 0; i < face.numPoints; ++i)
                for (int a = 0; a < 3; ++a) c[a] += face.points[i][a] / face.numPoints;
            for (int a = 0; a < 3; ++a) {
                out[a] = c[a] + 0.5 * n[a];
                in[a] = c[a] - 0.5 * n[a];
            }
            EXPECT_FALSE(InsideAnyBox(row.boxes, out));
            EXPECT_TRUE(InsideAnyBox(row.boxes, in));
        });
        std::array<double, 6> expected = UnionSurface(row.boxes);
        // Areas are summed in floating point from polygons, so they are compared with a small
        // tolerance rather than exactly.
        for (int d = 0; d < 6; ++d) EXPECT_NEAR(area[d], expected[d], 1e-3) << "direction " << d;
    }
}

TEST_F(CsgTest, OnSharedPlanesTheLaterBrushInListOrderWins) {
    // Solid brushes come in reverse block order: block 2 is cut first, with
    // block 1 later in the list, so block 2's faces on shared planes go.
    std::vector<Box> boxes = {{{0, 0, 0}, {64, 64, 64}}, {{0, 0, 0}, {64, 64, 32}}};
    BlockPtr blocks = Blocks(boxes);
    BlockListPtr brushes = BuildBrushes(blocks.get());
    // The head of the brush list is block 2, confirming that the list runs in reverse block order.
    ASSERT_EQ(brushes->brushes->blockNum, 2);
    PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), false));
    double area = 0;
    ForEachFace(lists.get(), [&](const PlaneFaceList&, const Face& face) {
        EXPECT_EQ(face.blockNum, 1);
        area += FaceArea(face);
    });
    // The inner box's x, y and bottom z sides lie on block 1's planes, yet the total is still one
    // cube's surface, all of it from block 1.
    EXPECT_DOUBLE_EQ(area, 6 * 64.0 * 64.0);
}

TEST_F(CsgTest, SolidInsideSkyKeepsItsFacesWithSkyInFront) {
    const float skyMins[3] = {0, 0, 0}, skyMaxs[3] = {128, 128, 128};
    const float mins[3] = {32, 32, 32}, maxs[3] = {64, 64, 64};
    std::vector<BlockPtr> list;
    // The fourth argument gives every face of the outer box texture info 2, sky.
    list.push_back(BoxBlock(1, skyMins, skyMaxs, 2));
    list.push_back(BoxBlock(2, mins, maxs));
    BlockPtr blocks = ChainBlocks(std::move(list));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), false));
    int skyFaces = 0, solidFaces = 0;
    ForEachFace(lists.get(), [&](const PlaneFaceList&, const Face& face) {
        if (face.blockNum == 1) {
            ++skyFaces;
            EXPECT_TRUE((face.contents[0] == kContentsEmpty && face.contents[1] == kContentsSky) ||
                        (face.contents[0] == kContentsSky && face.contents[1] == kContentsEmpty));
        } else {
            ++solidFaces;
            EXPECT_EQ(face.contents[0], kContentsSky);
            EXPECT_EQ(face.contents[1], kContentsSolid);
            EXPECT_DOUBLE_EQ(FaceArea(face), 32.0 * 32.0);
        }
    });
    // Sky faces come in pairs, one for each facing, so six sides give 12; the solid cube keeps its
    // six 32 by 32 faces, with sky in front.
    EXPECT_EQ(skyFaces, 12);
    EXPECT_EQ(solidFaces, 6);
}

// One row per block kind: the brush contents BuildBrushes must give and how many faces each side's
// plane list must hold.
struct DoublingRow {
    const char* name;
    int32_t blockFlags;
    int32_t texinfo;  // of every face: 1 plain, 2 sky, 3 see-through
    bool solidSky;
    int32_t contents;
    int facesPerSide;
};

TEST_F(CsgTest, DoublingTable) {
    const DoublingRow rows[] = {
        {"solid", 0, 1, false, -128, 1},
        {"sky", 0, 2, false, -126, 2},
        {"sky with -solidsky", 0, 2, true, -128, 1},
        {"see-through texture", 0, 3, false, -126, 2},
        {"see-through block", 2, 1, false, -126, 2},
        {"further block flag", 1, 1, false, -127, 1},
        {"detail", 0x10, 1, false, -112, 1},
        {"see-through detail", 0x12, 1, false, -110, 2},
    };
    for (const DoublingRow& row : rows) {
        SCOPED_TRACE(row.name);
        ClearWorkingPlanes();
        // The global option is set on every row, so each row's result depends only on its own
        // setting.
        gOptions.solidSky = row.solidSky;
        const float mins[3] = {0, 0, 0}, maxs[3] = {64, 64, 64};
        BlockPtr block = BoxBlock(1, mins, maxs, row.texinfo, row.blockFlags);
        BlockListPtr brushes = BuildBrushes(block.get());
        ASSERT_EQ(brushes->brushes->contents, row.contents);
        PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), false));
        EXPECT_EQ(CountPlaneFaceLists(lists.get()), 6);
        for (const PlaneFaceList* list = lists.get(); list; list = list->next) {
            std::vector<const Face*> faces;
            for (const Face* face = list->faces; face; face = face->next) faces.push_back(face);
            ASSERT_EQ(static_cast<int>(faces.size()), row.facesPerSide);
            // A one-face side has no twin to compare.
            if (faces.size() != 2) continue;
            const Face& a = *faces[0];
            const Face& b = *faces[1];
            // The twin faces are the same polygon seen from the other side: opposite plane sides,
            // swapped contents and points in reverse order.
            EXPECT_EQ(a.planeSide ^ b.planeSide, 1);
            EXPECT_EQ(a.contents[0], b.contents[1]);
            EXPECT_EQ(a.contents[1], b.contents[0]);
            ASSERT_EQ(a.numPoints, b.numPoints);
            for (int i = 0; i < a.numPoints; ++i)
                for (int k = 0; k < 3; ++k) EXPECT_EQ(a.points[i][k], b.points[a.numPoints - 1 - i][k]);
        }
    }
}

TEST_F(CsgTest, CollectingFacesDoesNotCutBrushes) {
    std::vector<Box> boxes = {{{0, 0, 0}, {64, 64, 64}}, {{32, 0, 0}, {96, 64, 64}}};
    BlockPtr blocks = Blocks(boxes);
    BlockListPtr brushes = BuildBrushes(blocks.get());
    // Collecting without cutting keeps every face of both overlapping cubes, even those inside the
    // other cube, so 12 full squares remain and all face empty space.
    PlaneFaceListsPtr lists(CollectEntityBlockFaces(brushes.get(), true));
    int faces = 0;
    double area = 0;
    ForEachFace(lists.get(), [&](const PlaneFaceList&, const Face& face) {
        ++faces;
        area += FaceArea(face);
        EXPECT_EQ(face.contents[0], kContentsEmpty);
    });
    EXPECT_EQ(faces, 12);
    EXPECT_DOUBLE_EQ(area, 12 * 64.0 * 64.0);
    // The last three characters of the captured output are the closing " ok".
    EXPECT_EQ(capture_.text().substr(capture_.text().size() - 3), " ok");
}

TEST_F(CsgTest, ProgressDotsEverySixtyBrushesThenOk) {
    std::vector<Box> boxes;
    // Cubes 8 units wide spaced 16 apart in a 12 by 10 grid, so no two touch and each brush is
    // handled on its own.
    for (int i = 0; i < 120; ++i) {
        float x = 16.0f * (i % 12), y = 16.0f * (i / 12);
        boxes.push_back({{x, y, 0}, {x + 8, y + 8, 8}});
    }
    BlockPtr blocks = Blocks(boxes);
    BlockListPtr brushes = BuildBrushes(blocks.get());
    capture_.sink().Clear();
    PlaneFaceListsPtr lists(CsgEntityBlocks(brushes.get(), true));
    // One dot per 60 brushes: 120 brushes print two dots before " ok".
    EXPECT_EQ(capture_.text(), ".. ok");
    EXPECT_EQ(ProgressTotal.load(), 120);
    EXPECT_EQ(ProgressCount.load(), 120);
}

TEST_F(CsgTest, ListsComeFromTheHighestPlaneDown) {
    int32_t p0 = AxialPlane(2, 0), p1 = AxialPlane(2, 64), p2 = AxialPlane(0, 0);
    PlaneBuckets buckets;
    buckets.Push(MakeFace(p2, 1, SquareZ(0, 0, 64, 64, 0, true), 1, -256, -128, 5));
    buckets.Push(MakeFace(p0, 0, SquareZ(0, 0, 64, 64, 0, true), 1, -256, -128, 3));
    buckets.Push(MakeFace(p0, 0, SquareZ(0, 0, 32, 16, 0, true), 1, -256, -126, 4));
    PlaneFaceListsPtr lists(buckets.BuildPlaneFaceLists());
    ASSERT_EQ(CountPlaneFaceLists(lists.get()), 2);
    EXPECT_EQ(lists->planeNum, p2);
    const PlaneFaceList* second = lists->next;
    EXPECT_EQ(second->planeNum, p0);
    // The face pushed last onto p0, with block 4, heads its bucket, and the list takes block
    // number and contents from it.
    EXPECT_EQ(second->blockNum, 4) << "from the bucket's first face";
    EXPECT_EQ(second->contents[1], -126);
    // The list bounds are the union of the 64 by 64 and 32 by 16 squares, from 0 to 64 on x.
    EXPECT_EQ(second->maxs[0], 64.0f);
    EXPECT_EQ(second->mins[0], 0.0f);
    // Building the lists leaves the buckets empty.
    EXPECT_EQ(buckets.size(), 0);
    (void)p1;
}

TEST_F(CsgTest, BoundsOfAnEmptyListOrOfUnsetContentsAreCriticalErrors) {
    PlaneFaceListsPtr empty(AllocPlaneFaceList());
    // A list with no faces has no bounds to compute and raises a critical error instead of
    // returning.
    EXPECT_EQ(CriticalMessageOf([&] { empty->ComputeBounds(); }), "E062");
    int32_t plane = AxialPlane(2, 0);
    for (int side = 0; side < 2; ++side) {
        Face* face = MakeFace(plane, 0, SquareZ(0, 0, 64, 64, 0, true));
        // Each pass clears just one side's contents, so either side alone must raise the error.
        face->contents[side] = 0;
        PlaneFaceListsPtr list(AllocPlaneFaceList());
        list->faces = face;
        EXPECT_EQ(CriticalMessageOf([&] { list->ComputeBounds(); }), "E063");
    }
}

}  // namespace
