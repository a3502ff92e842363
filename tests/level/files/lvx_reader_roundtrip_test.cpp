// Level sources read back into a tree and written again come out as they
// were written, whatever the order of their records, their comments, their
// indentation, their line ends and the body form of each block.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "level/files/compiler_export.h"
#include "level/files/lvx_reader.h"
#include "level/files/lvx_writer.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/level_writer_fixture.h"

namespace writer_test {
namespace {

using testing_support::ReadText;
using testing_support::WriteText;

std::string GoldenPath(const std::string& name) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return std::string(data ? data : "") + "/level/" + name;
}

// The records of a level source: the text before the first record (header
// and editor section), then each record from its opening line to the empty
// line after it.
struct SourceParts {
    std::string head;
    std::vector<std::string> records;
};

SourceParts SplitRecords(const std::string& text) {
    SourceParts parts;
    const size_t firstBlock = text.find("\nblock 0 {");
    EXPECT_NE(firstBlock, std::string::npos);
    parts.head = text.substr(0, firstBlock + 1);
    size_t start = firstBlock + 1;
    while (start < text.size()) {
        size_t end = text.find("\n}\r\n", start);
        EXPECT_NE(end, std::string::npos);
        end += 4;
        parts.records.push_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
    }
    return parts;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class LvxRoundTripTest : public LevelWriterTest {
protected:
    void TearDown() override {
        delete read_;
        read_ = nullptr;
        gLevelState.root = root_;
        LevelWriterTest::TearDown();
    }

    // Reads the file into a tree that becomes the level.
    void ReadLevel(const std::string& path) {
        CLvxReader reader;
        ASSERT_TRUE(reader.Open(path.c_str())) << path;
        reader_test::TreeBuildLog log;
        read_ = reader_test::BuildLevelTree(reader, &log);
        EXPECT_TRUE(log.failedItems.empty());
        gLevelState.root = read_;
    }

    std::string WriteSource() {
        const std::string path = temp_.file("castle.lvx");
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return path;
    }

    std::string WriteExport() {
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 1;
        const std::string path = temp_.file("castle.$$M");
        EXPECT_TRUE(WriteBuildExport(path.c_str()));
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 0;
        return path;
    }

    CGroupObj* read_ = nullptr;
};

TEST_F(LvxRoundTripTest, VertexListLevelWritesAgainByteForByte) {
    ReadLevel(GoldenPath("castle.lvx"));
    ExpectGolden(WriteSource(), "castle.lvx");
}

TEST_F(LvxRoundTripTest, ThreePointLevelWritesAgainByteForByte) {
    gSettings.session.writeSourceVersion = 0;
    ReadLevel(GoldenPath("castle_3pt.lvx"));
    ExpectGolden(WriteSource(), "castle_3pt.lvx");
}

TEST_F(LvxRoundTripTest, PrefabWritesAgainByteForByte) {
    CLvxReader reader;
    ASSERT_TRUE(reader.Open(GoldenPath("hall_prefab.lvx").c_str()));
    CLevelObj* hall = reader_test::BuildObjectTree(reader, 0);
    ASSERT_NE(hall, nullptr);
    read_ = new CGroupObj;
    read_->AppendChild(hall);
    const std::string path = temp_.file("hall.lvx");
    ASSERT_TRUE(WritePrefabSource(path.c_str(), hall, 1));
    ExpectGolden(path, "hall_prefab.lvx");
}

// The compiler exports are written from the tree too: the level read back
// gives the same exports as the level it was written from.
// (castle_3pt.$$M cannot come back this way: the three-point source does
// not keep bits 8-11 of the face flags, and the planes a vertex list gives
// differ from the built ones in their last digits.)
TEST_F(LvxRoundTripTest, ExportsOfTheLevelReadBackMatchTheirGoldens) {
    ReadLevel(GoldenPath("castle.lvx"));
    ExpectGolden(WriteExport(), "castle.$$M");
    gSettings.session.writeSourceExtras = 1;
    ExpectGolden(WriteExport(), "castle_axes.$$M");
}

// Records shuffled, comments and blank lines between them, indentation
// dropped, LF line ends, and the untextured block in the three-point form
// beside a vertex-list block: the same tree, so the same file comes out.
TEST_F(LvxRoundTripTest, ShuffledCommentedMixedFileLoadsTheSameTree) {
    SourceParts vertexList = SplitRecords(ReadText(GoldenPath("castle.lvx")));
    const SourceParts threePoint = SplitRecords(ReadText(GoldenPath("castle_3pt.lvx")));
    ASSERT_EQ(vertexList.records.size(), threePoint.records.size());
    // Record 1 is block 1, the untextured wedge.
    ASSERT_EQ(vertexList.records[1].rfind("block 1 {", 0), 0u);
    ASSERT_EQ(threePoint.records[1].rfind("block 1 {", 0), 0u);
    vertexList.records[1] = threePoint.records[1];

    std::vector<std::string> records = vertexList.records;
    std::mt19937 random(1234);
    std::shuffle(records.begin(), records.end(), random);
    std::string text = "// moved about by hand\n" + vertexList.head;
    int n = 0;
    for (const std::string& record : records) {
        text += (n % 3 == 0) ? "\n// record " + std::to_string(n) + "\n\n" : "\n   \t\n";
        text += Replace(record, "\n\t", n % 2 ? "\n    " : "\n");
        ++n;
    }
    text = Replace(text, "\r\n", "\n");
    const std::string mixed = temp_.file("mixed.lvx");
    WriteText(mixed, text);

    ReadLevel(mixed);
    ExpectGolden(WriteSource(), "castle.lvx");
}

}  // namespace
}  // namespace writer_test
