// Visibility on hand-made portal files: the flood's possible sets, the flow
// through chains of portals cut by separating planes, the -level and -fast
// switches, and the region rows stored in the visibility lump.
#include "compiler/core/visibility/vis_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/visibility/vis_flood.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/vis_test_support.h"

namespace {

using vis_test::DoorX;
using vis_test::DoorY;
using vis_test::Opening;
using vis_test::VisTest;
using Rows = std::vector<std::set<int>>;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::set<int> MightSee(const VisPortal& p) {
    std::set<int> seen;
    for (int k = 0; k < gVis.regionCount; ++k)
        if (TestVisBit(p.mightSee.data(), k)) seen.insert(k);
    return seen;
}

// Rooms 100 units high. Two rooms side by side along x, joined by a door.
std::vector<Opening> TwoRooms() {
    return {DoorX(100, 30, 70, 0, 1)};
}
// An L: room 0 west of room 1, room 2 north of room 1.
std::vector<Opening> LRooms() {
    return {DoorX(100, 10, 90, 0, 1), DoorY(100, 110, 190, 1, 2)};
}
// A U: rooms 0 and 2 both west of the corridor 1, one above the other.
std::vector<Opening> URooms() {
    return {DoorX(100, 10, 90, 0, 1), DoorX(100, 110, 190, 2, 1)};
}
// Four rooms in a row along x, 300 deep in y; the doors at y 0..20, the
// middle one at `middle`..`middle` + 20.
std::vector<Opening> RowOfRooms(double middle) {
    return {DoorX(100, 0, 20, 0, 1), DoorX(200, middle, middle + 20, 1, 2), DoorX(300, 0, 20, 2, 3)};
}

class VisFlowTest : public VisTest {};

TEST_F(VisFlowTest, TwoRoomsThroughADoorwaySeeEachOther) {
    ASSERT_EQ(Compute(2, TwoRooms()), "");
    EXPECT_EQ(Seen(), (Rows{{0, 1}, {0, 1}}));
    // Each row is one byte, 0x03, stored one after the other.
    EXPECT_EQ(gLevel.bsp.visibilityLength, 2);
    EXPECT_EQ(gLevel.bsp.visibility[0], 0x03);
    EXPECT_EQ(gLevel.bsp.visibility[1], 0x03);
    EXPECT_EQ(gLevel.bsp.regions[1].visOffset, 0);
    EXPECT_EQ(gLevel.bsp.regions[2].visOffset, 1);
    EXPECT_EQ(gLevel.bsp.regions[0].visOffset, -1);

    const std::string log = capture_.text();
    EXPECT_NE(log.find(" \nGenerating 1 portals ... ok \nCalculating visibility ... ok"), std::string::npos)
        << log;
    for (const VisPortal& p : gVis.portals) {
        EXPECT_EQ(p.status, kPortalDone);
        EXPECT_EQ(p.mightSeeCount, 1);
    }
    EXPECT_EQ(ProgressCount.load(), 2);
    EXPECT_EQ(ProgressTotal.load(), 2);
}

TEST_F(VisFlowTest, RoomsSeeEachOtherAsTheGeometryAllows) {
    struct Case {
        const char* name;
        int regions;
        std::vector<Opening> openings;
        int32_t level;
        Rows rows;
    };
    const Rows all4 = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    const Rows ends4 = {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 2, 3}};
    const Case cases[] = {
        {"L: the ends see each other round the corner", 3, LRooms(), 2, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}},
        {"U: the ends' doors lie in one wall", 3, URooms(), 2, {{0, 1}, {0, 1, 2}, {1, 2}}},
        {"row, doors in line", 4, RowOfRooms(0), 2, all4},
        {"row, middle door staggered, no separators", 4, RowOfRooms(280), 0, all4},
        {"row, middle door staggered, level 1", 4, RowOfRooms(280), 1, ends4},
        {"row, middle door staggered, level 2", 4, RowOfRooms(280), 2, ends4},
        {"row, middle door staggered, level 4", 4, RowOfRooms(280), 4, ends4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gOptions.level = c.level;
        ASSERT_EQ(Compute(c.regions, c.openings), "");
        EXPECT_EQ(Seen(), c.rows);
    }
}

TEST_F(VisFlowTest, TheFloodKeepsPortalsThatLieBeyondAndFacesAway) {
    ASSERT_EQ(Compute(4, RowOfRooms(280)), "");
    // Every portal line gives the direction from its first region (the
    // eastern room) first. From room 0 through its door everything beyond
    // might be seen.
    const VisPortal& first = gVis.portals[1];
    ASSERT_EQ(first.target, 1);
    EXPECT_EQ(MightSee(first), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(first.mightSeeCount, 3);
    // Back from room 3 toward room 0 as well.
    const VisPortal& last = gVis.portals[4];
    ASSERT_EQ(last.target, 2);
    EXPECT_EQ(MightSee(last), (std::set<int>{0, 1, 2}));
    // The exact rows are within the flood's.
    for (const VisPortal& p : gVis.portals)
        for (size_t j = 0; j < gVis.rowWords; ++j) EXPECT_EQ(p.visible[j] & ~p.mightSee[j], 0u);

    // In the U the other door lies in the plane of the first: not beyond it.
    ASSERT_EQ(Compute(3, URooms()), "");
    ASSERT_EQ(gVis.portals[1].target, 1);
    EXPECT_EQ(MightSee(gVis.portals[1]), (std::set<int>{1}));
}

TEST_F(VisFlowTest, FastRowsAreTheFloodsAnswer) {
    gOptions.fast = true;
    ASSERT_EQ(Compute(4, RowOfRooms(280)), "");
    const Rows all4 = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    EXPECT_EQ(Seen(), all4);
    EXPECT_EQ(capture_.text().find("Calculating visibility"), std::string::npos);
    for (const VisPortal& p : gVis.portals) {
        EXPECT_EQ(p.status, kPortalDone);
        EXPECT_EQ(p.visible, p.mightSee);
    }
}

TEST_F(VisFlowTest, PortalsAreFlowedFromTheSmallestPossibleSetUp) {
    ASSERT_EQ(Read(vis_test::PortalFileText(4, RowOfRooms(280))), "");
    BasePortalVis();
    std::vector<int32_t> counts;
    for (const VisPortal& p : gVis.portals) counts.push_back(p.mightSeeCount);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 3, 2, 2, 3, 1}));

    std::vector<size_t> order;
    while (VisPortal* p = NextPortal()) {
        EXPECT_EQ(p->status, kPortalWorking);
        order.push_back(static_cast<size_t>(p - gVis.portals.data()));
        PortalFlow(*p);
        EXPECT_EQ(p->status, kPortalDone);
    }
    // Smallest count first; the first of equal counts wins.
    EXPECT_EQ(order, (std::vector<size_t>{0, 5, 2, 3, 1, 4}));

    try {
        PortalFlow(gVis.portals[0]);
        ADD_FAILURE() << "a done portal was flowed again";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), "E122");
    }
}

TEST_F(VisFlowTest, WithoutWorkersNoPortalIsFlowedAndTheRowsCannotBeMade) {
    gOptions.threads = 0;
    EXPECT_EQ(Compute(2, TwoRooms()), "E113");

    gOptions.fast = true;
    EXPECT_EQ(Compute(2, TwoRooms()), "");
    EXPECT_EQ(Seen(), (Rows{{0, 1}, {0, 1}}));
}

TEST_F(VisFlowTest, ARegionThatItsPortalsSeeIsAMisplacedPortal) {
    // Region 0 lies on both sides of region 1.
    const std::vector<Opening> openings = {DoorX(100, 0, 100, 0, 1), DoorX(300, 0, 100, 1, 0)};
    ASSERT_EQ(Compute(2, openings), "");
    EXPECT_EQ(Count(capture_.text(), " \nWARNING W110: Misplaced portal!"), 1u) << capture_.text();
    EXPECT_EQ(WarningCount.load(), 1);
    EXPECT_EQ(Seen(), (Rows{{0, 1}, {0, 1}}));
}

TEST_F(VisFlowTest, AChainThatComesBackToARegionEndsThere) {
    // Region 1 lies on both sides of region 2, and region 3 beyond it.
    const std::vector<Opening> openings = {DoorX(100, 0, 100, 0, 1), DoorX(200, 0, 100, 1, 2),
                                           DoorX(300, 0, 100, 2, 1), DoorX(400, 0, 100, 1, 3)};
    ASSERT_EQ(Compute(4, openings), "");
    EXPECT_EQ(Count(capture_.text(), " \nWARNING W030: Region recursion!\n"), 1u) << capture_.text();
    for (const std::set<int>& row : Seen()) EXPECT_TRUE(row.count(1));
}

TEST_F(VisFlowTest, RowsThatDoNotFitTheLumpStopTheStage) {
    // 16 regions without portals: each row is 01 00 01 or the like, 3 bytes.
    ASSERT_EQ(Read("PORT\n16\n0\n"), "");
    const size_t space = gLevel.bsp.visibility.size();
    gLevel.bsp.visibilityLength = static_cast<int32_t>(space - 3);
    RegionVis(0);
    EXPECT_EQ(gLevel.bsp.regions[1].visOffset, static_cast<int32_t>(space - 3));
    EXPECT_EQ(gLevel.bsp.visibilityLength, static_cast<int32_t>(space));
    EXPECT_EQ(gLevel.bsp.visibility[space - 3], 0x01);
    EXPECT_EQ(gLevel.bsp.visibility[space - 1], 0x01);

    gLevel.bsp.visibilityLength = static_cast<int32_t>(space - 2);
    try {
        RegionVis(1);
        ADD_FAILURE() << "the row was stored past the lump's space";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), " \nE111: Map size - Visibility list overrun");
    }
    EXPECT_EQ(gLevel.bsp.regions[2].visOffset, -1);
}

class ClipToSeparatorsTest : public VisTest {};

std::unique_ptr<Winding> Square(double x, double lo, double hi) {
    auto w = std::make_unique<Winding>(4);
    const double yz[4][2] = {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}};
    for (int i = 0; i < 4; ++i) {
        w->points[i][0] = x;
        w->points[i][1] = yz[i][0];
        w->points[i][2] = yz[i][1];
    }
    return w;
}

TEST_F(ClipToSeparatorsTest, TheTargetIsCutToWhatLinesThroughSourceAndPassReach) {
    // Source and pass: squares 0..10 at x = 0 and x = 10. Lines through both
    // reach x = 20 between -10 and 20 on y and z.
    const auto source = Square(0, 0, 10), pass = Square(10, 0, 10);
    for (bool flipClip : {false, true}) {
        SCOPED_TRACE(flipClip);
        std::unique_ptr<Winding> target =
            flipClip ? ClipToSeparators(*pass, *source, Square(20, -100, 100), true)
                     : ClipToSeparators(*source, *pass, Square(20, -100, 100), false);
        ASSERT_TRUE(target);
        float mins[3], maxs[3];
        target->Bounds(mins, maxs);
        EXPECT_NEAR(mins[1], -10.0f, 1e-3f);
        EXPECT_NEAR(maxs[1], 20.0f, 1e-3f);
        EXPECT_NEAR(mins[2], -10.0f, 1e-3f);
        EXPECT_NEAR(maxs[2], 20.0f, 1e-3f);
        EXPECT_EQ(mins[0], 20.0f);
    }
    // A target beside the cone is cut away entirely; one inside is kept whole.
    EXPECT_FALSE(ClipToSeparators(*source, *pass, Square(20, 30, 40), false));
    std::unique_ptr<Winding> inside = Square(20, 0, 10);
    const Winding* kept = inside.get();
    EXPECT_EQ(ClipToSeparators(*source, *pass, std::move(inside), false).get(), kept);
}

}  // namespace
