// Cut-off and damaged brush maps, compiler exports and text dumps fail
// cleanly: no read beyond the text, no unbounded copy or allocation, every
// index handed out within its array, and what cannot be read refused.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "level/imports/brush_map_reader.h"
#include "level/objects/group_object.h"
#include "level/imports/text_dump_reader.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/map_test_files.h"
#include "tests/level/test_level_objects.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads a file below ZIV_TEST_DATA/level/; when the variable is unset the path starts at
// "/level/", and CutOffBrushMapsAndExportsFailCleanly asserts that what it gets is not empty.
std::string Golden(const char* name) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return testing_support::ReadText(std::string(data ? data : "") + "/level/" + name);
}

// Fixture over LevelStateTest whose temp_ directory holds the file that each read is given.
class MapReaderRobustnessTest : public LevelStateTest {
protected:
    // Opens the text with the reader and reads everything it offers. The
    // number of items that read, or -1 when the file does not open.
    int ReadEverything(CLvxReader& reader, const std::string& text) {
        // Every call writes to the same path, so each reader sees only the text of its own call.
        const std::string path = temp_.file("level.txt");
        testing_support::WriteText(path, text);
        const bool opened = reader.Open(path.c_str());
        const char* const* messages = nullptr;
        int second = 0;
        // The error list is checked before the open result, so a failed open must still report at
        // most kMaxErrors messages, none of them empty.
        const int errors = reader.GetErrors(messages, second);
        EXPECT_LE(errors, CLvxReader::kMaxErrors);
        for (int i = 0; i < errors; ++i) EXPECT_GT(std::strlen(messages[i]), 0u);
        if (!opened) return -1;
        ReaderInfo info;
        EXPECT_TRUE(reader.GetInfo(info));
        EXPECT_GE(info.objectCount, 0);
        int good = 0;
        // The loop also asks for index -1 and index objectCount, one on either side of the
        // objects; a refusal there is passed over, and anything that does read goes through the
        // same checks.
        for (int n = -1; n <= info.objectCount; ++n) {
            ReaderItem item;
            if (!reader.ReadItem(item, n, 0)) continue;
            ++good;
            // Names must end inside their fixed array; an over-long name from the text has to be
            // cut, not run past it.
            EXPECT_LT(std::strlen(item.name), sizeof item.name);
            // Child indices must name objects of this file, in 0 to objectCount - 1.
            for (int i = 0; i < item.childCount; ++i) {
                EXPECT_GE(item.children[i], 0);
                EXPECT_LT(item.children[i], info.objectCount);
            }
            for (int i = 0; i < item.faceCount; ++i) {
                ReaderFace face;
                // Faces and vertices are fetched by position within the item ReadItem last
                // returned; every face index must fall within that item's vertexCount.
                EXPECT_TRUE(reader.GetBlockFace(i, face));
                EXPECT_LE(face.indexCount, CLvxReader::kMaxFaceIndices);
                for (int k = 0; k < face.indexCount; ++k) {
                    EXPECT_GE(face.indices[k], 0);
                    EXPECT_LT(face.indices[k], item.vertexCount);
                }
            }
            for (int i = 0; i < item.vertexCount; ++i) {
                ReaderVertex vertex;
                EXPECT_TRUE(reader.GetBlockVertex(i, vertex));
            }
            if (item.entity) {
                EXPECT_GE(item.entity->textLength, 0);
                EXPECT_LT(std::strlen(item.entity->keyword), sizeof item.entity->keyword);
                EXPECT_LT(std::strlen(item.entity->name), sizeof item.entity->name);
                // A text length of 0 has no last byte, so the probe below runs only for texts with
                // content.
                if (item.entity->textLength > 0) {
                    // Within the text: the sanitizers see a read past it.
                    volatile char last = item.entity->text[item.entity->textLength - 1];
                    (void)last;
                }
            }
        }
        // Building the level tree from the same reader runs the tree builder on every cut or
        // damaged input too; the tree is deleted at once, since only the run matters.
        delete reader_test::BuildLevelTree(reader);
        return good;
    }

    // Every cut of the text (every byte near the start, then in steps).
    template <typename Reader>
    void CutEverywhere(const std::string& text, int whole) {
        // Lengths 0 to 399 are tried byte by byte, then 400, 407, 414 and so on; the full length
        // is left to the caller's own read, and no cut may give more good items than the whole
        // text.
        for (size_t length = 0; length < text.size(); length += (length < 400 ? 1 : 7)) {
            Reader reader;
            const int good = ReadEverything(reader, text.substr(0, length));
            EXPECT_LE(good, whole) << "cut at " << length;
        }
    }

    // Changed bytes, lines dropped and lines repeated.
    template <typename Reader>
    void DamageRandomly(const std::string& text, unsigned seed) {
        // A fixed seed gives the same 300 damaged texts on every run.
        std::mt19937 random(seed);
        // Characters of the map syntax; sizeof noise - 1 leaves out the closing zero, so it is
        // never picked here.
        const char noise[] = "{}()\"/:;,-0123456789 \t\r\n";
        for (int round = 0; round < 300; ++round) {
            std::string damaged = text;
            // One to six changes per round.
            const int changes = 1 + int(random() % 6);
            // Stops early once line erasing has emptied the text, since random() % 0 cannot be
            // taken.
            for (int i = 0; i < changes && !damaged.empty(); ++i) {
                const size_t at = random() % damaged.size();
                // Case 0 puts in a syntax character, 1 any byte including zero, 2 erases from at
                // to the next newline (or to the end), and the default repeats the whole line
                // around at, newline included.
                switch (random() % 4) {
                    case 0:
                        damaged[at] = noise[random() % (sizeof noise - 1)];
                        break;
                    case 1:
                        damaged[at] = char(random());
                        break;
                    case 2: {
                        const size_t end = damaged.find('\n', at);
                        damaged.erase(at, end == std::string::npos ? std::string::npos : end - at);
                        break;
                    }
                    default: {
                        const size_t start = damaged.rfind('\n', at);
                        // When at is itself a newline, from lands one past end and end - from + 1
                        // wraps to 0, so that change inserts nothing.
                        const size_t from = start == std::string::npos ? 0 : start + 1;
                        const size_t end = damaged.find('\n', at);
                        const std::string line = damaged.substr(
                            from, end == std::string::npos ? std::string::npos : end - from + 1);
                        damaged.insert(from, line);
                        break;
                    }
                }
            }
            Reader reader;
            // The count is not checked here; the assertions inside ReadEverything and the
            // sanitizers are what each damaged text must pass.
            ReadEverything(reader, damaged);
        }
    }

    testing_support::TempDir temp_;
};

// SmallMap reads as 5 items and each castle export as 9, and each count is the bound for every cut
// of that text.
TEST_F(MapReaderRobustnessTest, CutOffBrushMapsAndExportsFailCleanly) {
    const std::string map = map_test::Lines(map_test::SmallMap());
    {
        CBrushMapReader reader;
        EXPECT_EQ(ReadEverything(reader, map), 5);
    }
    CutEverywhere<CBrushMapReader>(map, 5);
    for (const char* name : {"castle.$$M", "castle_3pt.$$M"}) {
        SCOPED_TRACE(name);
        const std::string text = Golden(name);
        ASSERT_FALSE(text.empty());
        CBrushMapReader reader;
        EXPECT_EQ(ReadEverything(reader, text), 9);
        CutEverywhere<CBrushMapReader>(text, 9);
    }
}

// Each source text gets its own seed, so the three runs damage differently.
TEST_F(MapReaderRobustnessTest, DamagedBrushMapsAndExportsFailCleanly) {
    DamageRandomly<CBrushMapReader>(map_test::Lines(map_test::SmallMap()), 11);
    DamageRandomly<CBrushMapReader>(Golden("castle.$$M"), 12);
    DamageRandomly<CBrushMapReader>(Golden("castle_3pt.$$M"), 13);
}

// The text dump reader goes through the same whole read, cuts and random damage as the brush map
// reader.
TEST_F(MapReaderRobustnessTest, CutOffAndDamagedTextDumpsFailCleanly) {
    const std::string dump = map_test::Lines(map_test::SmallDump());
    {
        CTextDumpReader reader;
        EXPECT_EQ(ReadEverything(reader, dump), 5);
    }
    CutEverywhere<CTextDumpReader>(dump, 5);
    DamageRandomly<CTextDumpReader>(dump, 14);
}

// Long lines, huge numbers and deep nesting stay within their fields.
TEST_F(MapReaderRobustnessTest, HugeNumbersAndLongTextsStayWithinTheirFields) {
    const std::string longName(5000, 'n');
    {
        CBrushMapReader reader;
        // A 5000-character class name, coordinates that overflow float or are nan, an angle beyond
        // any integer and a 3000-digit number in a brush line must all be held within their
        // fields, while the file still yields 1 item.
        EXPECT_EQ(ReadEverything(reader, "{\n\"classname\" \"" + longName +
                                             "start\"\n\"origin\" \"1e39 -1e39 nan\"\n" +
                                             "\"angle\" \"99999999999999999999\"\n}\n{\n99999999999\n" +
                                             std::string(3000, '9') + " 1 1\n1 1 1\n1 1 1\n}\n"),
                  1);
    }
    {
        std::string deep;
        // 2000 nested braces, each followed by a line holding 1, then 2000 closing braces; nothing
        // in it forms an item, so the count is 0.
        for (int i = 0; i < 2000; ++i) deep += "{\n1\n";
        for (int i = 0; i < 2000; ++i) deep += "}\n";
        CBrushMapReader reader;
        EXPECT_EQ(ReadEverything(reader, deep), 0);
    }
    {
        CTextDumpReader reader;
        // The header claims 99999999999 brushes, -5 entities and 3 objects, and an object lists a
        // 4000-digit child index; the reader must refuse them, and no item reads.
        EXPECT_EQ(
            ReadEverything(reader, "Brushes: 99999999999 Entities: -5 Objects: 3\n{ // Object 0\nObjects: " +
                                       std::string(4000, '1') + ", 2\nBrush: 99999999999\n}\n"),
            0);
    }
}

}  // namespace
