/*
 * Tests for writing and reading LVC level files. Levels are written with WriteLevel and read back
 * with ReadLevel, then compared field by field or byte by byte. The raw header is decoded to check
 * offsets, lengths and padding. The gOptions flags noD3dLmaps, litmapsOnly, quiet and zoomLevel
 * change what is written or printed, and each test holds a LogCapture so options, warnings and the
 * log are reset around it. Other tests cover opening, failed and read-only writes, the lump
 * directory accessors, clearing a level image and the statistics output.
 */
#include "compiler/core/lvc/lvc_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

// Lumps in the order the components write them.
const int kFileOrder[kLvcLumpCount] = {14, 3, 12, 13, 1, 7, 6, 8, 2, 0, 16, 10, 5, 9, 11, 4, 15};

// ASSERT_ in a void helper only returns from the helper, so a failed open or write does not stop
// the calling test. The read that follows then reports the failure.
void WriteLevel(const std::string& path, LevelImage& level) {
    LvcFile file(path.c_str(), level);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.WriteAll());
    file.Close();
}

// Both out-pointers are optional. Version and HasLightmapPages are read after ReadAll, from the
// file just read.
std::unique_ptr<LevelImage> ReadLevel(const std::string& path, float* version = nullptr,
                                      bool* pages = nullptr) {
    auto level = std::make_unique<LevelImage>();
    LvcFile file(path.c_str(), *level);
    EXPECT_TRUE(file.Open());
    EXPECT_TRUE(file.ReadAll());
    if (version) *version = file.Version();
    if (pages) *pages = file.HasLightmapPages();
    return level;
}

// Decodes the first kLvcHeaderSize bytes, so the vector must be at least that long; the layout
// test asserts this first.
LvcHeader HeaderOf(const std::vector<uint8_t>& bytes) {
    return LvcHeader::Decode(bytes.data());
}

TEST(LvcFile, SyntheticLevelRoundTripsByteForByte) {
    LogCapture log;
    TempDir dir;
    auto original = lvc_test::SyntheticLevel();
    WriteLevel(dir.file("a.lvc"), *original);

    float version = 0;
    bool pages = false;
    auto read = ReadLevel(dir.file("a.lvc"), &version, &pages);
    // noD3dLmaps is false after LogCapture's reset, so the file is written as LVC6 and the version
    // reads 6.
    EXPECT_EQ(version, 6.0f);
    EXPECT_TRUE(pages);

    // Every component holds what was written.
    EXPECT_EQ(read->geometry.level, original->geometry.level);
    EXPECT_EQ(read->geometry.vertices, original->geometry.vertices);
    EXPECT_EQ(read->geometry.edges, original->geometry.edges);
    EXPECT_EQ(read->geometry.surfaceEdges, original->geometry.surfaceEdges);
    EXPECT_EQ(read->geometry.planes, original->geometry.planes);
    EXPECT_EQ(read->geometry.surfaces, original->geometry.surfaces);
    EXPECT_EQ(read->textures.texinfos, original->textures.texinfos);
    // These lengths are compared with the synthetic level's known values, not with the original
    // image's fields.
    EXPECT_EQ(read->textures.oldLightmapLength, 6);
    EXPECT_EQ(read->textures.lightmapCount, 2);
    EXPECT_EQ(read->textures.textureLump, original->textures.textureLump);
    EXPECT_EQ(read->textures.colorTables, original->textures.colorTables);
    ASSERT_EQ(read->textures.pages.Count(), 2);
    // Each page is compared as kLightmapPageBytes raw bytes.
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(0, std::memcmp(read->textures.LightmapPage(page), original->textures.LightmapPage(page),
                                 kLightmapPageBytes));
    EXPECT_EQ(read->bsp.regions, original->bsp.regions);
    EXPECT_EQ(read->bsp.nodes, original->bsp.nodes);
    EXPECT_EQ(read->bsp.clipNodes, original->bsp.clipNodes);
    EXPECT_EQ(read->bsp.markSurfaces, original->bsp.markSurfaces);
    EXPECT_EQ(read->bsp.visibilityLength, 5);
    EXPECT_EQ(read->objects.lumpLength, original->objects.lumpLength);

    // Written again, the level gives the same bytes.
    WriteLevel(dir.file("b.lvc"), *read);
    EXPECT_EQ(ReadBytes(dir.file("a.lvc")), ReadBytes(dir.file("b.lvc")));
}

TEST(LvcFile, LumpsFollowTheHeaderInWriteOrderPaddedToFourBytes) {
    LogCapture log;
    TempDir dir;
    auto level = lvc_test::SyntheticLevel();
    WriteLevel(dir.file("a.lvc"), *level);
    std::vector<uint8_t> bytes = ReadBytes(dir.file("a.lvc"));
    ASSERT_GE(bytes.size(), kLvcHeaderSize);
    LvcHeader header = HeaderOf(bytes);
    EXPECT_EQ(std::string(header.magic, 4), "LVC6");

    // The first lump starts right after the header. Each later lump must start where the previous
    // one, padded, ended.
    uint32_t position = kLvcHeaderSize;
    for (int lump : kFileOrder) {
        SCOPED_TRACE(lump);
        ASSERT_GT(header.length[lump], 0u);  // the synthetic level fills every lump
        EXPECT_EQ(header.offset[lump], position);
        // Lengths round up to a multiple of 4: 6 becomes 8, 5 becomes 8, and 12 stays 12.
        uint32_t padded = (header.length[lump] + 3) / 4 * 4;
        // The fill bytes between lumps must be zero.
        for (uint32_t b = header.length[lump]; b < padded; ++b) EXPECT_EQ(bytes[position + b], 0);
        position += padded;
    }
    // Nothing follows the last lump.
    EXPECT_EQ(bytes.size(), position);

    // Spot checks of the lump contents.
    EXPECT_EQ(header.length[kLumpLevelRecord], LevelRecord::kSize);
    EXPECT_EQ(header.length[kLumpOldLightmaps], 6u);  // stored as 6 bytes plus 2 fill bytes
    EXPECT_EQ(header.length[kLumpVisibility], 5u);
    EXPECT_EQ(header.length[kLumpLightmapPages], 2 * kLightmapPageBytes);
    EXPECT_EQ(header.length[kLumpSurfaces], 2 * SurfaceRecord::kSize);
    // The third surface-edge word, at offset 8, is -1 in the synthetic level.
    EXPECT_EQ(LoadI32(bytes.data() + header.offset[kLumpSurfaceEdges] + 8), -1);
    EXPECT_EQ(bytes[header.offset[kLumpColorTables] + 10], 42);
}

TEST(LvcFile, EmptyLumpsHaveOffsetAndLengthZero) {
    LogCapture log;
    TempDir dir;
    auto level = std::make_unique<LevelImage>();
    // Only the level record (always written) and an object lump of a level
    // without objects: record count 0 and one empty slot.
    lvc_test::SetObjectLump(*level, lvc_test::ObjectLump({}, 1));
    WriteLevel(dir.file("a.lvc"), *level);
    std::vector<uint8_t> bytes = ReadBytes(dir.file("a.lvc"));
    LvcHeader header = HeaderOf(bytes);
    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        // Only these two lumps are written for an empty level; every other entry must be zero in
        // both fields.
        if (lump == kLumpLevelRecord || lump == kLumpObjects) continue;
        EXPECT_EQ(header.offset[lump], 0u) << lump;
        EXPECT_EQ(header.length[lump], 0u) << lump;
    }
    EXPECT_EQ(header.offset[kLumpLevelRecord], kLvcHeaderSize);
    // The header is the magic plus 17 eight-byte entries, so 140 bytes. The object lump follows
    // the level record with no gap.
    EXPECT_EQ(header.offset[kLumpObjects], kLvcHeaderSize + LevelRecord::kSize);
    // 8 bytes: the count word plus the one empty slot.
    EXPECT_EQ(header.length[kLumpObjects], 8u);
    EXPECT_EQ(bytes.size(), kLvcHeaderSize + LevelRecord::kSize + 8);
}

// The version tag follows -nod3dlmaps, and so do the pages.
TEST(LvcFile, VersionTagFollowsTheLightmapOption) {
    struct Case {
        bool noD3dLmaps;
        const char* magic;
        float version;
        uint32_t pagesLength;
        bool pagesFlag;
        int pagesRead;
    };
    const Case cases[] = {
        {false, "LVC6", 6.0f, 2 * kLightmapPageBytes, true, 2},
        {true, "LVC5", 5.0f, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        LogCapture log;
        TempDir dir;
        // The option is set before writing, since it decides the magic and whether pages are
        // written.
        gOptions.noD3dLmaps = c.noD3dLmaps;
        auto level = lvc_test::SyntheticLevel();
        WriteLevel(dir.file("a.lvc"), *level);
        std::vector<uint8_t> bytes = ReadBytes(dir.file("a.lvc"));
        LvcHeader header = HeaderOf(bytes);
        EXPECT_EQ(std::string(header.magic, 4), c.magic);
        EXPECT_EQ(header.length[kLumpLightmapPages], c.pagesLength);

        // The next reading (whatever the option is then) finds the version
        // and reads pages only from an LVC6 file.
        gOptions.noD3dLmaps = false;
        float version = 0;
        // pages starts true so that a false result must come from HasLightmapPages.
        bool pages = true;
        auto read = ReadLevel(dir.file("a.lvc"), &version, &pages);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(pages, c.pagesFlag);
        EXPECT_EQ(read->textures.pages.Count(), c.pagesRead);
    }
}

TEST(LvcFile, ConditionalLightmapLumps) {
    struct Case {
        int pages;
        int lightmapCount;
        bool litmapsOnly;
        bool noD3dLmaps;
        uint32_t pagesLength;
        uint32_t oldLength;
    };
    const uint32_t kPage = kLightmapPageBytes;
    // Per the table, one page with count 1 writes neither lump unless litmapsOnly is set.
    // noD3dLmaps drops the page lump but keeps the old lightmaps. Three pages with count 1 write
    // the pages but not the old lightmaps.
    const Case cases[] = {
        {0, 0, false, false, 0, 0},         {1, 1, false, false, 0, 0}, {1, 1, true, false, kPage, 6},
        {2, 2, false, false, 2 * kPage, 6}, {2, 2, false, true, 0, 6},  {3, 1, false, false, 3 * kPage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, count " << c.lightmapCount << ", litmapsonly "
                                        << c.litmapsOnly << ", nod3dlmaps " << c.noD3dLmaps);
        LogCapture log;
        TempDir dir;
        gOptions.litmapsOnly = c.litmapsOnly;
        gOptions.noD3dLmaps = c.noD3dLmaps;
        auto level = std::make_unique<LevelImage>();
        // The expected page-lump lengths are whole multiples of kPage, one per block allocated
        // here.
        for (int i = 0; i < c.pages; ++i) level->textures.AllocLightmapBlock(256, 256);
        level->textures.oldLightmapLength = 6;
        level->textures.lightmapCount = c.lightmapCount;
        WriteLevel(dir.file("a.lvc"), *level);
        LvcHeader header = HeaderOf(ReadBytes(dir.file("a.lvc")));
        EXPECT_EQ(header.length[kLumpLightmapPages], c.pagesLength);
        EXPECT_EQ(header.length[kLumpOldLightmaps], c.oldLength);
    }
}

// Whether a file has pages is the sun record's word, wherever the sun stands
// in the lump; a level without a sun has none.
TEST(LvcFile, LightmapPagesFlagComesFromTheSunRecord) {
    using lvc_test::ObjectLump;
    using lvc_test::ObjectRecord;
    struct Case {
        const char* name;
        std::vector<uint8_t> lump;
        bool pages;
    };
    // Only bit 0 of the sun record's word counts. 0x10000 alone gives no pages, and a non-sun
    // record with bit 0 set gives none either.
    const Case cases[] = {
        {"sun first", ObjectLump({ObjectRecord(5, 64, 1), ObjectRecord(2, 36)}, 3), true},
        {"sun after lights",
         ObjectLump({ObjectRecord(2, 36), ObjectRecord(2, 36), ObjectRecord(5, 64, 1)}, 4), true},
        {"sun with preview bit only", ObjectLump({ObjectRecord(5, 64, 0x10000)}, 2), false},
        {"no sun, start record with bit 0 at 24",
         ObjectLump({ObjectRecord(1, 56, 1), ObjectRecord(2, 36)}, 3), false},
        {"no records", ObjectLump({}, 1), false},
        {"empty lump", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TempDir dir;
        auto level = lvc_test::SyntheticLevel();
        lvc_test::SetObjectLump(*level, c.lump);
        WriteLevel(dir.file("a.lvc"), *level);
        // The starting value is the opposite of the expected one, so the check cannot pass unless
        // the read sets it.
        bool pages = !c.pages;
        auto read = ReadLevel(dir.file("a.lvc"), nullptr, &pages);
        EXPECT_EQ(pages, c.pages);
        // Pages are loaded only when the flag is set: the synthetic level's 2, or none.
        EXPECT_EQ(read->textures.pages.Count(), c.pages ? 2 : 0);
    }
}

TEST(LvcFile, RewritingAShorterLevelLeavesExactlyItsLength) {
    LogCapture log;
    TempDir dir;
    auto big = lvc_test::SyntheticLevel();
    WriteLevel(dir.file("level.lvc"), *big);
    ASSERT_GT(ReadBytes(dir.file("level.lvc")).size(), 2 * kLightmapPageBytes);

    // A later stage reads the level, empties it and writes a small one.
    auto level = std::make_unique<LevelImage>();
    {
        LvcFile file(dir.file("level.lvc").c_str(), *level);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.ReadAll());
        // Clear keeps the texinfos and color tables, as the Clear test shows, so they are emptied
        // by hand to leave one vertex.
        level->Clear();
        level->textures.texinfos.clear();
        level->textures.colorTables.clear();
        level->geometry.vertices = {{{1, 2, 3}}};
        // The level is written through the same object that read it, replacing a longer file.
        ASSERT_TRUE(file.WriteAll());
        // The file stays open on what was written.
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(file.LumpLength(kLumpVertices), VertexRecord::kSize);
        file.Close();
    }
    // The same image written to a new path gives the reference bytes. Equal bytes mean none of the
    // longer old file remains.
    WriteLevel(dir.file("fresh.lvc"), *level);
    std::vector<uint8_t> rewritten = ReadBytes(dir.file("level.lvc"));
    EXPECT_EQ(rewritten, ReadBytes(dir.file("fresh.lvc")));
    // Header, level record and one vertex.
    EXPECT_EQ(rewritten.size(), kLvcHeaderSize + LevelRecord::kSize + VertexRecord::kSize);
    // The two entries are level.lvc and fresh.lvc.
    EXPECT_EQ(dir.EntryCount(), 2u);  // no temporary file left behind
}

TEST(LvcFile, FailedWriteKeepsThePreviousFile) {
    LogCapture log;
    TempDir dir;
    auto level = lvc_test::SyntheticLevel();
    WriteLevel(dir.file("level.lvc"), *level);
    std::vector<uint8_t> before = ReadBytes(dir.file("level.lvc"));

    LvcFile file(dir.file("level.lvc").c_str(), *level);
    ASSERT_TRUE(file.Open());
    // An object lump beyond its space stops the write after the other lumps.
    level->objects.lumpLength = static_cast<int32_t>(kObjectLumpSpace) + 4;
    try {
        file.WriteAll();
        FAIL() << "the write went through";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), "E011: Map size - too many objects");
    }
    // The file on disk keeps its old bytes, and the directory holds one entry, so the partial
    // output is not left behind.
    EXPECT_EQ(ReadBytes(dir.file("level.lvc")), before);
    EXPECT_EQ(dir.EntryCount(), 1u);

    // A read-only file is not written at all.
    level->objects.lumpLength = 0;
    file.SetReadOnly(true);
    // A read-only file makes WriteAll return false instead of throwing.
    EXPECT_FALSE(file.WriteAll());
    EXPECT_EQ(ReadBytes(dir.file("level.lvc")), before);
}

TEST(LvcFile, OpeningAMissingFileCreatesAnEmptyOne) {
    LogCapture log;
    TempDir dir;
    auto level = std::make_unique<LevelImage>();
    level->geometry.vertices = {{{1, 2, 3}}};
    level->textures.colorTables = {1, 2, 3};
    LvcFile file(dir.file("new.lvc").c_str(), *level);
    // The version is -1 until a file is read.
    EXPECT_EQ(file.Version(), -1.0f);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.lvc")));
    // Open creates a missing file, empty.
    EXPECT_EQ(std::filesystem::file_size(dir.file("new.lvc")), 0u);

    // The empty file holds no level: reading changes nothing.
    EXPECT_TRUE(file.ReadAll());
    EXPECT_FALSE(file.HasLightmapPages());
    EXPECT_EQ(level->geometry.vertices.size(), 1u);
    EXPECT_EQ(level->textures.colorTables.size(), 3u);
}

TEST(LvcFile, OpenRefusesNoPathAndReportsWhatCannotBeOpened) {
    LogCapture log;
    TempDir dir;
    auto level = std::make_unique<LevelImage>();
    LvcFile unnamed(nullptr, *level);
    // A null or empty path makes Open return false without throwing, and the other calls then fail
    // the same way.
    EXPECT_FALSE(unnamed.Open());
    LvcFile empty("", *level);
    EXPECT_FALSE(empty.Open());
    EXPECT_FALSE(empty.ReadAll());
    EXPECT_FALSE(empty.WriteAll());
    EXPECT_EQ(empty.Tell(), 0);

    for (const std::string& path : {dir.path().string(), dir.file("missing/level.lvc")}) {
        SCOPED_TRACE(path);
        LvcFile file(path.c_str(), *level);
        try {
            file.Open();
            FAIL() << "opened";
        } catch (const CriticalErrorException& error) {
            // rfind with position 0 checks that the message starts with "Can't open <path> - ";
            // the reason after the dash is not checked.
            EXPECT_EQ(error.Message().rfind("Can't open " + path + " - ", 0), 0u) << error.Message();
        }
    }
}

TEST(LvcFile, EmptyLumpsLeaveRecordListsAsTheyWere) {
    LogCapture log;
    TempDir dir;
    auto written = std::make_unique<LevelImage>();
    written->geometry.vertices = {{{1, 2, 3}}};
    WriteLevel(dir.file("a.lvc"), *written);

    auto level = std::make_unique<LevelImage>();
    level->geometry.planes = {Plane{{0, 0, 1}, 8, 2}};
    level->textures.colorTables = {7, 7};
    LvcFile file(dir.file("a.lvc").c_str(), *level);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.ReadAll());
    // The written vertex lump replaces the vertices, while the empty plane and color-table lumps
    // leave their lists unchanged.
    EXPECT_EQ(level->geometry.vertices, written->geometry.vertices);
    EXPECT_EQ(level->geometry.planes.size(), 1u);
    EXPECT_EQ(level->textures.colorTables, (std::vector<uint8_t>{7, 7}));
}

TEST(LvcFile, LumpDirectoryAccessors) {
    LogCapture log;
    TempDir dir;
    auto level = std::make_unique<LevelImage>();
    LvcFile file(dir.file("a.lvc").c_str(), *level);
    // Not open: ignored.
    file.SetLumpLength(3, 12);
    EXPECT_EQ(file.LumpLength(3), 0u);
    ASSERT_TRUE(file.Open());
    file.SetLumpLength(3, 12);
    file.SetLumpOffset(3, 140);
    file.SetLumpOffset(3, -5);             // negative: ignored
    file.SetLumpLength(17, 4);             // no such lump
    // 2^32 does not fit the 32-bit field, so it is ignored and the length stays 12.
    file.SetLumpLength(3, 0x100000000LL);  // beyond the field
    EXPECT_EQ(file.LumpLength(3), 12u);
    EXPECT_EQ(file.LumpOffset(3), 140u);
    EXPECT_EQ(file.LumpLength(-1), 0u);
    EXPECT_EQ(file.LumpLength(17), 0u);
    // Writing is only possible while the whole level is written.
    const char data[4] = {};
    // WriteAt and WriteHeader refuse outside WriteAll, even on an open file.
    EXPECT_FALSE(file.WriteAt(0, 4, data));
    EXPECT_FALSE(file.WriteHeader());
    file.Close();
    // Close drops the directory, so the length is 0 again.
    EXPECT_EQ(file.LumpLength(3), 0u);
}

TEST(LvcFile, ClearLevelImageKeepsWhatTheNextStageNeeds) {
    auto level = lvc_test::SyntheticLevel();
    // levelSize is set before Clear to show that Clear keeps it.
    level->geometry.levelSize = 500.0f;
    level->Clear();

    const LevelRecord& record = level->geometry.level;
    for (int hull = 0; hull < 4; ++hull) EXPECT_EQ(record.headNode[hull], 0);
    EXPECT_EQ(record.numRegions, -1);
    EXPECT_EQ(record.firstSurface, -1);
    EXPECT_EQ(record.numSurfaces, 0);
    EXPECT_EQ(record.mins[0], -100.5f);  // the other fields stay
    EXPECT_EQ(record.hullMins[1][0], -16);
    EXPECT_TRUE(level->geometry.vertices.empty());
    EXPECT_TRUE(level->geometry.surfaces.empty());
    EXPECT_EQ(level->geometry.levelSize, 500.0f);

    EXPECT_EQ(level->textures.texinfos.size(), 2u);  // kept
    EXPECT_EQ(level->textures.colorTables.size(), 11u);
    EXPECT_TRUE(level->textures.textureNames.empty());
    EXPECT_TRUE(level->textures.textureLump.empty());
    EXPECT_EQ(level->textures.oldLightmapLength, 0);
    EXPECT_EQ(level->textures.lightmapCount, 0);
    EXPECT_EQ(level->textures.pages.Count(), 0);
    EXPECT_TRUE(level->textures.pages.FreeRects().empty());

    EXPECT_TRUE(level->bsp.regions.empty());
    EXPECT_TRUE(level->bsp.markSurfaces.empty());
    EXPECT_EQ(level->bsp.visibilityLength, 0);
    EXPECT_EQ(level->objects.lumpLength, 0);

    // The process-wide image clears the same way.
    gLevel.geometry.vertices = {{{1, 1, 1}}};
    gLevel.textures.FindOrAddTextureName("X");
    ClearLevelImage();
    EXPECT_TRUE(gLevel.geometry.vertices.empty());
    EXPECT_TRUE(gLevel.textures.textureNames.empty());
    gLevel.Reset();
}

TEST(LvcFile, PrintStats) {
    struct Case {
        bool quiet;
        float zoom;
        float levelSize;
        const char* expected;
    };
    // Every line starts with " \n". Size 0 drops the level-size line, and quiet prints nothing at
    // all.
    const Case cases[] = {
        {false, 2.0f, 1239.0f,
         " \nLevel size 610 units \n3 vertices \n2 surfaces \n2 textures \nTexture space 0 Kb"
         " \nLightmap space 0 Kb \nLightmap space (D3D) 384 Kb \n2 regions"},
        {false, 1.0f, 0.0f,
         " \n3 vertices \n2 surfaces \n2 textures \nTexture space 0 Kb \nLightmap space 0 Kb"
         " \nLightmap space (D3D) 384 Kb \n2 regions"},
        {true, 1.0f, 1239.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        LogCapture log;
        gOptions.quiet = c.quiet;
        gOptions.zoomLevel = c.zoom;
        auto level = lvc_test::SyntheticLevel();
        level->geometry.levelSize = c.levelSize;
        // The file is never opened; PrintStats works from the image alone.
        LvcFile file("unused.lvc", *level);
        file.PrintStats();
        EXPECT_EQ(log.text(), c.expected);
    }
}

TEST(LvcFile, TextureStatisticsFollowTheLumps) {
    LogCapture log;
    auto level = std::make_unique<LevelImage>();
    level->textures.textureLump.assign(2048, 0);
    // The texture count is the lump's first word: 5, whatever the lump's size.
    StoreI32(level->textures.textureLump.data(), 5);
    level->textures.oldLightmapLength = 1024;
    level->textures.lightmapCount = 2;
    level->textures.PrintStats();
    EXPECT_EQ(log.text(), " \n5 textures \nTexture space 4 Kb \nLightmap space 2 Kb");

    // Without a texture lump the count is 0.
    log.sink().Clear();
    auto bare = std::make_unique<LevelImage>();
    bare->textures.PrintStats();
    // With no texture lump, only the count line is printed.
    EXPECT_EQ(log.text(), " \n0 textures");
}

}  // namespace
