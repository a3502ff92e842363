/*
 * Tests how brushes are built from source blocks. CreateBrush cuts a block's planes into a closed
 * brush whose faces lie on working planes, or returns null with W013 when nothing is left.
 * BlockContents derives contents from the block flags and the first face's texture flags.
 * BuildEntityBlocks builds and orders the brushes of an entity's blocks for one hull, and
 * CheckFace reports badly shaped faces. Warnings follow the Warning rules per box index, and hard
 * failures raise the critical errors E007 and E09E.
 */
#include "compiler/core/geometry/brushes/brush_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/winding.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

class BrushBuilderTest : public GeometryTest {
protected:
    // Flag lists start at texture info 1, so {0} gives info 1 the flags 0, and {0, 5} would give
    // info 2 the flags 5.
    BrushBuilderTest() { SetTexinfoFlags({0}); }
};

// The outward normal of a face: its plane's, turned for side 1.
void FaceNormal(const Face& face, float out[3]) {
    const Plane& plane = WorkingPlane(face.planeNum);
    // Side 1 means the face looks against its plane's normal.
    for (int i = 0; i < 3; ++i) out[i] = face.planeSide ? -plane.normal[i] : plane.normal[i];
}

// Every corner on the face's plane, and the corners turning clockwise seen
// from the front (the plane of the corners is the outward plane).
void ExpectWellFormed(const Face& face) {
    float normal[3];
    FaceNormal(face, normal);
    const Plane& plane = WorkingPlane(face.planeNum);
    for (int i = 0; i < face.numPoints; ++i)
        EXPECT_NEAR(DotProduct(face.points[i], plane.normal), plane.dist, 0.01f) << "corner " << i;
    auto w = Winding::FromFace(face);
    Plane corners;
    // Fitting a plane through the corners shows which way they turn; comparing its normal with the
    // outward one checks that order.
    w->GetPlane(&corners);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(corners.normal[i], normal[i], 1e-4) << "axis " << i;
}

TEST_F(BrushBuilderTest, CubeGivesSixSquaresOnSixPlanes) {
    BlockPtr cube = MakeBlock(3, CubePlanes(0, 64));
    BrushPtr brush(CreateBrush(*cube, 0, HullBoxOfKind(0)));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->contents, kContentsSolid);
    EXPECT_EQ(brush->blockNum, 3);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(brush->mins[a], 0.0f);
        EXPECT_EQ(brush->maxs[a], 64.0f);
    }
    // Each of the six bounding records gives its own working plane, stored with a positive normal;
    // faces looking the other way use side 1.
    ASSERT_EQ(WorkingPlaneCount(), 6);

    // Faces come last record first: -z, +z, -y, +y, -x, +x.
    const int32_t planes[] = {5, 4, 3, 2, 1, 0};
    const int32_t sides[] = {1, 0, 1, 0, 1, 0};
    int i = 0;
    for (const Face* f = brush->faces; f; f = f->next, ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, 6);
        EXPECT_EQ(f->planeNum, planes[i]);
        EXPECT_EQ(f->planeSide, sides[i]);
        EXPECT_EQ(f->numPoints, 4);
        EXPECT_EQ(f->blockNum, 3);
        EXPECT_EQ(f->texinfo, 1);
        ExpectWellFormed(*f);
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a)
                EXPECT_TRUE(f->points[k][a] == 0.0f || f->points[k][a] == 64.0f) << f->points[k][a];
    }
    EXPECT_EQ(i, 6);
    // The face with outward normal (-1, 0, 0) is on (1, 0, 0), dist 0, side 1.
    const Face* minusX = brush->faces->next->next->next->next;
    EXPECT_EQ(WorkingPlane(minusX->planeNum).normal[0], 1.0f);
    EXPECT_EQ(WorkingPlane(minusX->planeNum).dist, 0.0f);
    EXPECT_EQ(minusX->planeSide, 1);
    EXPECT_EQ(capture_.text(), "");
}

TEST_F(BrushBuilderTest, WedgeFacesAndPlanes) {
    BlockPtr wedge = MakeBlock(1, WedgePlanes());
    BrushPtr brush(CreateBrush(*wedge, 0, HullBoxOfKind(0)));
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(CountFaces(brush->faces), 5);
    // Last record first: slope (4 corners), +y (3), -z (4), -y (3), -x (4).
    const int corners[] = {4, 3, 4, 3, 4};
    int i = 0;
    for (const Face* f = brush->faces; f; f = f->next, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->numPoints, corners[i]);
        ExpectWellFormed(*f);
        // Corners land on whole units again after the sloped cuts.
        for (int k = 0; k < f->numPoints; ++k)
            for (int a = 0; a < 3; ++a) EXPECT_EQ(f->points[k][a], std::floor(f->points[k][a]));
    }
    const Plane& slope = WorkingPlane(brush->faces->planeNum);
    // The slope is not axial, so its plane takes the any-x class, and its face looks along the
    // stored normal, side 0.
    EXPECT_EQ(slope.type, kPlaneAnyX);
    EXPECT_FLOAT_EQ(slope.normal[0], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(slope.dist, 64 * std::sqrt(0.5f));
    EXPECT_EQ(brush->faces->planeSide, 0);
    EXPECT_EQ(WorkingPlaneCount(), 5);
    EXPECT_EQ(brush->maxs[0], 64.0f);
    EXPECT_EQ(brush->maxs[2], 64.0f);
    EXPECT_EQ(capture_.text(), "");
}

TEST_F(BrushBuilderTest, CornersWithinAThousandthSnapToWholeUnits) {
    const float mins[3] = {0, 0, 0}, maxs[3] = {16.0004f, 16.002f, 8};
    BlockPtr block = MakeBlock(1, BoxPlanes(mins, maxs));
    BrushPtr brush(CreateBrush(*block, 0, HullBoxOfKind(0)));
    ASSERT_NE(brush, nullptr);
    // 16.0004 lies within a thousandth of 16 and snaps to it; 16.002 does not and stays, on faces
    // and bounds alike.
    EXPECT_EQ(brush->maxs[0], 16.0f);
    EXPECT_EQ(brush->maxs[1], 16.002f);
    for (const Face* f = brush->faces; f; f = f->next)
        for (int k = 0; k < f->numPoints; ++k) {
            EXPECT_TRUE(f->points[k][0] == 0.0f || f->points[k][0] == 16.0f);
            EXPECT_TRUE(f->points[k][1] == 0.0f || f->points[k][1] == 16.002f);
        }
    // The plane itself keeps its distance; CheckFace finds the corners close
    // enough to it.
    EXPECT_EQ(capture_.text(), "");
}

TEST_F(BrushBuilderTest, ContentsFromBlockAndTextureFlags) {
    const struct {
        const char* name;
        int32_t textureFlags, blockFlags;
        bool solidSky;
        int32_t contents;
    } cases[] = {
        {"plain", 0, 0, false, -128},
        {"sky texture", 5, 0, false, -126},
        {"sky texture with -solidsky", 5, 0, true, -128},
        {"water texture (flags 73)", 73, 0, false, -128 | 0x02},
        {"see-through block", 0, 0x02, false, -126},
        {"clip texture bit", 0x80, 0, false, -128 | 0x04},
        {"clip block", 0, 0x04, false, -124},
        {"block flag 1", 0, 0x01, false, -127},
        {"block flag 8", 0, 0x08, false, -127},
        {"detail block", 0, 0x10, false, -112},
        {"detail texture", 0x10, 0, false, -112},
        {"sky detail see-through", 0x14, 0x02, false, -126 | 0x10},
    };
    // Block flags and texture flags combine; in the table, -solidsky gives the sky texture the
    // same contents as the plain case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetTexinfoFlags({c.textureFlags});
        gOptions.solidSky = c.solidSky;
        BlockPtr block = MakeBlock(1, CubePlanes(0, 8), 1, c.blockFlags);
        EXPECT_EQ(BlockContents(*block), c.contents);
    }
    // Only the first face's texture info counts.
    SetTexinfoFlags({0, 5});
    BlockPtr mixed = MakeBlock(1, CubePlanes(0, 8), 1);
    mixed->faces->next->texinfo = 2;
    // Texture info 2 on the second face changes nothing; on the first face it gives the sky
    // texture's contents.
    EXPECT_EQ(BlockContents(*mixed), -128);
    mixed->faces->texinfo = 2;
    EXPECT_EQ(BlockContents(*mixed), -126);
}

TEST_F(BrushBuilderTest, ClipAndDetailBlocksPerHull) {
    BlockPtr clip = MakeBlock(1, CubePlanes(0, 64), 1, kBlockFlagClip);
    // A clip-only block gives no brush in the visible hull, and is turned away before any plane is
    // added.
    EXPECT_EQ(CreateBrush(*clip, 0, HullBoxOfKind(0)), nullptr);
    EXPECT_EQ(WorkingPlaneCount(), 0) << "nothing was cut";
    for (int32_t box : {1, 2}) {
        BrushPtr brush(CreateBrush(*clip, box, HullBoxOfKind(box)));
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->contents, kContentsSolid) << "clip bit cleared in the collision hulls";
        for (const Face* f = brush->faces; f; f = f->next) EXPECT_EQ(f->texinfo, 0);
    }

    BlockPtr detail = MakeBlock(2, CubePlanes(0, 64), 1, kBlockFlagDetail | 0x01);
    BrushPtr visible(CreateBrush(*detail, 0, HullBoxOfKind(0)));
    EXPECT_EQ(visible->contents, -128 | 0x10 | 0x01);
    BrushPtr collision(CreateBrush(*detail, 1, HullBoxOfKind(1)));
    EXPECT_EQ(collision->contents, kContentsSolid) << "no detail and no flag bits in collision hulls";

    // -sethulls may give the visible hull another box: it then keeps its
    // texture infos and is grown, but keeps out clip-only blocks.
    gOptions.setHulls[0] = 2;
    // With box 2 as the visible hull's box, the clip block still gets no brush there. The detail
    // block keeps texture info 1 and the detail bit but loses flag 0x01.
    EXPECT_EQ(CreateBrush(*clip, 2, HullBoxOfKind(2)), nullptr);
    BrushPtr grown(CreateBrush(*detail, 2, HullBoxOfKind(2)));
    EXPECT_EQ(grown->contents, -128 | 0x10);
    for (const Face* f = grown->faces; f; f = f->next) EXPECT_EQ(f->texinfo, 1);
}

TEST_F(BrushBuilderTest, EntityBlocksOrderNonSolidFirst) {
    // Texture info 2 is water: see-through, not solid for the fill.
    SetTexinfoFlags({0, 73});
    BlockPtr a = MakeBlock(1, CubePlanes(0, 16), 1);
    BlockPtr b = MakeBlock(2, CubePlanes(32, 48), 2);
    BlockPtr c = MakeBlock(3, CubePlanes(64, 80), 1);
    BlockPtr d = MakeBlock(4, CubePlanes(96, 112), 2);
    BlockPtr e = MakeBlock(5, CubePlanes(-64, -48), 1, kBlockFlagClip);  // no brush in hull 0
    // The blocks are chained by hand, so the list starting at a holds all five.
    a->next = b.release();
    a->next->next = c.release();
    a->next->next->next = d.release();
    a->next->next->next->next = e.release();

    BlockListPtr list(BuildEntityBlocks(a.get(), 0));
    EXPECT_EQ(list->count, 5);
    EXPECT_EQ(ProgressTotal.load(), 5);
    // All five blocks count toward progress, even the clip block that gives no brush.
    EXPECT_EQ(ProgressCount.load(), 5);
    std::vector<int32_t> order;
    for (const Brush* brush = list->brushes; brush; brush = brush->next) order.push_back(brush->blockNum);
    // The see-through water brushes 2 and 4 come first, in block order, then the solid brushes in
    // reverse block order, 3 then 1. The clip block 5 gives nothing in hull 0.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 3, 1}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->mins[i], 0.0f);
        EXPECT_EQ(list->maxs[i], 112.0f);
    }

    // In a collision hull the clip block is solid too.
    BlockListPtr hull(BuildEntityBlocks(a.get(), 1));
    order.clear();
    for (const Brush* brush = hull->brushes; brush; brush = brush->next) order.push_back(brush->blockNum);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 5, 3, 1}));
    // The collision hull's bounds grow by its box: -64 - 16 and 112 + 16.
    EXPECT_EQ(hull->mins[0], -64.0f - 16.0f);
    EXPECT_EQ(hull->maxs[2], 112.0f + 16.0f);

    // An entity without blocks gives an empty list.
    BlockListPtr empty(BuildEntityBlocks(nullptr, 0));
    EXPECT_EQ(empty->count, 0);
    EXPECT_EQ(empty->brushes, nullptr);
    // With no brush, mins keep their start value of 9999999.
    EXPECT_EQ(empty->mins[0], 9999999.0f);
}

TEST_F(BrushBuilderTest, SkyIsSolidForTheFillOnlyWithSolidSky) {
    SetTexinfoFlags({0, 5});
    BlockPtr a = MakeBlock(1, CubePlanes(0, 16), 1);
    a->next = MakeBlock(2, CubePlanes(32, 48), 2).release();
    BlockListPtr list(BuildEntityBlocks(a.get(), 0));
    // Without -solidsky the sky brush is not solid and is placed first.
    EXPECT_EQ(list->brushes->blockNum, 2);
    EXPECT_EQ(list->brushes->contents, kContentsSky);

    gOptions.solidSky = true;
    BlockListPtr solid(BuildEntityBlocks(a.get(), 0));
    // With -solidsky both brushes are solid, and reverse block order still puts block 2 first.
    EXPECT_EQ(solid->brushes->blockNum, 2) << "reverse block order among solid brushes";
    EXPECT_EQ(solid->brushes->contents, kContentsSolid);
}

TEST_F(BrushBuilderTest, BlockEnclosingNothingGivesW013) {
    // x <= 0 and x >= 64 at once.
    std::vector<Plane> planes = {PlaneThrough(1, 0, 0, 0, 0, 0), PlaneThrough(-1, 0, 0, 64, 0, 0)};
    BlockPtr block = MakeBlock(5, planes);
    EXPECT_EQ(CreateBrush(*block, 0, HullBoxOfKind(0)), nullptr);
    // Warnings name the block one lower than its number, so block 5 is reported as "block 4".
    EXPECT_EQ(capture_.text(), " \nWARNING W013: Can't create block 4\n");
    EXPECT_EQ(WarningCount.load(), 0) << "W013 is not counted";

    // Once per box index, unless -verbose.
    EXPECT_EQ(CreateBrush(*block, 0, HullBoxOfKind(0)), nullptr);
    EXPECT_EQ(CreateBrush(*block, 1, HullBoxOfKind(1)), nullptr);
    EXPECT_EQ(capture_.text(),
              " \nWARNING W013: Can't create block 4\n \nWARNING W013: Can't create block 4\n");
    gOptions.verbose = true;
    EXPECT_EQ(CreateBrush(*block, 0, HullBoxOfKind(0)), nullptr);
    EXPECT_EQ(WarningCount.load(), 0);
    gOptions.quiet = true;
    EXPECT_EQ(CreateBrush(*block, 0, HullBoxOfKind(0)), nullptr);
    std::string text = capture_.text();
    // Three warnings are printed (box 0, box 1, then box 0 again under -verbose), each with two
    // capital W's, giving 6; the -quiet call adds none.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'W'), 3 * 2);
}

struct FacePoint {
    float x, y, z;
};

// Builds a face on the plane z = 0 through the origin with the given corners; the plane is found
// or added, and its side is recorded.
Face* FloorFace(int32_t blockNum, const std::vector<FacePoint>& points) {
    Face* face = AllocFace();
    face->blockNum = blockNum;
    int32_t side;
    face->planeNum = FindOrAddPlane(PlaneThrough(0, 0, 1, 0, 0, 0), &side, 0);
    face->planeSide = side;
    face->numPoints = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        face->points[i][0] = points[i].x;
        face->points[i][1] = points[i].y;
        face->points[i][2] = points[i].z;
    }
    return face;
}

// Lets a unique_ptr return a face through FreeFace.
struct FaceDeleter {
    void operator()(Face* face) const { FreeFace(face); }
};

TEST_F(BrushBuilderTest, CheckFaceTable) {
    const struct {
        const char* name;
        std::vector<FacePoint> points;
        const char* log;
        int32_t counted;
        const char* error;
    } cases[] = {
        {"clean square", {{0, 64, 0}, {64, 64, 0}, {64, 0, 0}, {0, 0, 0}}, "", 0, "<none>"},
        {"corner off the plane",
         {{0, 64, 0}, {64, 64, 0}, {64, 0, 3}, {0, 0, 0}},
         " \nWARNING W010: block 4 - vertex out of plane!\n",
         1,
         "<none>"},
        {"corner just within 2 of the plane",
         {{0, 64, 0}, {64, 64, 0}, {64, 0, 1.9f}, {0, 0, 0}},
         "",
         0,
         "<none>"},
        {"null length edge",
         {{0, 64, 0}, {64, 64, 0}, {64, 64, 0}, {64, 0, 0}, {0, 0, 0}},
         " \nWARNING W011: block 4 - null length edge!\n",
         1,
         "<none>"},
        {"dart: two edges see a corner beyond them",
         {{0, 64, 0}, {64, 64, 0}, {40, 32, 0}, {64, 0, 0}, {0, 0, 0}},
         " \nWARNING W012: block 4 non-convex!\n",
         2,
         "<none>"},
        {"two corners", {{0, 0, 0}, {64, 0, 0}}, "", 0, " \nSurface: 2 vertices"},
        {"out of range", {{0, 64, 0}, {1000000, 64, 0}, {0, 0, 0}}, "", 0, "E007: Block 4 out of range"},
    };
    // A corner 3 off the plane warns W010 while one at 1.9 passes, and a repeated corner gives
    // W011.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWarnings();
        capture_.sink().Clear();
        std::unique_ptr<Face, FaceDeleter> face(FloorFace(5, c.points));
        EXPECT_EQ(CriticalMessageOf([&] { CheckFace(*face, 0); }), c.error);
        if (std::string(c.error) == "<none>") {
            EXPECT_EQ(capture_.text(), c.log);
        }
        // The dart breaks convexity at two edges, each counted, though only one W012 line is
        // printed.
        EXPECT_EQ(WarningCount.load(), c.counted);
    }
}

TEST_F(BrushBuilderTest, FaceWarningsShowOncePerBoxIndex) {
    std::unique_ptr<Face, FaceDeleter> face(FloorFace(2, {{0, 64, 0}, {64, 64, 0}, {64, 0, 3}, {0, 0, 0}}));
    const std::string w010 = " \nWARNING W010: block 1 - vertex out of plane!\n";
    CheckFace(*face, 0);
    CheckFace(*face, 0);
    CheckFace(*face, 1);
    EXPECT_EQ(capture_.text(), w010 + w010);
    // The second box-0 call is hidden but counted, and box 1 prints again: three counted, two
    // shown.
    EXPECT_EQ(WarningCount.load(), 3);

    gOptions.verbose = true;
    CheckFace(*face, 0);
    EXPECT_EQ(capture_.text(), w010 + w010 + w010);
    // -quiet hides them, and they still count.
    gOptions.quiet = true;
    CheckFace(*face, 2);
    EXPECT_EQ(capture_.text(), w010 + w010 + w010);
    // The verbose box-0 call and the quiet box-2 call add one count each, making 5.
    EXPECT_EQ(WarningCount.load(), 5);
}

TEST_F(BrushBuilderTest, FaceWithMoreThanFortyCornersIsE09E) {
    // A prism on a 41-gon: its top and bottom faces have 41 corners. The
    // sides come first, so that their faces exist when the top fails.
    auto prism = [](int sides) {
        std::vector<Plane> planes;
        for (int i = 0; i < sides; ++i) {
            // Each side plane faces outward at angle a and sits 1000 units from the axis.
            float a = static_cast<float>(2 * M_PI * i / sides);
            planes.push_back(
                PlaneThrough(std::cos(a), std::sin(a), 0, 1000 * std::cos(a), 1000 * std::sin(a), 0));
        }
        planes.push_back(PlaneThrough(0, 0, 1, 0, 0, 64));
        planes.push_back(PlaneThrough(0, 0, -1, 0, 0, 0));
        return planes;
    };
    BlockPtr block = MakeBlock(7, prism(41));
    int32_t live = LiveFaceCount();
    EXPECT_EQ(CriticalMessageOf([&] { CreateBrush(*block, 0, HullBoxOfKind(0)); }),
              "E09E - block 6 has too many edges");
    // The error path frees the faces already cut, leaving the live count as it was.
    EXPECT_EQ(LiveFaceCount(), live) << "faces made before the error are freed";

    // Forty corners are fine.
    BlockPtr fine = MakeBlock(8, prism(40));
    BrushPtr brush(CreateBrush(*fine, 0, HullBoxOfKind(0)));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(CountFaces(brush->faces), 42);
    // 40 sides plus top and bottom give 42 faces. The first face, from the last record, is the
    // bottom, with 40 corners.
    EXPECT_EQ(brush->faces->numPoints, 40);
}

TEST_F(BrushBuilderTest, CoordinatesBeyondTheRangeAreE007) {
    gOptions.bound = 2000000;
    BlockPtr far = MakeBlock(9, CubePlanes(1000000, 1000064));
    EXPECT_EQ(CriticalMessageOf([&] { CreateBrush(*far, 0, HullBoxOfKind(0)); }),
              "E007: Block 8 out of range");
    // Within the default bound such a block is cut away whole.
    gOptions.bound = 56000;
    // With a bound of 2000000 the block a million units out raises E007; with 56000 it gives no
    // brush instead.
    EXPECT_EQ(CreateBrush(*far, 0, HullBoxOfKind(0)), nullptr);
    // Equal first and last positions mean at most one W013 appears.
    EXPECT_EQ(capture_.text().find("W013"), capture_.text().rfind("W013"));
}

TEST_F(BrushBuilderTest, ProgressDotEverySixtyOneFaceCuts) {
    std::vector<BlockPtr> blocks;
    SourceBlock* head = nullptr;
    // Each new block goes in front, so the list runs from block 122 down to block 1.
    for (int i = 0; i < 122; ++i) {
        BlockPtr block = MakeBlock(i + 1, CubePlanes(0, 8));
        block->next = head;
        head = block.release();
    }
    BlockPtr owner(head);
    // 60 cuts: no dot; then one at the 61st and one at the 122nd.
    SourceBlock* cut = head;
    // 59 steps from the head reach the 60th block, so the first call gets 60 blocks and the second
    // the remaining 62.
    for (int i = 0; i < 59; ++i) cut = cut->next;
    SourceBlock* rest = cut->next;
    cut->next = nullptr;
    BlockListPtr first(BuildEntityBlocks(head, 0));
    EXPECT_EQ(capture_.text(), "");
    // Relinking restores the single list, so the owner frees every block.
    cut->next = rest;
    BlockListPtr all(BuildEntityBlocks(rest, 0));
    // The count carries over between calls: cuts 61 and 122 both fall in the second call, giving
    // two dots.
    EXPECT_EQ(capture_.text(), "..");
    EXPECT_EQ(CountBrushes(all->brushes), 62);
}

}  // namespace
