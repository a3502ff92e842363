// Cut-off and damaged level sources fail cleanly: no read beyond the text,
// no unbounded copy, no crash, and what cannot be read is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "level/objects/group_object.h"
#include "level/files/lvx_reader.h"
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
