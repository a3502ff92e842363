// The log list's line rules: joining pieces, wrapping before 80 characters,
// tabs, blank items for empty lines, and dropping the oldest items.
#include "compiler/shell/log_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: the pieces are appended in order to a fresh list, then the list must hold exactly
// these items, and the unfinished last line must have this length (0 when the last piece ended
// with a line end).
struct LogCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> items;
    size_t open_length;
};

// The items are copied into a vector so that EXPECT_EQ compares the whole contents against the row
// and prints both sides when they differ.
std::vector<std::string> ItemsOf(const LogList& list) {
    return {list.Items().begin(), list.Items().end()};
}

TEST(LogList, Table) {
    // a79 is the longest line that still fits in one item. b200 splits as 79 + 79 + 42. In the row
    // where 70 'x' are followed by 20 'y', 9 'y' fill the first item to 79 and the other 11 start
    // the next.
    const std::string a79(79, 'a');
    const std::string b200(200, 'b');
    const std::vector<LogCase> cases = {
        {"one closed line", {"hello\n"}, {"hello"}, 0},
        {"open line stays open", {"hello"}, {"hello"}, 5},
        {"pieces join into one line",
         {"LVX to LVC Compiler V", "5.24 ", "(LVC6)\n"},
         {"LVX to LVC Compiler V5.24 (LVC6)"},
         0},
        {"line end alone after an open line adds a blank item", {"abc", "\n"}, {"abc", " "}, 0},
        {"blank and line end close an open line", {"abc", " \n"}, {"abc "}, 0},
        {"line end on its own adds a blank item", {"\n"}, {" "}, 0},
        {"empty lines inside a text", {"a\n\nb\n"}, {"a", " ", "b"}, 0},
        {"tabs show as blanks", {"\tx\ty\n"}, {" x y"}, 0},
        {"a blank stays open after a line end", {"\n "}, {" ", " "}, 1},
        {"an open blank is continued", {"\n ", "Usage\n"}, {" ", " Usage"}, 0},
        {"79 characters fit", {a79 + "\n"}, {a79}, 0},
        {"the 80th character wraps", {a79 + "c\n"}, {a79, "c"}, 0},
        {"200 characters make items of at most 79",
         {b200},
         {std::string(79, 'b'), std::string(79, 'b'), std::string(42, 'b')},
         42},
        {"an open line is wrapped where the two reach 80",
         {std::string(70, 'x'), std::string(20, 'y') + "\n"},
         {std::string(70, 'x') + std::string(9, 'y'), std::string(11, 'y')},
         0},
        {"a full open line ends before the next character", {a79, "z\n"}, {a79, "z"}, 0},
        {"open length never reaches 80",
         {std::string(40, 'p'), std::string(39, 'q')},
         {std::string(40, 'p') + std::string(39, 'q')},
         79},
        {"empty text changes nothing", {"abc", ""}, {"abc"}, 3},
    };
    // Each row gets its own list, so no open line or item carries over from the row before.
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogList list;
        for (const std::string& piece : c.pieces) list.Append(piece);
        EXPECT_EQ(ItemsOf(list), c.items);
        EXPECT_EQ(list.OpenLength(), c.open_length);
    }
}

// Seven texts with no line end keep joining the open line and wrapping across append boundaries.
// Every item must stay below the wrap column, and the joined length must equal the sum of the
// appended lengths.
TEST(LogList, NoItemReachesEightyCharacters) {
    LogList list;
    std::string text;
    for (int i = 0; i < 500; ++i) text += static_cast<char>('a' + i % 26);
    // The lengths are 37, 98, 159, 220, 281, 342 and 403. None is a multiple of 79, so the wrap
    // points fall at different offsets within each piece.
    for (int round = 0; round < 7; ++round) list.Append(text.substr(0, 37 + round * 61));
    std::string joined;
    for (const std::string& item : list.Items()) {
        EXPECT_LT(item.size(), LogList::kWrapColumn);
        joined += item;
    }
    size_t total = 0;
    // 7 * 37 + 61 * (0 + 1 + ... + 6) = 259 + 1281 = 1540 characters expected in total.
    for (int round = 0; round < 7; ++round) total += 37 + round * 61;
    EXPECT_EQ(joined.size(), total);  // nothing lost, nothing doubled
}

TEST(LogList, DropsTheSixteenOldestAboveOneHundredTwentyEight) {
    LogList list;
    for (int i = 0; i < 128; ++i) list.Append("line " + std::to_string(i) + "\n");
    ASSERT_EQ(list.Items().size(), 128u);
    list.Append("line 128\n");
    ASSERT_EQ(list.Items().size(), 113u);
    EXPECT_EQ(list.Items().front(), "line 16");
    EXPECT_EQ(list.Items().back(), "line 128");
}

// 300 line ends in one Append each make a blank item, so trimming has to happen inside a single
// call. The result must lie in (kMaxItems - kDropCount, kMaxItems].
TEST(LogList, StaysBoundedWhenOneTextAddsManyItems) {
    LogList list;
    list.Append(std::string(300, '\n'));
    EXPECT_LE(list.Items().size(), LogList::kMaxItems);
    EXPECT_GT(list.Items().size(), LogList::kMaxItems - LogList::kDropCount);
}

// Version must rise on any Append, so a reader can tell that the items may have changed.
TEST(LogList, VersionGrowsWithEveryText) {
    LogList list;
    unsigned long long before = list.Version();
    list.Append("x");
    EXPECT_GT(list.Version(), before);
}

}  // namespace
