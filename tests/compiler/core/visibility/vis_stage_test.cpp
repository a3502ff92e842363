// The visibility stage on levels compiled by the geometry stage: the rows it
// stores and what it leaves alone, the shortcuts of -noportals and -preview,
// the scaling of zoomed levels, and the errors that stop it.
#include "compiler/core/visibility/vis_stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/geometry/bsp/portal_file.h"
#include "compiler/core/lvc/level_image.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/stage1_test_support.h"
#include "tests/compiler/core/vis_test_support.h"

namespace {

using namespace stage1_test;
using Rows = std::vector<std::set<int>>;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Four rooms of 256 x 256 x 128 in a row along x, 16-unit walls between
// them, each inner wall with a full-height door 64 wide starting at the given
// y. Room k spans x from 272 k to 272 k + 256.
std::vector<LevelBox> RowOfRooms(const std::vector<double>& doors) {
    // The floor, the ceiling, and the outer walls: west at x -16..0, east at 1072..1088 (4 rooms
    // of 256 plus 3 walls of 16), and south and north along y.
    std::vector<LevelBox> boxes = {
        {{-16, -16, -16}, {1088, 272, 0}, "floor_1"},
        {{-16, -16, 128}, {1088, 272, 144}, "ceil"},
        {{-16, -16, 0}, {0, 272, 128}},
        {{1072, -16, 0}, {1088, 272, 128}},
        {{0, -16, 0}, {1072, 0, 128}},
        {{0, 256, 0}, {1072, 272, 128}},
    };
    // Inner wall k starts at x = 256 + 272k. The piece below the door is added only if the door
    // starts above y 0, and the piece above only if the door ends below 256. A door at 192
    // therefore leaves one piece from 0 to 192, and a door at 0 leaves one piece from 64 to 256.
    for (size_t k = 0; k < doors.size(); ++k) {
        const double x0 = 256 + 272 * static_cast<double>(k), x1 = x0 + 16;
        if (doors[k] > 0) boxes.push_back({{x0, 0, 0}, {x1, doors[k], 128}});
        if (doors[k] + 64 < 256) boxes.push_back({{x0, doors[k] + 64, 0}, {x1, 256, 128}});
    }
    return boxes;
}

std::vector<std::string> RowOfRoomsObjects() {
    // The start point is in room 0, and each room gets a light at its centre, x = 128 + 272k.
    std::vector<std::string> objects = {StartRecord({64, 128, 32})};
    for (int k = 0; k < 4; ++k) objects.push_back(LightRecord({128.0 + 272 * k, 128, 100}));
    return objects;
}

class VisStageTest : public Stage1Test {
protected:
    std::string PortalPath() const { return Path("level.$$p"); }

    // The visibility stage with the options of the compile before it (or
    // fresh ones); the critical error's message, or "".
    std::string RunVis(const std::function<void(CompilerOptions&)>& options = {}, bool freshOptions = false) {
        // Fresh options drop whatever the preceding compile set in the global gOptions, and
        // restore only the input and output paths. The callback is applied after that reset, so it
        // always has the last word.
        if (freshOptions) {
            ResetOptions();
            gOptions.inputPath = SourcePath();
            gOptions.outputPath = LevelPath();
        }
        if (options) options(gOptions);
        try {
            CompileVisibilityStage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // Both stages with the options.
    std::string CompileBoth(const std::function<void(CompilerOptions&)>& options = {}) {
        const std::string message = Compile(options);
        // The prefix shows which stage failed when a compile in a test goes wrong.
        if (!message.empty()) return "geometry: " + message;
        return RunVis();
    }

    std::unique_ptr<LevelImage> ReadCompiled() { return lvc_check::ReadLevel(LevelPath()); }
    Rows CompiledRows() { return vis_test::CheckedRows(*ReadCompiled()); }

    // The rooms of the row of rooms that each region lies in (-1 for the
    // doorways and regions that reach across a wall).
    std::vector<int> RegionRooms() {
        std::unique_ptr<LevelImage> level = ReadCompiled();
        std::vector<int> rooms;
        // Record 0 is skipped, so the rooms list has one entry per region record after it. The
        // test below checks that this count matches the number of rows.
        for (size_t r = 1; r < level->bsp.regions.size(); ++r) {
            const RegionRecord& region = level->bsp.regions[r];
            int room = -1;
            for (int k = 0; k < 4; ++k)
                if (region.mins[0] >= 272 * k && region.maxs[0] <= 272 * k + 256) room = k;
            rooms.push_back(room);
        }
        return rooms;
    }
};

TEST_F(VisStageTest, TwoRoomsGetConsistentRowsAndNothingElseChanges) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    // The level bytes and the portal text are taken before stage 2 runs, so the comparisons below
    // see only what stage 2 changed.
    const std::vector<uint8_t> before = LevelBytes();
    const std::string portals = testing_support::ReadText(PortalPath());
    ASSERT_EQ(RunVis(), "");

    const std::string log = capture_.text();
    EXPECT_TRUE(Contains(log, " \nGenerating ")) << log;
    EXPECT_TRUE(Contains(log, " ok \nCalculating visibility ... ok")) << log;

    const std::vector<uint8_t> after = LevelBytes();
    // Every lump except the visibility and region lumps must come out byte for byte as stage 1
    // wrote it.
    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        if (lump == kLumpVisibility || lump == kLumpRegions) continue;
        EXPECT_EQ(LumpBytes(after, lump), LumpBytes(before, lump)) << "lump " << lump;
    }
    std::unique_ptr<LevelImage> level = ReadCompiled();
    ASSERT_GT(level->bsp.visibilityLength, 0);
    const Rows rows = vis_test::CheckedRows(*level);
    ASSERT_EQ(static_cast<int>(rows.size()), level->geometry.level.numRegions);

    // Neighbours through a portal see each other.
    const std::vector<std::pair<int, int>> neighbours = vis_test::PortalNeighbours(portals);
    ASSERT_FALSE(neighbours.empty());
    // Each pair that shares a portal is checked in both directions.
    for (const auto& [a, b] : neighbours) {
        EXPECT_TRUE(rows[static_cast<size_t>(a)].count(b)) << a << " - " << b;
        EXPECT_TRUE(rows[static_cast<size_t>(b)].count(a)) << b << " - " << a;
    }
    // Two rooms and a doorway: everything sees everything.
    for (const std::set<int>& row : rows) EXPECT_EQ(row.size(), rows.size());
    // The row offsets are the only change of the region records.
    std::vector<RegionRecord> regions = level->bsp.regions;
    // Setting visOffset back to -1 after record 0 must re-encode to stage 1's region lump. This
    // shows that stage 1 writes -1 there and that stage 2 alters no other field.
    for (size_t r = 1; r < regions.size(); ++r) regions[r].visOffset = -1;
    std::vector<uint8_t> stage1Regions = LumpBytes(before, kLumpRegions);
    EXPECT_EQ(EncodeRecords(regions), stage1Regions);
}

TEST_F(VisStageTest, RoomsBehindAStaggeredDoorAreNotSeen) {
    struct Case {
        const char* name;
        std::vector<double> doors;
        bool endsSeeEachOther;
    };
    // With every door at y 0..64, the doors line up along x. The staggered case moves the second
    // inner wall's door to y 192..256.
    for (const Case& c :
         {Case{"doors in line", {0, 0, 0}, true}, Case{"middle door staggered", {0, 192, 0}, false}}) {
        SCOPED_TRACE(c.name);
        WriteSource(LevelSource(RowOfRooms(c.doors), RowOfRoomsObjects(), Path("level.$$w")));
        WriteWad(TwoRoomsWad().Bytes());
        ASSERT_EQ(CompileBoth(), "");
        const Rows rows = CompiledRows();
        const std::vector<int> rooms = RegionRooms();
        ASSERT_EQ(rows.size(), rooms.size());
        // pairs counts ordered (room 0, room 3) region pairs, and seen counts sightings in either
        // direction. firstSeesSecond checks room 0 seeing room 1, which both layouts must allow.
        int pairs = 0, seen = 0, firstSeesSecond = 0;
        for (size_t a = 0; a < rooms.size(); ++a) {
            for (size_t b = 0; b < rooms.size(); ++b) {
                if (rooms[a] == 0 && rooms[b] == 3) {
                    ++pairs;
                    if (rows[a].count(static_cast<int>(b))) ++seen;
                    if (rows[b].count(static_cast<int>(a))) ++seen;
                }
                if (rooms[a] == 0 && rooms[b] == 1 && rows[a].count(static_cast<int>(b))) ++firstSeesSecond;
            }
        }
        // Without regions classified into both end rooms, seen == 0 would pass without checking
        // anything.
        ASSERT_GT(pairs, 0) << "regions in the first and the last room";
        EXPECT_GT(firstSeesSecond, 0);
        if (c.endsSeeEachOther)
            EXPECT_GT(seen, 0);
        else
            EXPECT_EQ(seen, 0);
    }
}

TEST_F(VisStageTest, NoPortalsGivesTheFloodsRowsWhichHoldTheExactOnes) {
    WriteSource(LevelSource(RowOfRooms({0, 192, 0}), RowOfRoomsObjects(), Path("level.$$w")));
    WriteWad(TwoRoomsWad().Bytes());
    ASSERT_EQ(CompileBoth(), "");
    const Rows exact = CompiledRows();

    capture_.sink().Clear();
    // Stage 2 runs again on the same compiled level, with the options left from the full run plus
    // noPortals and level 4. The checks that follow show that the stage itself sets fast and
    // lowers level to 2.
    ASSERT_EQ(RunVis([](CompilerOptions& o) {
                  o.noPortals = true;
                  o.level = 4;
              }),
              "");
    EXPECT_TRUE(gOptions.fast) << "for the rest of the run";
    EXPECT_EQ(gOptions.level, 2);
    // The capture was cleared just before, so this shows the shortcut skips the calculation step.
    EXPECT_FALSE(Contains(capture_.text(), "Calculating visibility")) << "the first run only";
    const Rows fast = CompiledRows();
    ASSERT_EQ(fast.size(), exact.size());
    // Every pair the exact run found must also be in the flood's rows, though the flood may add
    // more.
    for (size_t r = 0; r < exact.size(); ++r)
        for (int k : exact[r]) EXPECT_TRUE(fast[r].count(k)) << r << " sees " << k;

    // -preview alone is the same shortcut.
    capture_.sink().Clear();
    // With fresh options, -preview without -noportals must give exactly the same rows.
    ASSERT_EQ(RunVis([](CompilerOptions& o) { o.preview = true; }, true), "");
    EXPECT_TRUE(gOptions.fast);
    EXPECT_EQ(CompiledRows(), fast);
}

TEST_F(VisStageTest, NoPortalsWithPreviewOnlyScalesTheLevel) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();
    ASSERT_EQ(RunVis([](CompilerOptions& o) {
                  o.noPortals = true;
                  o.preview = true;
              }),
              "");
    // At zoom 1 this shortcut leaves the file byte for byte unchanged.
    EXPECT_EQ(LevelBytes(), before) << "zoom 1: the level is not touched";

    ASSERT_EQ(Compile([](CompilerOptions& o) { o.zoomLevel = 2.0f; }), "");
    // The zoomed level is read before stage 2, so it can be compared with what stage 2 scales
    // back.
    std::unique_ptr<LevelImage> zoomed = ReadCompiled();
    ASSERT_EQ(RunVis([](CompilerOptions& o) {
                  o.noPortals = true;
                  o.preview = true;
              }),
              "");
    std::unique_ptr<LevelImage> level = ReadCompiled();
    // No rows are written: the visibility length stays 0 and every offset after record 0 stays -1.
    EXPECT_EQ(level->bsp.visibilityLength, 0);
    for (size_t r = 1; r < level->bsp.regions.size(); ++r) EXPECT_EQ(level->bsp.regions[r].visOffset, -1);
    ASSERT_EQ(level->geometry.vertices.size(), zoomed->geometry.vertices.size());
    for (size_t v = 0; v < level->geometry.vertices.size(); ++v)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(level->geometry.vertices[v].point[a], zoomed->geometry.vertices[v].point[a] * 0.5f);
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(level->geometry.level.maxs[a], zoomed->geometry.level.maxs[a] * 0.5f);
}

TEST_F(VisStageTest, AZoomedCompileEndsAtTheLevelsTrueSize) {
    WriteTwoRooms();
    ASSERT_EQ(CompileBoth(), "");
    std::unique_ptr<LevelImage> plain = ReadCompiled();
    ASSERT_EQ(CompileBoth([](CompilerOptions& o) { o.zoomLevel = 2.0f; }), "");
    std::unique_ptr<LevelImage> level = ReadCompiled();
    // CheckedRows is called here for its own consistency checks. Its result is unused.
    vis_test::CheckedRows(*level);

    for (int a = 0; a < 3; ++a) {
        // Compiled at zoom 2 and scaled back, the level's bounds stay within 1 unit of the plain
        // compile, and each vertex within 2 units of the plain bounds.
        EXPECT_NEAR(level->geometry.level.mins[a], plain->geometry.level.mins[a], 1.0f) << a;
        EXPECT_NEAR(level->geometry.level.maxs[a], plain->geometry.level.maxs[a], 1.0f) << a;
    }
    for (const VertexRecord& vertex : level->geometry.vertices) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(vertex.point[a], plain->geometry.level.mins[a] - 2.0f);
            EXPECT_LE(vertex.point[a], plain->geometry.level.maxs[a] + 2.0f);
        }
    }
    // The hull boxes, enlarged with the level, come back at their size.
    for (int hull = 1; hull <= 2; ++hull)
        for (int a = 0; a < 3; ++a) {
            // The hull boxes must match the plain compile exactly, not just closely.
            EXPECT_EQ(level->geometry.level.hullMins[hull][a], plain->geometry.level.hullMins[hull][a]);
            EXPECT_EQ(level->geometry.level.hullMaxs[hull][a], plain->geometry.level.hullMaxs[hull][a]);
        }
    for (size_t r = 1; r < level->bsp.regions.size(); ++r)
        for (int a = 0; a < 3; ++a) {
            // A loose box: region bounds left at the doubled size would be expected to fall
            // outside it.
            EXPECT_GE(level->bsp.regions[r].mins[a], -100);
            EXPECT_LE(level->bsp.regions[r].maxs[a], 700);
        }
}

TEST_F(VisStageTest, TheShortenedModesLeaveTheLevelAlone) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();
    for (auto set : std::vector<std::function<void(CompilerOptions&)>>{
             [](CompilerOptions& o) { o.entsOnly = true; }, [](CompilerOptions& o) { o.texsOnly = true; },
             [](CompilerOptions& o) { o.lightsOnly = true; }}) {
        // The portal file is removed first, so a clean return shows that these modes never read
        // it.
        std::filesystem::remove(PortalPath());
        EXPECT_EQ(RunVis(set, true), "");
        EXPECT_EQ(LevelBytes(), before);
    }
    EXPECT_TRUE(capture_.text().find("Generating") == std::string::npos);
}

TEST_F(VisStageTest, ABadPortalFileStopsTheStageAndKeepsTheLevel) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();
    const std::string portals = testing_support::ReadText(PortalPath());
    // This finds the start of the last line beginning with "4 ". Cutting at lastLine + 1 ends the
    // text just before that line, and lastLine + 20 ends it partway through.
    const size_t lastLine = portals.rfind("\n4 ");
    ASSERT_NE(lastLine, std::string::npos);

    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"cut inside the last portal", portals.substr(0, lastLine + 20), "E11B"},
        {"cut before the last portal", portals.substr(0, lastLine + 1), "E118"},
        {"no header", "", "E116"},
        {"another level's", "PORT\n99\n0\n", "E116"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WriteText(PortalPath(), c.text);
        // Each broken file gives its own error code, and the level file stays unchanged.
        EXPECT_EQ(RunVis({}, true), c.error);
        EXPECT_EQ(LevelBytes(), before);
    }

    std::filesystem::remove(PortalPath());
    // A missing portal file is reported by its path.
    EXPECT_EQ(RunVis({}, true), " \nCan't read interim file " + PortalPath() + "\n");
    EXPECT_EQ(LevelBytes(), before);
}

TEST_F(VisStageTest, WithoutACompiledLevelTheStageStopsAndCreatesNone) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    std::filesystem::remove(LevelPath());
    // A missing level stops the stage, and no level file is created.
    EXPECT_EQ(RunVis({}, true), "\nCouldn\u00b4t read LVC file " + LevelPath() + "\n");
    EXPECT_FALSE(std::filesystem::exists(LevelPath()));

    testing_support::WriteBytes(LevelPath(), {});
    // An empty level file gives the same error and is left at zero bytes.
    EXPECT_EQ(RunVis({}, true), "\nCouldn\u00b4t read LVC file " + LevelPath() + "\n");
    EXPECT_EQ(std::filesystem::file_size(LevelPath()), 0u);

    // Without an output path there is no level either.
    EXPECT_EQ(RunVis([](CompilerOptions& o) { o.outputPath.clear(); }, true),
              "\nCouldn\u00b4t read LVC file \n");
}

}  // namespace
