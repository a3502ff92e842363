// Cut-off and damaged level sources fail cleanly: no read beyond the text,
// no unbounded copy, no crash, and what cannot be read is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/files/lvx_reader.h"
#include "level/objects/group_object.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/lvx_test_levels.h"

namespace reader_test {
namespace {

std::string Golden(const char* name) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return testing_support::ReadText(std::string(data ? data : "") + "/level/" + name);
}

class LvxRobustnessTest : public LvxReaderTest {
protected:
    // Opens the text and reads everything it offers: every item, face and
    // vertex, and the tree they make. The number of items that read.
    int ReadEverything(const std::string& text) {
        if (!OpenText(text)) return -1;
        ReaderInfo info;
        EXPECT_TRUE(reader_.GetInfo(info));
        int good = 0;
        for (int n = -1; n <= info.objectCount; ++n) {
            ReaderItem item;
            if (!reader_.ReadItem(item, n, 0)) continue;
            ++good;
            for (int i = 0; i < item.childCount; ++i) {
                EXPECT_GE(item.children[i], 0);
                EXPECT_LT(item.children[i], info.objectCount);
            }
            for (int i = 0; i < item.faceCount; ++i) {
                ReaderFace face;
                EXPECT_TRUE(reader_.GetBlockFace(i, face));
                EXPECT_LE(face.indexCount, CLvxReader::kMaxFaceIndices);
                for (int k = 0; k < face.indexCount; ++k) {
                    EXPECT_GE(face.indices[k], 0);
                    EXPECT_LT(face.indices[k], item.vertexCount);
                }
            }
            for (int i = 0; i < item.vertexCount; ++i) {
                ReaderVertex vertex;
                EXPECT_TRUE(reader_.GetBlockVertex(i, vertex));
            }
            if (item.entity) {
                EXPECT_GE(item.entity->textLength, 0);
                EXPECT_LT(std::strlen(item.entity->name), sizeof item.entity->name);
            }
            EXPECT_LT(std::strlen(item.name), sizeof item.name);
        }
        reader_test::TreeBuildLog log;
        delete reader_test::BuildLevelTree(reader_, &log);
        return good;
    }
};

TEST_F(LvxRobustnessTest, EveryCutOffLevelFailsCleanly) {
    for (const char* name : {"castle.lvx", "castle_3pt.lvx"}) {
        const std::string text = Golden(name);
        ASSERT_FALSE(text.empty());
        const int whole = ReadEverything(text);
        EXPECT_EQ(whole, 35) << name;
        const size_t counts = text.find("objects 35");
        for (size_t length = 0; length < text.size(); length += (length < counts + 20 ? 1 : 13)) {
            const int good = ReadEverything(text.substr(0, length));
            // Before the word of the last count there is nothing to open;
            // later, only the records that are complete read.
            if (length < counts + 7) {
                EXPECT_EQ(good, -1) << name << " cut at " << length;
            } else {
                EXPECT_LE(good, whole) << name << " cut at " << length;
            }
        }
    }
}

TEST_F(LvxRobustnessTest, DamagedLevelsFailCleanly) {
    const std::string text = Golden("castle.lvx");
    std::mt19937 random(20261214);
    const char noise[] = "{}()<>:/ \t\r\n-.0123456789abcdefxyz";
    for (int round = 0; round < 400; ++round) {
        std::string damaged = text;
        const int changes = 1 + int(random() % 8);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % damaged.size();
            switch (random() % 4) {
                case 0:
                    damaged[at] = noise[random() % (sizeof noise - 1)];
                    break;
                case 1:
                    damaged[at] = char(random() % 256);
                    break;
                case 2:
                    damaged.erase(at, 1 + random() % 40);
                    break;
                default:
                    damaged.insert(at, damaged.substr(random() % damaged.size(), 1 + random() % 60));
                    break;
            }
        }
        ReadEverything(damaged);
    }
}

// A generated level of the given number of objects: the root lists all the
// others, every third object is a block, every seventh a light. The records
// come in file order, reversed, or shuffled.
enum class RecordOrder { kFileOrder, kReversed, kShuffled };

std::string GeneratedLevel(int objects, RecordOrder order) {
    std::vector<std::string> records;
    int blocks = 0, lights = 0;
    std::vector<std::string> objectRecords;
    std::string root = "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n";
    for (int n = 1; n < objects; ++n)
        root += ((n - 1) % 10 == 0 ? "\tobject " : ", ") + std::to_string(n) +
                ((n % 10 == 0 || n == objects - 1) ? "\n" : "");
    objectRecords.push_back(root + "\tlevel 0\n}\n");
    for (int n = 1; n < objects; ++n) {
        std::string record = "object " + std::to_string(n) + " {\n\t(" + std::to_string(n % 97) + " " +
                             std::to_string(n / 97) + " 0.5) (0 0 " + std::to_string(n % 5) + ") (1 1 1)\n";
        if (n % 3 == 0) {
            record += "\tblock " + std::to_string(blocks) + "\n";
            std::string block = "block " + std::to_string(blocks) + " {   // b" + std::to_string(n) + "\n";
            for (const std::string& line : BoxVertexBody()) block += line + "\n";
            records.push_back(block + "}\n");
            ++blocks;
        } else if (n % 7 == 0) {
            ++lights;
            record += "\tlight " + std::to_string(lights) + "\n";
            records.push_back("light " + std::to_string(lights) + " {   // lamp" + std::to_string(n) +
                              "\n\t" + std::to_string(n % 100) + " 50 0 300\n}\n");
        }
        objectRecords.push_back(record + "}\n");
    }
    records.push_back("level 0 {\n\t<big.$$w>\n}\n");
    records.insert(records.end(), objectRecords.begin(), objectRecords.end());
    if (order == RecordOrder::kReversed) std::reverse(records.begin(), records.end());
    if (order == RecordOrder::kShuffled) std::shuffle(records.begin(), records.end(), std::mt19937(objects));
    std::string text = "// LVX2\n\nblocks " + std::to_string(blocks) + "\nentities " +
                       std::to_string(lights + 1) + "\nobjects " + std::to_string(objects) + "\n\n";
    for (const std::string& record : records) text += record + "\n";
    return text;
}

// Everything the reader hands out for an item, as text.
std::string Describe(CLvxReader& reader, int n) {
    ReaderItem item;
    if (!reader.ReadItem(item, n, 0)) return "-";
    std::ostringstream out;
    out << item.flags << ' ' << item.name << ' ' << item.number << ' ' << item.position.x << ' '
        << item.position.y << ' ' << item.rotation.z << ' ' << item.childCount << ':';
    for (int i = 0; i < item.childCount; ++i) out << item.children[i] << ',';
    out << " v" << item.vertexCount << " f" << item.faceCount;
    for (int i = 0; i < item.faceCount; ++i) {
        ReaderFace face;
        if (!reader.GetBlockFace(i, face)) return "bad face";
        out << " (" << face.info->plane.normal.x << ' ' << face.info->plane.d << ' ' << face.indexCount
            << ')';
    }
    if (item.entity)
        out << " e" << item.entityClass << ' '
            << std::string(item.entity->text, size_t(item.entity->textLength));
    return out.str();
}

// Records in any order read the same, and the reader finds each one without
// searching the file for it again: ten thousand objects reversed or
// shuffled read in about the time the same level takes in file order.
TEST_F(LvxRobustnessTest, RecordsInAnyOrderReadTheSame) {
    constexpr int kObjects = 10000;
    std::vector<std::string> expected;
    for (RecordOrder order : {RecordOrder::kFileOrder, RecordOrder::kReversed, RecordOrder::kShuffled}) {
        ASSERT_TRUE(OpenText(GeneratedLevel(kObjects, order)));
        std::vector<std::string> items;
        for (int n = 0; n < kObjects; ++n) items.push_back(Describe(reader_, n));
        if (expected.empty()) {
            expected = items;
            EXPECT_EQ(std::count(items.begin(), items.end(), "-"), 0);
            EXPECT_EQ(items[kObjects - 1].substr(0, 2), "35");  // 9999: a block item
        } else {
            for (int n = 0; n < kObjects; ++n)
                ASSERT_EQ(items[size_t(n)], expected[size_t(n)]) << "object " << n;
        }
        EXPECT_TRUE(Errors(reader_).empty());
    }
}

// Counts far beyond what the file holds: every missing record fails on its
// own, quickly, and the records that are there still read.
TEST_F(LvxRobustnessTest, LargeCountsWithoutRecordsFailEachItem) {
    constexpr int kCount = 40000;
    std::string text = "// LVX2\nblocks " + std::to_string(kCount) + "\nentities " + std::to_string(kCount) +
                       "\nobjects " + std::to_string(kCount) + "\n";
    for (int i = 0; i < kCount; ++i) text += "// filler " + std::to_string(i) + "\n";
    text +=
        "object 5 {\n\t(1 2 3) (0 0 0) (1 1 1)\n\tblock 17\n}\nobject 6 {\n\t(1 2 3) (0 0 0) (1 1 1)\n}\n";
    ASSERT_TRUE(OpenText(text));
    EXPECT_EQ(reader_.GetObjectCount(), kCount);
    int read = 0;
    for (int n = 0; n < kCount; ++n) {
        ReaderItem item;
        if (reader_.ReadItem(item, n, 0)) {
            ++read;
            EXPECT_EQ(n, 6);
            EXPECT_EQ(item.position, CVec3(1, 2, 3));
        }
    }
    EXPECT_EQ(read, 1);
    // The list keeps the newest messages; a missing record that nothing
    // names has no line to tell.
    const std::vector<std::string> errors = Errors(reader_);
    ASSERT_EQ(errors.size(), size_t(CLvxReader::kMaxErrors));
    EXPECT_EQ(errors[0], "no record \"object " + std::to_string(kCount - 1) + " {\"");
}

TEST_F(LvxRobustnessTest, HugeNumbersAndLongLinesStayWithinTheirFields) {
    const std::string big = "99999999999999999999";
    std::vector<std::string> level = SmallLevel();
    level[size_t(LineOf(level, "objects 3") - 1)] = "objects " + big;
    level[size_t(LineOf(level, "\tvertices 8") - 1)] = "\tvertices " + big;
    level[size_t(LineOf(level, "object 1 {") - 1)] = "object 1 {  // " + std::string(5000, 'n');
    level[size_t(LineOf(level, "\t(1 2 3) (0.5 0 0) (1 1 1)") - 1)] = "\t(1e39 2 3) (0.5 0 0) (1 1 1)";
    level.push_back("light " + big + " {   // x");
    level.push_back("\t" + std::string(3000, '7'));
    level.push_back("}");
    EXPECT_EQ(ReadEverything(Lines(level)), 1);
    ReaderItem item;
    EXPECT_FALSE(reader_.ReadItem(item, 1, 0));
    EXPECT_FALSE(reader_.ReadItem(item, 2, 0));
}

}  // namespace
}  // namespace reader_test
