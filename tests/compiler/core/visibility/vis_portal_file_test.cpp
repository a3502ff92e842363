// The visibility stage's reading of the portal file: both directions of every
// portal with their planes facing into the target, region lists, and a clean
// critical error for every file that does not hold what it claims.
#include "compiler/core/visibility/vis_portal_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "compiler/core/common/vec_helpers.h"
#include "tests/compiler/core/vis_test_support.h"

namespace {

using vis_test::DoorX;
using vis_test::PortalFileText;
using vis_test::VisTest;

// The data root comes from ZIV_TEST_DATA when it is set, otherwise from the relative path
// tests/data.
std::string TestData(const std::string& name) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/compiler/" + name;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// n corners of a regular polygon in the plane x = 10.
std::string PolygonLine(int n, int a, int b) {
    // The header fields are the corner count and then the two regions. Each corner follows as "(x
    // y z )".
    std::string line = std::to_string(n) + " " + std::to_string(a) + " " + std::to_string(b) + " ";
    for (int i = 0; i < n; ++i) {
        // The angle steps downward from 0, giving n distinct corners on a circle of radius 100.
        const double angle = -2.0 * 3.141592653589793 * i / n;
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "(10 %f %f ) ", 100 * std::cos(angle), 100 * std::sin(angle));
        line += buffer;
    }
    return line + "\n";
}

class VisPortalFileTest : public VisTest {};

TEST_F(VisPortalFileTest, TheGeometryStagesPortalFileGivesTwoOneWayPortalsPerPortal) {
    const std::string text = testing_support::ReadText(TestData("two_rooms.$$p"));
    ASSERT_EQ(Read(text), "");
    EXPECT_TRUE(Contains(capture_.text(), " \nGenerating 2 portals ...")) << capture_.text();
    // The file lists 3 regions, and 3 bits fit in one row word, so rowWords is 1.
    EXPECT_EQ(gVis.regionCount, 3);
    EXPECT_EQ(gVis.portalCount, 2);
    EXPECT_EQ(gVis.rowWords, 1u);
    // Each of the 2 portal lines becomes two one-way portals, one per target, that share a single
    // winding. That gives 4 portals and 2 windings.
    ASSERT_EQ(gVis.portals.size(), 4u);
    ASSERT_EQ(gVis.windings.size(), 2u);

    // "4 0 1 (144 96 0 ) ...": region 0 lies on the +x side of x = 144.
    const VisPortal& forward = gVis.portals[0];
    const VisPortal& backward = gVis.portals[1];
    EXPECT_EQ(forward.target, 1);
    EXPECT_EQ(backward.target, 0);
    EXPECT_EQ(forward.winding, backward.winding);
    EXPECT_EQ(forward.winding->flag, 1);
    EXPECT_EQ(forward.winding->numPoints, 4);
    EXPECT_EQ(forward.winding->points[0][0], 144.0);
    EXPECT_EQ(forward.winding->points[3][2], 96.0);
    // The forward portal targets region 1, which lies on the -x side of x = 144. Its plane is
    // therefore flipped to normal -x and distance -144, while the backward portal keeps the +x
    // plane.
    EXPECT_EQ(forward.plane.normal[0], -1.0f);
    EXPECT_EQ(forward.plane.dist, -144.0f);
    EXPECT_EQ(forward.plane.type, kPlaneNegX);
    EXPECT_EQ(backward.plane.normal[0], 1.0f);
    EXPECT_EQ(backward.plane.dist, 144.0f);
    EXPECT_EQ(backward.plane.type, kPlaneX);
    // Nothing has been flowed yet: each status is "not started" and mightSee stays empty until a
    // later stage fills it.
    for (const VisPortal& p : gVis.portals) {
        EXPECT_EQ(p.status, kPortalNotStarted);
        EXPECT_TRUE(p.mightSee.empty());
    }

    // Each region lists the one-way portals that leave it. Portal 0 targets region 1 and is listed
    // under region 0; portals 1 and 2 are listed under region 1.
    ASSERT_EQ(gVis.regionPortals.size(), 3u);
    EXPECT_EQ(gVis.regionPortals[0], (std::vector<int32_t>{0}));
    EXPECT_EQ(gVis.regionPortals[1], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(gVis.regionPortals[2], (std::vector<int32_t>{3}));
}

TEST_F(VisPortalFileTest, PlanesFaceIntoTheTargetRegion) {
    // Region 1 east of x = 100, region 0 west of it; region 2 north of y = 50.
    const std::string text =
        PortalFileText(3, {DoorX(100, 10, 90, 0, 1), vis_test::DoorY(50, 110, 190, 1, 2)});
    ASSERT_EQ(Read(text), "");
    // These are one point inside each region. A positive distance from a portal's plane means the
    // point lies on the side the plane faces.
    const double east[3] = {150, 20, 20}, west[3] = {50, 20, 20}, north[3] = {150, 80, 20};
    for (const VisPortal& p : gVis.portals) {
        const double* inside = p.target == 1 ? east : p.target == 0 ? west : north;
        EXPECT_GT(PlaneDistance(p.plane, inside), 0.0) << "target " << p.target;
    }
}

// The header word is not checked, any whitespace separates fields, and a closing parenthesis may
// follow a number with no space.
TEST_F(VisPortalFileTest, AnyHeaderWordAndLineEndsAreAccepted) {
    for (const char* text : {"WORDS\n2\n1\n4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n",
                             "PORT 2 1 4 0 1 (1 0 0) (1 1 0) (1 1 1) (1 0 1)",
                             "PORT\r\n2\r\n1\r\n4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 ) \r\n"}) {
        EXPECT_EQ(Read(text), "") << text;
        EXPECT_EQ(gVis.portals.size(), 2u) << text;
    }
}

TEST_F(VisPortalFileTest, MalformedFilesStopTheStageWithTheirErrors) {
    const std::string good = "4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n";
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // These are 257 portals, all between regions 0 and 1, one more than the 256 a region may hold.
    std::string tooMany = "PORT\n2\n257\n";
    for (int i = 0; i < 257; ++i) tooMany += good;
    // The cases cover these errors: E116 for bad or mismatched header counts, E118 for too few or
    // truncated portal lines, E119 for 2 or 65 corners, E11A for a region outside 0..count-1, and
    // E11B for any bad corner, including NaN, infinity and values beyond float range.
    const Case cases[] = {
        {"empty file", "", "E116"},
        {"no portal count", "PORT\n2\n", "E116"},
        {"words for counts", "PORT\nmany\nportals\n", "E116"},
        {"negative region count", "PORT\n-2\n1\n" + good, "E116"},
        {"negative portal count", "PORT\n2\n-1\n", "E116"},
        {"count beyond 32 bits", "PORT\n2\n99999999999\n", "E116"},
        {"more than 65536 portals", "PORT\n2\n65537\n", "E079: Map size - too many portals!"},
        {"fewer portal lines than counted", "PORT\n2\n2\n" + good, "E118"},
        {"a portal line without regions", "PORT\n2\n1\n4 0\n", "E118"},
        {"two corners", "PORT\n2\n1\n2 0 1 (1 0 0 ) (1 1 0 )\n", "E119"},
        {"65 corners", "PORT\n2\n1\n" + PolygonLine(65, 0, 1), "E119"},
        {"region beyond the count", "PORT\n2\n1\n4 0 2 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n", "E11A"},
        {"negative region", "PORT\n2\n1\n4 -1 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n", "E11A"},
        {"fewer corners than counted", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 )\n", "E11B"},
        {"a corner of two numbers", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 1 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"a corner without parenthesis", "PORT\n2\n1\n4 0 1 1 0 0 (1 1 0 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"a word for a coordinate", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 x 0 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"not a number", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 nan 0 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"infinite", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 inf 0 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"beyond a float", "PORT\n2\n1\n4 0 1 (1 0 0 ) (1 1e39 0 ) (1 1 1 ) (1 0 1 )\n", "E11B"},
        {"a region with 257 portals", tooMany, " \nE11c: Map size - region with too many portals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reads with a level of 2 regions. The expected text is the critical error's
        // message, or "" for success.
        EXPECT_EQ(Read(c.text, 2), c.error);
    }
}

// The limits themselves are accepted: 256 portals in one region and a 64-corner portal both read.
TEST_F(VisPortalFileTest, RegionsWithUpTo256PortalsAndPortalsWithUpTo64CornersAreRead) {
    std::string text = "PORT\n2\n256\n";
    for (int i = 0; i < 256; ++i) text += "4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n";
    EXPECT_EQ(Read(text), "");
    EXPECT_EQ(gVis.regionPortals[0].size(), 256u);

    EXPECT_EQ(Read("PORT\n2\n1\n" + PolygonLine(64, 0, 1)), "");
    ASSERT_EQ(gVis.windings.size(), 1u);
    EXPECT_EQ(gVis.windings[0]->numPoints, 64);
}

TEST_F(VisPortalFileTest, AFileForAnotherLevelIsRefused) {
    const std::string text = "PORT\n3\n1\n4 0 1 (1 0 0 ) (1 1 0 ) (1 1 1 ) (1 0 1 )\n";
    // The header's region count must equal the level's, so 3 is refused against 2 or 4.
    EXPECT_EQ(Read(text, 2), "E116");
    EXPECT_EQ(Read(text, 4), "E116");
    EXPECT_EQ(Read(text, 3), "");
}

TEST_F(VisPortalFileTest, AMissingFileCannotBeRead) {
    SetLevelRegions(2);
    const std::string path = Path("missing.$$p");
    try {
        ReadPortalFile(path, 2);
        ADD_FAILURE() << "no error";
    } catch (const CriticalErrorException& error) {
        // The message carries the full path of the file that was tried.
        EXPECT_EQ(error.Message(), " \nCan't read interim file " + path + "\n");
    }
}

// Every prefix of a real portal file, and files with digits changed, read
// cleanly or stop with a critical error; none reads past its data.
TEST_F(VisPortalFileTest, CutAndDamagedFilesEitherReadOrStopCleanly) {
    const std::string text = testing_support::ReadText(TestData("two_rooms.$$p"));
    // Cut anywhere before the last corner, the file lacks what it counts.
    const size_t lastCorner = text.rfind('(');
    ASSERT_NE(lastCorner, std::string::npos);
    for (size_t n = 0; n <= text.size(); ++n) {
        const std::string message = Read(text.substr(0, n), 3);
        if (n <= lastCorner) {
            EXPECT_FALSE(message.empty()) << "cut at " << n;
        }
    }
    // The fixed seed and linear congruential step make the 300 damaged files the same on every
    // run.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = text;
        seed = seed * 1103515245u + 12345u;
        // The upper bits of the seed pick the position and the replacement, because the low bits
        // of this kind of generator repeat quickly.
        const size_t at = (seed >> 8) % damaged.size();
        // The replacement characters are the kinds the parser meets in a real file, plus one
        // letter.
        const char replacements[] = "0123456789-.x( )\n";
        damaged[at] = replacements[(seed >> 20) % (sizeof replacements - 1)];
        const std::string message = Read(damaged, 3);
        // A damaged file that still reads goes on through the whole visibility stage, which may
        // also stop with a critical error.
        if (!message.empty()) continue;
        try {
            CalcVisibility();
        } catch (const CriticalErrorException&) {
        }
    }
}

}  // namespace
