/*
 * Tests the level source reader. Opening a source detects its format from an optional version
 * line. ReadAll then turns each braced record into a row of gEntities, and blocks are either
 * passed over or linked to the level row. Each test writes its text into a temporary folder
 * through the fixture. CriticalMessage turns a critical error into its message string, so a
 * failing read gives text to compare. Later tests drive LvxReader51 directly by calling Reset and
 * then Load before touching tokens, and MarkingReader follows the mark-and-read-again path for
 * high precision.
 */
#include "compiler/core/source/lvx_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/source/lvx_reader51.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using source_test::CleanLevelState;
using source_test::CriticalMessage;
using source_test::DataPath;
using source_test::DumpEntities;
using testing_support::TempDir;
using testing_support::WriteText;

class LvxReaderTest : public ::testing::Test {
protected:
    // The text as a source file in the test's folder.
    std::string Source(const std::string& text) {
        // Every call writes the same file name, so a later call in one test replaces the earlier
        // text; TheEntityAfterTheLastRowIsRefused relies on this when it reads a longer text a
        // second time.
        std::string path = dir_.file("level.$$M");
        WriteText(path, text);
        return path;
    }

    // Opens and reads the text; returns the critical error's message or "".
    std::string ReadSource(const std::string& text, bool skipBlocks = true) {
        std::string path = Source(text);
        return CriticalMessage([&] {
            // Both opening and reading run inside the lambda, so an error from either step becomes
            // the returned message.
            std::unique_ptr<LvxReader> reader = OpenLevelSource(path);
            reader->ReadAll(skipBlocks);
        });
    }

    LogCapture log_;
    CleanLevelState state_;
    TempDir dir_;
};

// The cases show that a source with no version line, including an empty or comment-only one, is
// format 50 and gets the base reader. Version 510 or 511 gives format 51 and LvxReader51, and 500
// or 501 gives 50. In these cases a final digit 1 turns texture axes on, and 520 and 49 are
// refused.
TEST_F(LvxReaderTest, DetectsTheFormatFromTheVersionLine) {
    struct Case {
        const char* text;
        int format;  // 0: refused
        bool axes;
        bool reader51;
    };
    const Case cases[] = {
        {"", 50, false, false},
        {"// Ziv (5.33.01)\r\n\r\n\r\n{\r\n\t5\r\n\t0\r\n\t45\r\n}\r\n", 50, false, false},
        {"{\n5 0 45\n}\n", 50, false, false},
        {"// Ziv (5.33.01)\r\n\r\nversion 510\r\n\r\n\r\n", 51, false, true},
        {"version 511\n", 51, true, true},
        {"version 500\n", 50, false, false},
        {"version 501\n", 50, true, false},
        {"version 520\n", 0, false, false},
        {"version 49\n", 0, false, false},
        {"version 0511\n", 51, true, true},  // a decimal number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = Source(c.text);
        std::unique_ptr<LvxReader> reader;
        // When opening fails, reader stays null; the refused branch only checks the message and
        // never touches it.
        std::string error = CriticalMessage([&] { reader = OpenLevelSource(path); });
        if (c.format == 0) {
            EXPECT_EQ(error, "\nUnrecognized map file format " + path + " !");
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(reader->Format(), c.format);
        EXPECT_EQ(reader->TextureAxes(), c.axes);
        // The dynamic_cast shows which reader class OpenLevelSource built for the detected format.
        EXPECT_EQ(dynamic_cast<LvxReader51*>(reader.get()) != nullptr, c.reader51);
    }
}

// With no version line the leading "{" is not lost: it starts a kind 5 record whose third number,
// 20, becomes sun_elv.
TEST_F(LvxReaderTest, AFirstTokenOtherThanVersionIsReadAgainAsTheFirstEntity) {
    EXPECT_EQ(ReadSource("{\n\t5\n\t10\n\t20\n}\n"), "");
    ASSERT_EQ(gEntityCount, 1);
    EXPECT_STREQ(ValueForKey(gEntities[0], "sun_elv"), "20");
}

// Passing true skips the blocks while the object records are still parsed and compared against the
// golden pair dump.
TEST_F(LvxReaderTest, ExportWithEveryObjectTypeReadsIntoTheGoldenPairs) {
    std::unique_ptr<LvxReader> reader = OpenLevelSource(DataPath("every_object.$$M"));
    EXPECT_EQ(reader->Format(), 51);
    EXPECT_TRUE(reader->ReadAll(true));
    EXPECT_EQ(DumpEntities(), testing_support::ReadText(DataPath("every_object.pairs")));
    // Skipped blocks leave no trace.
    EXPECT_EQ(reader->AcceptedBlockCount(), 0);
    EXPECT_EQ(gEntities[0].blocks, nullptr);
    EXPECT_TRUE(gLevel.textures.textureNames.empty());
    EXPECT_EQ(log_.text(), "");
}

TEST_F(LvxReaderTest, BlocksOfTheExportAreReadIntoTheLevelEntity) {
    std::unique_ptr<LvxReader> reader = OpenLevelSource(DataPath("every_object.$$M"));
    // Passing false reads the blocks; CriticalMessage is used so that a block error shows as text
    // instead of ending the test.
    ASSERT_EQ(CriticalMessage([&] { reader->ReadAll(false); }), "");
    EXPECT_EQ(reader->AcceptedBlockCount(), 2);
    // The last block read comes first; the pillar is a detail block.
    ASSERT_NE(gEntities[0].blocks, nullptr);
    EXPECT_EQ(gEntities[0].blocks->blockNum, 2);
    EXPECT_EQ(gEntities[0].blocks->flags, 0x10);
    ASSERT_NE(gEntities[0].blocks->next, nullptr);
    EXPECT_EQ(gEntities[0].blocks->next->blockNum, 1);
    EXPECT_EQ(gDetailBlockCount, 1);
    // Only row 0, the level entity, owns blocks; every other row must keep a null list.
    for (int32_t row = 1; row < gEntityCount; ++row) EXPECT_EQ(gEntities[row].blocks, nullptr);
    // The object pairs are the same as when the blocks are passed over.
    EXPECT_EQ(DumpEntities(), testing_support::ReadText(DataPath("every_object.pairs")));
    EXPECT_EQ(WarningCount, 0);
}

TEST_F(LvxReaderTest, WithoutAVersionLineKind7GoesByItsSkillCount) {
    // The editor with its vertex-list switch off writes no version line but
    // still writes extended models with twenty skills; older files have plain
    // models of kind 7 with eight.
    const std::string text =
        "// Ziv (5.33.01)\r\n\r\n\r\n"
        "{\r\n\t0\r\n\ta.$$w\r\n\ta.pcx\r\n\t{   // 0\r\n\t\t( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) floor 0 0 0 1 1 : "
        "0000 0 50 ndef\r\n\t\t{\r\n\t\t\t0000\r\n\t\t\tndef\r\n\t\t}\r\n\t}\r\n}\r\n"
        "{\r\n\t7\r\n\t1 2 3\r\n\t90 0 0\r\n\t1 1 1\r\n\tstatue.mdl\r\n\tstatue_mdl_000\r\n\twake\r\n"
        "\t1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\r\n\t0000\r\n\t0\r\n\t60\r\n}\r\n"
        "{\r\n\t7\r\n\t4 5 6\r\n\t90 0 0\r\n\t1 1 1\r\n\ttree.mdl\r\n\ttree_mdl_001\r\n\tndef\r\n"
        "\t1 2 3 4 5 6 7 8\r\n\t0000\r\n\t0\r\n}\r\n";
    // Row 0 is the level record (kind 0). The twenty-skill kind 7 record reads as extended and
    // takes its trailing 60 as albedo. The eight-skill one stays a plain model whose last number,
    // 0, becomes ambient.
    ASSERT_EQ(ReadSource(text), "");
    ASSERT_EQ(gEntityCount, 3);
    EXPECT_STREQ(ValueForKey(gEntities[1], "type"), "extended");
    EXPECT_STREQ(ValueForKey(gEntities[1], "albedo"), "60");
    EXPECT_STREQ(ValueForKey(gEntities[1], "skills"), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
    EXPECT_STREQ(ValueForKey(gEntities[2], "type"), "model");
    EXPECT_STREQ(ValueForKey(gEntities[2], "skills"), "1 2 3 4 5 6 7 8");
    EXPECT_STREQ(ValueForKey(gEntities[2], "ambient"), "0");
    EXPECT_EQ(log_.text(), "");
}

TEST_F(LvxReaderTest, ErrorsStopTheReadingWithTheirTexts) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"5 0 45\n", " \nE714"},
        {"{\n\t5\n\t0\n\t45\n", " \nE715"},
        // The source ends inside the object line: the sun keeps the last
        // token as its elevation, and the record is unfinished.
        {"{\n\t5\n\t10", " \nE715"},
        {"{\n\t0\n\ta.$$w\n\tp.pcx\n\t{\n\t\t{\n\t\t}\n}\n", " \nE715"},
        {"{\n\t9\n\t1 2 3\n}\n", "E02A: Unknown entity type"},
        {"{\n\t-1\n}\n", "E02A: Unknown entity type"},
        {"version\n{\n}\n", "Version number missing\n"},
        {"version // 510\n", "Version number missing\n"},
        {"{\n\t1\n\t1 2\n\t0 0 0\n\tpos_000\n}\n", " \nInvalid line 3"},
        {"{\n\t6\n\tpath_000\n\t0\n\t999999\n\t0 0 0\n}\n", "Invalid path point count 999999, line 5"},
        {"{\n\t6\n\tpath_000\n\t0\n\t2\n\t0 0 0\n}\n", " \nInvalid line 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSource(c.text), c.error);
    }
}

// kMaxEntities empty records exactly fill the table; the one record past it raises E604 instead of
// writing beyond the last row.
TEST_F(LvxReaderTest, TheEntityAfterTheLastRowIsRefused) {
    std::string text;
    for (int i = 0; i < kMaxEntities; ++i) text += "{\n}\n";
    EXPECT_EQ(ReadSource(text), "");
    EXPECT_EQ(gEntityCount, kMaxEntities);
    text += "{\n}\n";
    EXPECT_EQ(ReadSource(text), " \nE604: Map size - too many entities");
}

TEST_F(LvxReaderTest, AMissingFileCannotBeOpened) {
    std::string path = dir_.file("missing.$$M");
    // The message ends with the system's text for the failed open.
    EXPECT_EQ(CriticalMessage([&] { OpenLevelSource(path); }),
              "Can't open " + path + " - No such file or directory");
}

// Load(false) does nothing and leaves the format unknown, while Open detects it (51 here). A
// reader built with a null path cannot Load even when asked to.
TEST_F(LvxReaderTest, LoadNeedsTheFlagAndAPath) {
    LvxReader51 reader(Source("version 510\n").c_str());
    EXPECT_FALSE(reader.Load(false));
    EXPECT_EQ(reader.Format(), LvxReader::kFormatUnknown);
    EXPECT_TRUE(reader.Open());
    EXPECT_EQ(reader.Format(), 51);
    LvxReader51 unnamed(nullptr);
    EXPECT_FALSE(unnamed.Load(true));
}

TEST_F(LvxReaderTest, TheOriginComesFromTheFirstOriginPair) {
    // The path record has two origin pairs, and the row's origin takes the first, 1 2 3. The sun
    // record that follows has none, so its origin stays zero.
    EXPECT_EQ(ReadSource("{\n\t6\n\tp\n\t0\n\t2\n\t1 2 3\n\t4 5 6\n}\n{\n\t5\n\t1\n\t2\n}\n"), "");
    ASSERT_EQ(gEntityCount, 2);
    EXPECT_EQ(gEntities[0].origin[0], 1.0f);
    EXPECT_EQ(gEntities[0].origin[2], 3.0f);
    EXPECT_EQ(gEntities[1].origin[0], 0.0f);
}

// Each name is upper-cased and cut to 16 characters, e.g. "texture_name_longer_than_16" is stored
// as "TEXTURE_NAME_LON". The flags column gives the value the reader derives for that name.
TEST_F(LvxReaderTest, TextureNamesAreUpperCasedAndGiveFlags) {
    struct Case {
        const char* name;
        const char* stored;
        int32_t flags;
    };
    const Case cases[] = {
        {"*WATER1", "*WATER1", 73},  {"*sky", "*SKY", 73},
        {"sky_blue", "SKY_BLUE", 5}, {"wall_out", "WALL_OUT", 3},
        {"sky_out", "SKY_OUT", 5},   {"Stone", "STONE", 0},
        {"outer", "OUTER", 0},       {"texture_name_longer_than_16", "TEXTURE_NAME_LON", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The face text is a ":" followed by the name and five numbers on one line. The single
        // GetToken after Reset and Load moves the tokenizer onto the text before ReadTextureName.
        LvxReader51 reader(Source(std::string("version 510\n: ") + c.name + " 0 0 0 1 1\n").c_str());
        reader.Reset();
        ASSERT_TRUE(reader.Load(true));
        ASSERT_TRUE(reader.Tokens().GetToken(true));
        Texinfo texinfo;
        reader.ReadTextureName(texinfo);
        EXPECT_EQ(gLevel.textures.TextureNameAt(texinfo.texture), c.stored);
        EXPECT_EQ(texinfo.flags, c.flags);
    }
    // Each case adds one distinct name, so the texture table ends with one entry per case.
    EXPECT_EQ(gLevel.textures.textureNames.size(), std::size(cases));
}

TEST_F(LvxReaderTest, AFaceWithoutTextureNameIsRefused) {
    std::string path = Source("version 510\n:\nstone\n");
    LvxReader51 reader(path.c_str());
    reader.Reset();
    ASSERT_TRUE(reader.Load(true));
    ASSERT_TRUE(reader.Tokens().GetToken(true));
    Texinfo texinfo;
    EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureName(texinfo); }),
              "\nTexture name missing in " + path + ", line 2");
}

// A block of three faces on planes x = 0, y = 0 and z = 0, faces linked the
// last read first.
SourceBlock* ThreeFaceBlock(int32_t blockNum, int32_t flags) {
    // The caller owns the block and frees it with FreeSourceBlock; each new face is pushed onto
    // the head, so the list runs z, y, x.
    auto* block = new SourceBlock;
    block->blockNum = blockNum;
    block->flags = flags;
    for (int axis = 0; axis < 3; ++axis) {
        auto* face = new BlockFace;
        face->plane.normal[axis] = 1.0f;
        face->blockNum = blockNum;
        face->next = block->faces;
        block->faces = face;
    }
    return block;
}

std::vector<Texinfo> ThreeTexinfos() {
    std::vector<Texinfo> texinfos(3);
    // Textures 10, 11 and 12 let the test tell which texinfo each face received.
    for (int i = 0; i < 3; ++i) texinfos[i].texture = 10 + i;
    return texinfos;
}

// Bit 0x10 survives only when noDetail is off and block 7 is not in gOrdinaryDetailBlocks. Other
// bits, such as 0x02 in 0x12, are left as they are, and a block without 0x10 never becomes detail.
TEST_F(LvxReaderTest, DetailFlagAndTexinfoRegistration) {
    struct Case {
        int32_t flags;
        bool noDetail;
        bool ordinary;
        bool detail;
    };
    const Case cases[] = {
        {0x10, false, false, true}, {0x12, false, false, true},  {0x10, true, false, false},
        {0x10, false, true, false}, {0x02, false, false, false},
    };
    for (const Case& c : cases) {
        // The trace number packs the case, e.g. flags 0x10 with ordinary set gives 1601.
        SCOPED_TRACE(c.flags * 100 + c.noDetail * 10 + c.ordinary);
        gLevel.Reset();
        gDetailBlockCount = 0;
        gOptions.noDetail = c.noDetail;
        // The list {4} leaves block 7 out; {4, 7} names it, so its detail bit is cleared.
        gOrdinaryDetailBlocks = c.ordinary ? std::vector<int32_t>{4, 7} : std::vector<int32_t>{4};
        LvxReader51 reader(nullptr);
        SourceBlock* block = ThreeFaceBlock(7, c.flags);
        std::vector<Texinfo> texinfos = ThreeTexinfos();
        reader.ApplyDetailFlag(*block, texinfos);

        EXPECT_EQ((block->flags & 0x10) != 0, c.detail);
        EXPECT_EQ(block->flags & ~0x10, c.flags & ~0x10);
        EXPECT_EQ(gDetailBlockCount, c.detail ? 1 : 0);
        // The last face read (the list's head) pairs with the last texinfo,
        // which is registered first: index 1 (0 is the default copy).
        const std::vector<Texinfo>& registered = gLevel.textures.texinfos;
        // Index 0 is the default entry, so three faces make four texinfos.
        ASSERT_EQ(registered.size(), 4u);
        int expectedIndex = 1;
        for (const BlockFace* face = block->faces; face; face = face->next, ++expectedIndex) {
            EXPECT_EQ(face->texinfo, expectedIndex);
            // Walking from the head, index 1 holds texture 12 (10 + 3 - 1), index 2 holds 11 and
            // index 3 holds 10.
            EXPECT_EQ(registered[expectedIndex].texture, 10 + 3 - expectedIndex);
            EXPECT_EQ(registered[expectedIndex].flags, c.detail ? 0x10 : 0);
        }
        FreeSourceBlock(block);
    }
}

// Reads blocks by passing over them, and marks the first block of the first
// reading for high precision; notes what it sees.
class MarkingReader : public LvxReader51 {
public:
    using LvxReader51::LvxReader51;

    void ReadBlock() override {
        Tokenizer& tokens = Tokens();
        // Depth starts at 1 because the block's opening brace is already consumed; nested braces
        // raise it, and the loop ends on the matching close.
        for (int depth = 1; depth > 0;) {
            ASSERT_TRUE(tokens.GetToken(true));
            if (std::strcmp(tokens.Token(), "{") == 0) ++depth;
            if (std::strcmp(tokens.Token(), "}") == 0) --depth;
        }
        auto* block = new SourceBlock;
        // Blocks are numbered from 1 by how many were accepted before, so the second block of a
        // reading is 2.
        block->blockNum = AcceptedBlockCount() + 1;
        if (!Rereading()) {
            // One warning per block on the first reading only; with two blocks this gives the
            // WarningCount of 2 that MarkedBlocksMakeASecondHighPrecisionReading expects.
            Warning("W071", " \nWARNING W071: block %d - duplicate planes %d and %d!\n", block->blockNum - 1,
                    2, 1);
            // Only block 1 is marked, and the result of MarkBlock is kept so tests can see whether
            // marking was allowed.
            if (block->blockNum == 1) marks.push_back(MarkBlock(block->blockNum));
        } else {
            // On the second reading each block records whether it was marked, giving {true, false}
            // for two blocks.
            markedOnRereading.push_back(IsMarked(block->blockNum));
        }
        AcceptBlock(block);
    }

    std::vector<bool> marks;
    std::vector<bool> markedOnRereading;
};

// A level record with two blocks, the first holding a stray token and a nested brace pair,
// followed by a sun record.
const char kTwoBlocks[] =
    "version 510\n{\n\t0\n\ta.$$w\n\tp.pcx\n\t{\n\t\tx\n\t\t{\n\t\t}\n\t}\n\t{\n\t\t{\n\t\t}\n\t}\n}\n"
    "{\n\t5\n\t0\n\t45\n}\n";

// Marking block 1 on the first reading makes ReadAll read the source again, logging the HiPrec
// line. The second reading replaces the first reading's rows and blocks. Blocks() keeps the read
// order, while the level's list has the last block read first.
TEST_F(LvxReaderTest, MarkedBlocksMakeASecondHighPrecisionReading) {
    MarkingReader reader(Source(kTwoBlocks).c_str());
    reader.Reset();
    ASSERT_TRUE(reader.Load(true));
    EXPECT_TRUE(reader.ReadAll(false));

    EXPECT_EQ(reader.marks, std::vector<bool>{true});
    EXPECT_EQ(reader.markedOnRereading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(reader.Rereading());
    EXPECT_NE(log_.text().find("\n--Invalid blocks detected- recompiling with HiPrec--\n"),
              std::string::npos);
    // The rows of the first reading were dropped: each entity once, the level
    // with the two blocks of the second reading.
    ASSERT_EQ(gEntityCount, 2);
    EXPECT_EQ(reader.AcceptedBlockCount(), 2);
    ASSERT_EQ(reader.Blocks().size(), 2u);
    EXPECT_EQ(gEntities[0].blocks, reader.Blocks()[1]);
    EXPECT_EQ(gEntities[0].blocks->next, reader.Blocks()[0]);
    EXPECT_EQ(gEntities[0].pairs.size(), 3u);
    // The warnings of the first reading still count.
    EXPECT_EQ(WarningCount, 2);
}

TEST_F(LvxReaderTest, MarkingIsOffWithHighPrecisionAndQuietHidesTheLine) {
    // With hiPrec already on, MarkBlock returns false and no second reading starts.
    gOptions.hiPrec = true;
    {
        MarkingReader reader(Source(kTwoBlocks).c_str());
        reader.Reset();
        ASSERT_TRUE(reader.Load(true));
        reader.ReadAll(false);
        EXPECT_EQ(reader.marks, std::vector<bool>{false});
        EXPECT_FALSE(reader.Rereading());
        EXPECT_FALSE(reader.IsMarked(1));
    }
    gOptions.hiPrec = false;
    gOptions.quiet = true;
    // The rows from the first reader are cleared so the second reading starts from an empty table.
    ClearEntities();
    MarkingReader reader(Source(kTwoBlocks).c_str());
    reader.Reset();
    ASSERT_TRUE(reader.Load(true));
    reader.ReadAll(false);
    EXPECT_TRUE(reader.Rereading());
    EXPECT_EQ(log_.text().find("recompiling"), std::string::npos);
    // Marking while re-reading is refused.
    EXPECT_FALSE(reader.MarkBlock(2));
}

// After Reset, the format, the block count, the second-reading flag, the current entity and the
// block list are all back to their start values, and marking is allowed again.
TEST_F(LvxReaderTest, ResetForgetsTheReading) {
    MarkingReader reader(Source(kTwoBlocks).c_str());
    reader.Reset();
    ASSERT_TRUE(reader.Load(true));
    reader.ReadAll(false);
    reader.Reset();
    EXPECT_EQ(reader.Format(), LvxReader::kFormatUnknown);
    EXPECT_EQ(reader.AcceptedBlockCount(), 0);
    EXPECT_FALSE(reader.Rereading());
    EXPECT_EQ(reader.CurrentEntity(), nullptr);
    EXPECT_TRUE(reader.Blocks().empty());
    EXPECT_TRUE(reader.MarkBlock(1));
    EXPECT_FALSE(reader.IsMarked(1));  // only while re-reading
}

}  // namespace
