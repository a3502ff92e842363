// The geometry stage end to end on small levels made of boxes: the compiled
// level it writes, the shortened modes on an existing compiled level, the
// automatic zoom search, the detail passes, the hull options and the errors
// that stop it.
#include "compiler/core/geometry/stage1_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_records.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/stage1_test_support.h"

namespace {

using namespace stage1_test;
using block_test::Point;

// True when part occurs anywhere in text; used on the captured log.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The two rooms in the three-point form (format 50), with a crate on the
// floor of the first room whose top face is given by three points 0.02
// apart: at zoom 1 they span too little to make a plane (W072, then W075 for
// the block left open), at zoom 2 they do.
std::string TwoRoomsWithTinyTopCrate50(const std::string& wad) {
    std::string blocks;
    for (const LevelBox& box : TwoRooms()) {
        // Every face of a room box gets the box's texture with the same fixed tail, so only the
        // crate's top differs in how zoom treats it.
        const std::string face = box.texture + " 0 0 0 1 1 : 0000 0 50 ndef";
        blocks +=
            block_test::Block50(block_test::BoxFaces50(box.lo, box.hi, std::vector<std::string>(6, face)));
    }
    std::vector<std::string> crate = block_test::BoxFaces50({32, 32, 0}, {48, 48, 16});
    // Index 1 of the crate's faces is replaced by the top face at z = 16, given by three points
    // 0.02 apart.
    crate[1] = block_test::Face50({32.02, 32, 16}, {32, 32, 16}, {32, 32.02, 16});
    blocks += block_test::Block50(crate);
    // The source is a header comment line, then a first record holding the WAD path, the output
    // name and every block, then a second three-number record, then the room objects.
    std::string text =
        "// Ziv (5.33.01)\n\n\n{\n\t0\n\t" + wad + "\n\tlevel.raw\n" + blocks + "}\n{\n\t5\n\t325\n\t60\n}\n";
    for (const std::string& object : TwoRoomObjects()) text += object;
    return text;
}

class Stage1DriverTest : public Stage1Test {
protected:
    // Parses the compiled level that the last compile wrote at LevelPath.
    std::unique_ptr<LevelImage> ReadCompiled() { return lvc_check::ReadLevel(LevelPath()); }
};

TEST_F(Stage1DriverTest, TwoRoomsCompileIntoAConsistentLevel) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    // A compile that returns no message must also write a level that passes the cross-lump
    // consistency checks.
    lvc_check::ExpectCompiledLevelConsistent(LevelPath());

    const std::string log = capture_.text();
    // A default compile builds both the fat and the narrow hull, unlike -nh below.
    EXPECT_TRUE(Contains(log, " \nBuilding fat hull ..."));
    EXPECT_TRUE(Contains(log, " \nBuilding narrow hull ..."));
    EXPECT_TRUE(Contains(log, " \nBuilding BSP tree ..."));
    EXPECT_TRUE(Contains(log, " \nTesselating surfaces ..."));
    EXPECT_FALSE(Contains(log, "WARNING"));
    EXPECT_TRUE(std::filesystem::exists(Path("level.$$p"))) << "the portal file for the visibility stage";

    std::unique_ptr<LevelImage> level = ReadCompiled();
    const LevelRecord& record = level->geometry.level;
    // The bounds are the blocks' box; the hull boxes those of -narrow and
    // -fat (defaults 32 32 0 and 64 48 8).
    EXPECT_EQ(record.mins[0], -15.0f);
    EXPECT_EQ(record.mins[2], -15.0f);
    EXPECT_EQ(record.maxs[0], 543.0f);
    EXPECT_EQ(record.maxs[1], 271.0f);
    EXPECT_EQ(record.maxs[2], 143.0f);
    const int32_t narrowMins[3] = {-16, -16, -16}, narrowMaxs[3] = {16, 16, 16};
    const int32_t fatMins[3] = {-32, -32, -32}, fatMaxs[3] = {32, 32, 16};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(record.hullMins[0][axis], 0);
        EXPECT_EQ(record.hullMins[1][axis], narrowMins[axis]);
        EXPECT_EQ(record.hullMaxs[1][axis], narrowMaxs[axis]);
        EXPECT_EQ(record.hullMins[2][axis], fatMins[axis]);
        EXPECT_EQ(record.hullMaxs[2][axis], fatMaxs[axis]);
    }
    // The narrow hull's clip nodes come first, then the fat hull's.
    EXPECT_EQ(record.headNode[1], 0);
    EXPECT_GT(record.headNode[2], 0);

    // The texture lump: the level's names in the order the source uses them,
    // then the WAD's other entries, each with its entry's bytes.
    const std::vector<uint8_t>& lump = level->textures.textureLump;
    ASSERT_EQ(level->textures.TextureLumpCount(), 4);
    const WadBuilder wad = TwoRoomsWad();
    const std::vector<std::string> order = {"FLOOR_1", "CEIL", "STONE", "UNUSED"};
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(order[k]);
        // The lump starts with its entry count, followed by one 4-byte offset per entry, measured
        // from the lump's start; this reads entry k's offset.
        const int32_t offset = LoadI32(lump.data() + 4 + 4 * k);
        for (const WadBuilder::Entry& entry : wad.entries())
            if (entry.name == order[k]) {
                ASSERT_LE(offset + entry.data.size(), lump.size());
                EXPECT_TRUE(std::equal(entry.data.begin(), entry.data.end(), lump.begin() + offset));
            }
    }
    // 4 bytes of count plus four 4-byte offsets make a 20-byte header, followed by the entries' 37
    // + 64 + 21 + 8 bytes, 150 in all, so the entries are packed with no gaps.
    EXPECT_EQ(lump.size(), 4 + 4 * 4 + 37 + 64 + 21 + 8u);
}

TEST_F(Stage1DriverTest, InterimFilesOfAnEarlierCompileAreDeleted) {
    WriteTwoRooms();
    // These $$v and $$e files are left from an earlier run; a compile removes them while writing a
    // new $$p.
    for (const char* name : {"level.$$v", "level.$$e"}) testing_support::WriteText(Path(name), "old");
    ASSERT_EQ(Compile(), "");
    EXPECT_FALSE(std::filesystem::exists(Path("level.$$v")));
    EXPECT_FALSE(std::filesystem::exists(Path("level.$$e")));
    EXPECT_TRUE(std::filesystem::exists(Path("level.$$p")));
}

TEST_F(Stage1DriverTest, EntsOnlyChangesOnlyTheObjectLump) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();

    // The objects move and one more is added; the geometry stays.
    std::vector<std::string> objects = {LightRecord({100, 200, 90}), StartRecord({70, 60, 32}),
                                        LightRecord({400, 128, 100}, 150),
                                        StartRecord({300, 50, 32}, "pos_001")};
    WriteSource(LevelSource(TwoRooms(), objects, Path("level.$$w")));
    // entsOnly reads the existing compiled level and rewrites only its object lump.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.entsOnly = true; }), "");
    EXPECT_TRUE(Contains(capture_.text(), "\nUpdating 5 objects...\n"));
    const std::vector<uint8_t> after = LevelBytes();

    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        SCOPED_TRACE(lump);
        // The first word of each lump's 8-byte directory entry, read at 4 + 8 x lump, stays the
        // same, and so do the bytes of every lump except the objects.
        EXPECT_EQ(LoadU32(after.data() + 4 + 8 * lump), LoadU32(before.data() + 4 + 8 * lump));
        if (lump == kLumpObjects) {
            EXPECT_NE(LumpBytes(after, lump), LumpBytes(before, lump));
        } else {
            EXPECT_EQ(LumpBytes(after, lump), LumpBytes(before, lump));
        }
    }
    // The new object lump is the one a full compile of the new source writes.
    const std::vector<uint8_t> objectsAfter = LumpBytes(after, kLumpObjects);
    // A full compile of the same source must write the same object lump as the entsOnly update.
    ASSERT_EQ(Compile(), "");
    EXPECT_EQ(LumpBytes(LevelBytes(), kLumpObjects), objectsAfter);
}

TEST_F(Stage1DriverTest, ShortenedModesStopWithoutACompiledLevel) {
    struct Case {
        const char* name;
        // A plain function pointer, to which the captureless lambdas below convert.
        void (*set)(CompilerOptions&);
        bool emptyFile;
    };
    const Case cases[] = {
        {"entsonly, no file", [](CompilerOptions& o) { o.entsOnly = true; }, false},
        {"texsonly, no file", [](CompilerOptions& o) { o.texsOnly = true; }, false},
        {"entsonly, empty file", [](CompilerOptions& o) { o.entsOnly = true; }, true},
        {"texsonly, empty file", [](CompilerOptions& o) { o.texsOnly = true; }, true},
    };
    WriteTwoRooms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no level file, then writes an empty one if asked.
        std::filesystem::remove(LevelPath());
        if (c.emptyFile) testing_support::WriteText(LevelPath(), "");
        // Both modes need a readable compiled level, and an empty file is not one; the message is
        // the same in all four cases.
        EXPECT_EQ(Compile(c.set), "\nCouldn\u00b4t read LVC file " + LevelPath() + "\n");
        // The stage leaves the file as it found it: an absent file stays absent and an empty one
        // stays empty.
        EXPECT_EQ(std::filesystem::exists(LevelPath()), c.emptyFile) << "no level is made up";
        if (c.emptyFile) {
            EXPECT_EQ(std::filesystem::file_size(LevelPath()), 0u);
        }
    }
}

TEST_F(Stage1DriverTest, LightsOnlyLeavesTheCompiledLevelAlone) {
    WriteTwoRooms();
    // With no compiled level present, lightsOnly returns without a message and writes nothing.
    EXPECT_EQ(Compile([](CompilerOptions& o) { o.lightsOnly = true; }), "");
    EXPECT_FALSE(std::filesystem::exists(LevelPath()));

    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();
    WriteSource(LevelSource(TwoRooms(), {StartRecord({64, 64, 32})}, Path("level.$$w")));
    // A changed source leaves the compiled level byte for byte as it was.
    EXPECT_EQ(Compile([](CompilerOptions& o) { o.lightsOnly = true; }), "");
    EXPECT_EQ(LevelBytes(), before);
}

TEST_F(Stage1DriverTest, TexsOnlyRebuildsTheTextures) {
    WriteTwoRooms();
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();

    // The same source: the same textures, nothing to rebuild.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.texsOnly = true; }), "");
    EXPECT_FALSE(Contains(capture_.text(), "W022"));
    EXPECT_TRUE(Contains(capture_.text(), " \n4 textures"));
    EXPECT_EQ(LevelBytes(), before);

    // The lintel takes a texture of its own, which the WAD now has.
    std::vector<LevelBox> boxes = TwoRooms();
    // Only one texture changes, so the geometry lumps can be compared below.
    boxes[8].texture = "roof";
    WriteSource(LevelSource(boxes, TwoRoomObjects(), Path("level.$$w")));
    WriteWad(TwoRoomsWad().Texture("ROOF", 12).Bytes());
    // Cleared so that the checks below see only this run's log.
    capture_.sink().Clear();
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.texsOnly = true; }), "");
    // A texture new to the level brings W022, yet texsOnly still rewrites the texture and texinfo
    // lumps and leaves every other lump as it was.
    EXPECT_TRUE(Contains(capture_.text(), " \nWARNING W022: Map must be rebuilt!\n"));
    EXPECT_TRUE(Contains(capture_.text(), " \n5 textures"));
    const std::vector<uint8_t> after = LevelBytes();
    for (int lump :
         {kLumpLevelRecord, kLumpVertices, kLumpEdges, kLumpSurfaceEdges, kLumpPlanes, kLumpSurfaces,
          kLumpRegions, kLumpNodes, kLumpClipNodes, kLumpMarkSurfaces, kLumpObjects})
        EXPECT_EQ(LumpBytes(after, lump), LumpBytes(before, lump)) << "lump " << lump;
    EXPECT_NE(LumpBytes(after, kLumpTextures), LumpBytes(before, kLumpTextures));
    EXPECT_NE(LumpBytes(after, kLumpTexinfo), LumpBytes(before, kLumpTexinfo));
    // The texture lump's first word is its entry count.
    EXPECT_EQ(LoadI32(LumpBytes(after, kLumpTextures).data()), 5);
}

TEST_F(Stage1DriverTest, AutozoomKeepsTheEarliestZoomOfTheFewestWarnings) {
    // A duplicated block warns at every zoom: 1, 2 and 3 are tried and zoom 1
    // is read again at the end.
    std::vector<LevelBox> boxes = TwoRooms();
    // Two identical crates; as noted above, they warn at every zoom.
    boxes.push_back({{32, 32, 0}, {48, 48, 16}});
    boxes.push_back({{32, 32, 0}, {48, 48, 16}});
    WriteSource(LevelSource(boxes, TwoRoomObjects(), Path("level.$$w")));
    WriteWad(TwoRoomsWad().Bytes());

    // With autoZoom on, zoomLevel sets the top of the search range, here [1..3].
    ASSERT_EQ(Compile([](CompilerOptions& o) {
                  o.autoZoom = true;
                  o.zoomLevel = 3.0f;
              }),
              "");
    const std::string log = capture_.text();
    EXPECT_TRUE(Contains(log, " \nDetermining best zoom factor [1..3]\n"));
    EXPECT_TRUE(Contains(log, "Autozoom set to 1\n"));
    // The trial compiles print no W074 anywhere in the log.
    EXPECT_FALSE(Contains(log, "W074")) << "the trial readings are quiet";
    const std::vector<uint8_t> automatic = LevelBytes();

    ASSERT_EQ(Compile([](CompilerOptions& o) { o.zoomLevel = 1.0f; }), "");
    // The automatic result equals a direct compile at zoom 1, so the tie went to the earliest
    // zoom.
    EXPECT_EQ(LevelBytes(), automatic);
}

TEST_F(Stage1DriverTest, AutozoomCompileEqualsADirectCompileAtItsZoom) {
    WriteSource(TwoRoomsWithTinyTopCrate50(Path("level.$$w")));
    WriteWad(TwoRoomsWad().Bytes());
    // Without zoomLevel set the search runs over [1..10], and zoom 2 is the first at which the
    // crate's top face spans a plane.
    ASSERT_EQ(Compile([](CompilerOptions& o) {
                  o.autoZoom = true;
                  // hiPrec is set in all three compiles so that only the zoom differs between
                  // them.
                  o.hiPrec = true;
              }),
              "");
    EXPECT_TRUE(Contains(capture_.text(), " \nDetermining best zoom factor [1..10]\n"));
    EXPECT_TRUE(Contains(capture_.text(), "Autozoom set to 2\n"));
    const std::vector<uint8_t> automatic = LevelBytes();
    lvc_check::ExpectCompiledLevelConsistent(LevelPath());

    ASSERT_EQ(Compile([](CompilerOptions& o) {
                  o.zoomLevel = 2.0f;
                  o.hiPrec = true;
              }),
              "");
    EXPECT_EQ(LevelBytes(), automatic);

    // The zoom search is what made the difference: at zoom 1 the crate is lost.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.hiPrec = true; }), "");
    // At zoom 1 the crate's top face makes no plane, so the level differs.
    EXPECT_NE(LevelBytes(), automatic);
}

TEST_F(Stage1DriverTest, SingleCollisionHullWithNh) {
    WriteTwoRooms();
    // nh builds a single collision hull in place of the fat and narrow ones.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.nh = true; }), "");
    const std::string log = capture_.text();
    EXPECT_TRUE(Contains(log, " \nBuilding collision hull ..."));
    EXPECT_FALSE(Contains(log, "fat hull"));
    EXPECT_FALSE(Contains(log, "narrow hull"));
    lvc_check::ExpectCompiledLevelConsistent(LevelPath());

    std::unique_ptr<LevelImage> level = ReadCompiled();
    const LevelRecord& record = level->geometry.level;
    // Both head nodes are 0, and both hull boxes are points.
    EXPECT_EQ(record.headNode[1], 0);
    EXPECT_EQ(record.headNode[2], 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(record.hullMins[1][axis], 0) << "a point box";
        EXPECT_EQ(record.hullMaxs[1][axis], 0);
        EXPECT_EQ(record.hullMins[2][axis], 0);
        EXPECT_EQ(record.hullMaxs[2][axis], 0);
    }
}

TEST_F(Stage1DriverTest, DetailBlockThatAWallCutsIsCompiledAsAnOrdinaryBlock) {
    // The detail block reaches through the wall between the rooms.
    std::vector<LevelBox> boxes = TwoRooms();
    // "00010000" is the flags string these tests use for a detail block; this box spans x 248 to
    // 280, through the wall.
    boxes.push_back({{248, 8, 8}, {280, 88, 120}, "stone", "00010000"});
    WriteSource(LevelSource(boxes, TwoRoomObjects(), Path("level.$$w")));
    WriteWad(TwoRoomsWad().Bytes());
    ASSERT_EQ(Compile(), "");
    const std::string log = capture_.text();
    EXPECT_TRUE(Contains(log, " \nChecking detail intersections ..."));
    // The check finds 1 of 1 detail blocks cut by the wall and recompiles with that block made
    // ordinary.
    EXPECT_TRUE(Contains(log, "\nIntersecting detail blocks (1/1)- recompiling..."));
    lvc_check::ExpectCompiledLevelConsistent(LevelPath());

    // Made ordinary: no region holds detail faces.
    std::unique_ptr<LevelImage> level = ReadCompiled();
    // 0x10 in a region's contents marks a region that holds detail faces.
    for (const RegionRecord& region : level->bsp.regions) EXPECT_EQ(region.contents & 0x10, 0);
}

TEST_F(Stage1DriverTest, DetailBlockInsideARoomStaysDetail) {
    struct Case {
        const char* name;
        LevelBox detail;
        // forceDetail keeps a detail block as detail even where a wall cuts it.
        bool forceDetail;
    };
    const Case cases[] = {
        {"free crate", {{64, 64, 0}, {96, 96, 32}, "stone", "00010000"}, false},
        {"cut crate with -forcedetail", {{248, 8, 8}, {280, 88, 120}, "stone", "00010000"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelBox> boxes = TwoRooms();
        boxes.push_back(c.detail);
        WriteSource(LevelSource(boxes, TwoRoomObjects(), Path("level.$$w")));
        WriteWad(TwoRoomsWad().Bytes());
        capture_.sink().Clear();
        const bool force = c.forceDetail;
        ASSERT_EQ(Compile([force](CompilerOptions& o) { o.forceDetail = force; }), "");
        // The intersection check runs only without forceDetail, and in neither case is a recompile
        // needed.
        EXPECT_EQ(Contains(capture_.text(), "Checking detail intersections"), !force);
        EXPECT_FALSE(Contains(capture_.text(), "Intersecting detail blocks"));
        lvc_check::ExpectCompiledLevelConsistent(LevelPath());

        std::unique_ptr<LevelImage> level = ReadCompiled();
        int detailRegions = 0;
        for (const RegionRecord& region : level->bsp.regions) detailRegions += (region.contents & 0x10) != 0;
        EXPECT_GT(detailRegions, 0) << "the leaves the crate stands in draw its faces";
        int detailSurfaces = 0;
        for (const SurfaceRecord& surface : level->geometry.surfaces)
            detailSurfaces += (level->textures.texinfos[surface.texinfo].flags & 0x10) != 0;
        EXPECT_GE(detailSurfaces, 5);
    }
}

TEST_F(Stage1DriverTest, ObjectsThatSitInSolidSpaceLeaveTheLevelUnfilled) {
    // Moved by 8 so that the sun's origin (0, 0, 0) lies in the walls too.
    std::vector<LevelBox> boxes = TwoRooms();
    for (LevelBox& box : boxes) {
        // Every box shifts by 8 on each axis, while the objects stay where they are.
        box.lo = {box.lo.x + 8, box.lo.y + 8, box.lo.z + 8};
        box.hi = {box.hi.x + 8, box.hi.y + 8, box.hi.z + 8};
    }
    WriteSource(
        LevelSource(boxes, {LightRecord({0, 128, 64}), StartRecord({544, 64, 32})}, Path("level.$$w")));
    WriteWad(TwoRoomsWad().Bytes());
    // Objects in solid space do not stop the compile: it still returns no message and writes a
    // consistent level.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.quiet = true; }), "");
    EXPECT_TRUE(Contains(capture_.text(), " \nWARNING W092: Level leaking!\n")) << "shown even with -quiet";
    lvc_check::ExpectCompiledLevelConsistent(LevelPath());
}

TEST_F(Stage1DriverTest, ErrorsThatStopTheStage) {
    struct Case {
        const char* name;
        std::string source;
        std::string message;
    };
    std::string blockInObject = LevelSource(TwoRooms(), {}, Path("level.$$w"));
    // An object record holding a block, placed after the level record, which the stage refuses.
    blockInObject +=
        "{\n\t1\n\t64 64 32\n\t90 0 0\n\tpos_000\n" + BoxBlock({{0, 0, 0}, {16, 16, 16}}) + "}\n";
    const Case cases[] = {
        {"no blocks", LevelSource({}, TwoRoomObjects(), Path("level.$$w")), "Level has no geometry !"},
        {"only clip blocks", LevelSource({{{0, 0, 0}, {64, 64, 64}, "stone", "0100"}}, {}, Path("level.$$w")),
         "E003 - no visible blocks in map"},
        {"a block outside the level record", blockInObject, "\nProcessEntity: Unexpected map entity.\n"},
        {"no texture file named", LevelSource(TwoRooms(), TwoRoomObjects(), "\"\""), "Texture file missing!"},
        {"texture file missing", LevelSource(TwoRooms(), TwoRoomObjects(), Path("none.$$w")),
         " \nCouldn't open " + Path("none.$$w") + " - No such file or directory"},
    };
    WriteWad(TwoRoomsWad().Bytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSource(c.source);
        // Each source must stop the stage with exactly this message.
        EXPECT_EQ(Compile(), c.message);
        // Every stopped compile leaves no level file behind.
        EXPECT_FALSE(std::filesystem::exists(LevelPath())) << "no half-made level is left";
    }
}

// Spread over several workers, the stage writes the same compiled level and
// logs the same text, also where it stops on an error inside the spread work.
TEST_F(Stage1DriverTest, SeveralWorkersGiveTheSameLevelAndLog) {
    struct Case {
        const char* name;
        std::vector<LevelBox> boxes;
        std::function<void(CompilerOptions&)> options;
    };
    std::vector<LevelBox> cutDetail = TwoRooms();
    cutDetail.push_back({{248, 8, 8}, {280, 88, 120}, "stone", "00010000"});
    std::vector<LevelBox> keptDetail = TwoRooms();
    keptDetail.push_back({{32, 32, 0}, {96, 96, 64}, "stone", "00010000"});
    const Case cases[] = {
        {"two rooms", TwoRooms(), {}},
        {"one collision hull", TwoRooms(), [](CompilerOptions& o) { o.nh = true; }},
        {"a grown visible hull", TwoRooms(), [](CompilerOptions& o) { o.setHulls[0] = 1; }},
        {"a detail block made ordinary", cutDetail, {}},
        {"a detail block kept", keptDetail, {}},
        {"only clip blocks", {{{0, 0, 0}, {64, 64, 64}, "stone", "0100"}}, {}},
        {"no subdivision grid", TwoRooms(), [](CompilerOptions& o) { o.subdivide = 16; }},
    };
    WriteWad(TwoRoomsWad().Bytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSource(LevelSource(c.boxes, TwoRoomObjects(), Path("level.$$w")));
        // Index 0 holds the one-worker run and index 1 the three-worker run.
        std::string messages[2], logs[2];
        std::vector<uint8_t> levels[2];
        for (int run = 0; run < 2; ++run) {
            capture_.sink().Clear();
            messages[run] = Compile([&](CompilerOptions& o) {
                // The case's options are applied first and threads after, so every run sets its
                // own worker count.
                if (c.options) c.options(o);
                o.threads = run == 0 ? 1 : 3;
            });
            logs[run] = capture_.text();
            // A run that stops writes no file, so levels stays empty for both runs and they still
            // compare equal, while their messages must match.
            if (std::filesystem::exists(LevelPath())) levels[run] = LevelBytes();
        }
        EXPECT_EQ(messages[1], messages[0]);
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_TRUE(levels[1] == levels[0]);
    }
}

TEST_F(Stage1DriverTest, MalformedTextureFileStopsTheStageCleanly) {
    WriteSource(LevelSource(TwoRooms(), TwoRoomObjects(), Path("level.$$w")));
    std::vector<uint8_t> wad = TwoRoomsWad().Bytes();
    // Offset 4 of the WAD header gets a value far past the end of the file.
    StoreI32(wad.data() + 4, 0x10000000);  // a directory far beyond the file
    WriteWad(wad);
    // The error names the WAD path, and no level is written.
    EXPECT_EQ(Compile(), "Invalid or missing texture file " + Path("level.$$w"));
    // The error also goes to the error stream under the critical banner.
    EXPECT_TRUE(Contains(capture_.errors(), "------ CRITICAL ERROR ------"));
    EXPECT_FALSE(std::filesystem::exists(LevelPath()));
}

TEST_F(Stage1DriverTest, TextureFileIsFoundWhateverTheCaseOfItsName) {
    WriteSource(LevelSource(TwoRooms(), TwoRoomObjects(), Path("level.$$w")));
    // The WAD is written under an uppercase name, and the source's lowercase name must still find
    // it.
    WriteWad(TwoRoomsWad().Bytes(), "LEVEL.$$W");
    ASSERT_EQ(Compile(), "");
    EXPECT_EQ(ReadCompiled()->textures.TextureLumpCount(), 4);
}

}  // namespace
