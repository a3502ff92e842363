// Region bit rows: sizes, and the zero-run compression of stored rows.
#include "compiler/core/visibility/vis_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a working row of VisRowWords(regions) zeroed words and sets the bit of each listed
// region, so each case can state a row by region numbers.
std::vector<VisWord> Row(int regions, const std::vector<int>& bits) {
    std::vector<VisWord> row(VisRowWords(regions), 0);
    for (int k : bits) SetVisBit(row.data(), k);
    return row;
}

TEST(VisRows, WorkingRowsAreWholeWordsAndStoredRowsWholeBytes) {
    struct Case {
        int regions;
        size_t words, bytes;
    };
    // Working rows round up to whole 64-bit words and stored rows to whole bytes: 65 regions need
    // 2 words but 9 bytes, 1000 regions need 16 words and 125 bytes, and 0 regions need neither.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{8, 1, 1}, Case{9, 1, 2}, Case{64, 1, 8},
                          Case{65, 2, 9}, Case{1000, 16, 125}}) {
        EXPECT_EQ(VisRowWords(c.regions), c.words) << c.regions;
        EXPECT_EQ(VisRowBytes(c.regions), c.bytes) << c.regions;
    }
}

TEST(VisRows, BitKIsBitKMod8OfByteKDiv8) {
    // Region k lands in byte k/8 at bit k%8. So 9 gives byte 1 = 0x02, 130 gives byte 16 = 0x04
    // and 199 gives byte 24 = 0x80, while 64 starts the second word at byte 8.
    std::vector<VisWord> row = Row(200, {0, 9, 63, 64, 130, 199});
    EXPECT_EQ(VisRowByte(row.data(), 0), 0x01);
    EXPECT_EQ(VisRowByte(row.data(), 1), 0x02);
    EXPECT_EQ(VisRowByte(row.data(), 7), 0x80);
    EXPECT_EQ(VisRowByte(row.data(), 8), 0x01);
    EXPECT_EQ(VisRowByte(row.data(), 16), 0x04);
    EXPECT_EQ(VisRowByte(row.data(), 24), 0x80);
    for (int k : {0, 9, 63, 64, 130, 199}) EXPECT_TRUE(TestVisBit(row.data(), k)) << k;
    for (int k : {1, 8, 62, 65, 131, 198}) EXPECT_FALSE(TestVisBit(row.data(), k)) << k;
    EXPECT_EQ(CountVisBits(row.data(), row.size()), 6);
}

TEST(VisRows, CompressionTable) {
    struct Case {
        const char* name;
        int regions;
        std::vector<int> bits;
        std::vector<uint8_t> stored;
    };
    std::vector<int> everyOther;
    for (int k = 0; k < 24; k += 2) everyOther.push_back(k);
    // A non-zero byte is stored as it is, and a run of zero bytes becomes 0x00 and a count of at
    // most 255. So 300 zeros give 00 ff 00 2d (255 + 45), and 16 regions with only region 0 (bytes
    // 01 00) give 01 00 01.
    const Case cases[] = {
        {"two rooms see each other", 2, {0, 1}, {0x03}},
        {"16 regions, only region 0", 16, {0}, {0x01, 0x00, 0x01}},
        {"00 00 00 05", 32, {24, 26}, {0x00, 0x03, 0x05}},
        {"a row of zeros", 32, {}, {0x00, 0x04}},
        {"a zero in the middle", 24, {0, 16}, {0x01, 0x00, 0x01, 0x01}},
        {"the last region alone", 9, {8}, {0x00, 0x01, 0x01}},
        {"no zero bytes", 24, everyOther, {0x55, 0x55, 0x55}},
        {"a run of 300 zero bytes is cut at 255", 2400, {}, {0x00, 0xff, 0x00, 0x2d}},
        {"exactly 255 zero bytes then a bit", 2048, {2040}, {0x00, 0xff, 0x01}},
        {"no regions", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VisWord> row = Row(c.regions, c.bits);
        EXPECT_EQ(CompressVis(row.data(), c.regions), c.stored);

        std::vector<uint8_t> expanded;
        size_t used = 0;
        ASSERT_TRUE(
            DecompressVis(c.stored.data(), c.stored.size(), VisRowBytes(c.regions), &expanded, &used));
        // Decompression must consume exactly the stored bytes and rebuild every byte of the
        // working row.
        EXPECT_EQ(used, c.stored.size());
        ASSERT_EQ(expanded.size(), VisRowBytes(c.regions));
        for (size_t j = 0; j < expanded.size(); ++j) EXPECT_EQ(expanded[j], VisRowByte(row.data(), j)) << j;
    }
}

TEST(VisRows, DecompressionRefusesRowsThatDoNotFit) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stored;
    };
    // Each case is read against a row of 3 bytes: a single byte that falls short, a 0x00 with no
    // count, a run of length 0, and a run of 3 zeros after one byte, which would make 4.
    const Case cases[] = {
        {"ends before the row", {0x01}},
        {"ends inside a run", {0x01, 0x00}},
        {"empty run", {0x00, 0x00, 0x01, 0x01}},
        {"run past the row's end", {0x01, 0x00, 0x03}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> row;
        EXPECT_FALSE(DecompressVis(c.stored.data(), c.stored.size(), 3, &row)) << c.name;
        // Even a refused row comes back sized to the 3 bytes asked for.
        EXPECT_EQ(row.size(), 3u) << c.name;
    }
}

}  // namespace
