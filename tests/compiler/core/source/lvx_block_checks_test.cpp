// The checks on a block being read, on blocks built by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/source/lvx_reader50.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

class LvxBlockChecksTest : public GeometryTest {
protected:
    LvxReader50 reader_{"level.$$M"};
};

std::vector<Plane> Without(std::vector<Plane> planes, size_t index) {
    planes.erase(planes.begin() + static_cast<std::ptrdiff_t>(index));
    return planes;
}

std::vector<Plane> Reversed(std::vector<Plane> planes) {
    for (Plane& plane : planes) plane = ReversedPlane(plane);
    return planes;
}

TEST_F(LvxBlockChecksTest, MakeBrushTellsVolumesFromOtherFaceSets) {
    std::vector<Plane> cube = CubePlanes(0, 64);
    std::vector<Plane> slab = CubePlanes(0, 64);
    slab.push_back(PlaneThrough(0, 0, 1, 0, 0, 32));  // cuts the top face away
    struct Case {
        const char* name;
        std::vector<Plane> planes;
        bool volume;
    };
    const Case cases[] = {
        {"cube", cube, true},
        {"wedge of five faces", WedgePlanes(), true},
        {"three faces", {cube[0], cube[2], cube[4]}, false},
        {"open box", Without(cube, 4), false},
        {"inside out", Reversed(cube), false},
        {"a face cut away by another", slab, false},
        {"no faces", {}, false},
    };
    gOptions.hiPrec = true;  // warn instead of marking
    for (const Case& c : cases) {
        ResetWarnings();
        capture_.sink().Clear();
        BlockPtr block = MakeBlock(5, c.planes);
        EXPECT_EQ(reader_.MakeBrush(*block), !c.volume) << c.name;
        EXPECT_EQ(capture_.text(), c.volume ? "" : "\nWARNING W075: Invalid brush 4 - not a volume !\n")
            << c.name;
        EXPECT_EQ(WarningCount, c.volume ? 0 : 1) << c.name;
    }
}

TEST_F(LvxBlockChecksTest, ABlockThatIsNoVolumeIsMarkedWhenMarkingIsOn) {
    BlockPtr block = MakeBlock(3, Without(CubePlanes(0, 64), 0));
    EXPECT_TRUE(reader_.MakeBrush(*block));
    EXPECT_EQ(capture_.text(), "");  // shown only with -verbose
    EXPECT_EQ(WarningCount, 0);      // and never counted

    gOptions.verbose = true;
    EXPECT_TRUE(reader_.MakeBrush(*block));
    EXPECT_EQ(capture_.text(), " WARNING W075a: block 2 - not a volume !\n Marked for rereading...\n");
    EXPECT_EQ(WarningCount, 0);
}

TEST_F(LvxBlockChecksTest, CheckPlanesFindsPointsOnAFaceAlreadyInTheBlock) {
    // Faces in list order: +x, -x, +y, -y, +z, -z; the top (+z) is the fifth.
    BlockPtr block = MakeBlock(3, CubePlanes(0, 64));
    gOptions.hiPrec = true;
    struct Case {
        double z;  // the three points lie at this height
        bool duplicate;
    };
    const Case cases[] = {{64, true},     {64.04, true}, {63.96, true},
                          {64.06, false}, {0.05, true},  {32, false}};
    for (const Case& c : cases) {
        ResetWarnings();
        capture_.sink().Clear();
        const double points[3][3] = {{10, 0, c.z}, {0, 0, c.z}, {0, 10, c.z}};
        EXPECT_EQ(reader_.CheckPlanes(*block, points, 7), c.duplicate) << c.z;
        std::string expected;
        if (c.duplicate)
            expected = std::string(" \nWARNING W071: block 2 - duplicate planes 7 and ") +
                       (c.z < 32 ? "6" : "5") + "!\n";
        EXPECT_EQ(capture_.text(), expected) << c.z;
        EXPECT_EQ(WarningCount, c.duplicate ? 1 : 0);
    }
    // Points on a face's plane but not all of them: no duplicate.
    const double mixed[3][3] = {{10, 0, 64}, {0, 0, 64}, {0, 10, 70}};
    EXPECT_FALSE(reader_.CheckPlanes(*block, mixed, 7));
}

TEST_F(LvxBlockChecksTest, ADuplicatePlaneMarksTheBlockWhenMarkingIsOn) {
    BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
    gOptions.verbose = true;
    const double points[3][3] = {{10, 0, 64}, {0, 0, 64}, {0, 10, 64}};
    EXPECT_TRUE(reader_.CheckPlanes(*block, points, 7));
    EXPECT_EQ(capture_.text(), " WARNING W071a: block 0 - Narrow planes!\n Marked for rereading...\n");
    EXPECT_EQ(WarningCount, 0);
}

TEST_F(LvxBlockChecksTest, CheckNarrowPlaneRejectsTexturePlanesEdgeOnToTheirFace) {
    // Faces in list order: +x, -x, +y, -y, +z, -z. Texinfos are in reading
    // order, so the last one belongs to the first face of the list.
    BlockPtr block = MakeBlock(3, CubePlanes(0, 64));
    Texinfo floor;  // s (1, 0, 0), t (0, -1, 0): faces along z
    floor.vecs[0][0] = 1;
    floor.vecs[1][1] = -1;
    Texinfo wall;  // s (0, 1, 0), t (0, 0, -1): faces along x
    wall.vecs[0][1] = 1;
    wall.vecs[1][2] = -1;
    Texinfo edgeOn;  // s (1, 0, 0), t (0, 0, 1): its normal is y; edge-on to x and z faces
    edgeOn.vecs[0][0] = 1;
    edgeOn.vecs[1][2] = 1;
    Texinfo none;  // no axes at all

    struct Case {
        const char* name;
        std::vector<Texinfo> texinfos;  // reading order: -z, +z, -y, +y, -x, +x
        bool accepted;
    };
    const Case cases[] = {
        // The y faces carry the axes that are edge-on to the others.
        {"fitting axes", {floor, floor, edgeOn, edgeOn, wall, wall}, true},
        {"edge-on to the +x face", {floor, floor, edgeOn, edgeOn, wall, edgeOn}, false},
        {"edge-on to the -z face", {edgeOn, floor, edgeOn, edgeOn, wall, wall}, false},
        {"no axes", {floor, floor, edgeOn, none, wall, wall}, false},
        // Fewer texinfos than faces: only the pairs there are count.
        {"short list", {wall}, true},
    };
    for (const Case& c : cases) {
        ResetWarnings();
        capture_.sink().Clear();
        EXPECT_EQ(reader_.CheckNarrowPlane(*block, c.texinfos), c.accepted) << c.name;
        EXPECT_EQ(capture_.text(), c.accepted ? "" : " \nWARNING W073: removed block 2 - plane too narrow!\n")
            << c.name;
        EXPECT_EQ(WarningCount, c.accepted ? 0 : 1) << c.name;
    }
}

}  // namespace
