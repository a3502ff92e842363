/*
 * Tests LevelRecordIndex, which is built once from a CLex's lines. Find(opening, from) then
 * returns the 0-based line of the next record opening that matches, at or after line from,
 * wrapping once to the top, or -1 if there is none. IsOpening defines an opening: a word, one
 * blank, an integer, one blank and a brace, with nothing before or after. A randomized test checks
 * that Find agrees with SearchedLine, a search done with the lexer itself, from every line of
 * texts full of near-misses. Clear empties the index.
 */
#include "level/files/level_record_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/lex.h"

namespace {

// What the readers found before the index: the lexer's search from a line
// on, then once more from the top. The 0-based line found, or -1.
int SearchedLine(CLex& lex, const std::string& opening, int from) {
    // Within the text: the search starts at line from.
    if (from < lex.getLinesNumber()) {
        lex.setPosAtLine(from);
    } else {
        // Past the last line: stand at the end, as the reader does.
        lex.setPosAtLine(lex.getLinesNumber() - 1);
        // Reading the last line leaves the lexer past it, so the first search finds nothing and
        // the wrap below does the work.
        lex.getNextUnformLine();
    }
    const char* line = lex.searchToLine(opening.c_str());
    if (!line && from > 0) {
        lex.setPosAtLine(0);
        line = lex.searchToLine(opening.c_str());
    }
    // After a hit the lexer stands one line past it, hence the - 1.
    return line ? lex.getLineNum() - 1 : -1;
}

TEST(LevelRecordIndex, OpeningsAreAWordABlankANumberAndABrace) {
    // Only the exact shape passes. Two blanks, a tab, a leading blank, a non-number, a missing
    // word or text after the brace each fail.
    const struct {
        const char* text;
        bool opening;
    } cases[] = {
        {"object 3 {", true},
        {"Light 12 {", true},
        {"x{ -4 {", true},
        {"object 3 {x", false},
        {"object 3", false},
        {"object  3 {", false},
        {"object\t3 {", false},
        {" object 3 {", false},
        {"object x {", false},
        {"3 {", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelRecordIndex::IsOpening(c.text), c.opening) << c.text;
}

TEST(LevelRecordIndex, FindsTheNextRecordFromALineAndWrapsOnce) {
    const std::string text =
        "blocks 2\r\n"
        "block 1 {   // one\r\n"  // 1
        "}\n"
        "\t OBJECT 3 {\n"  // 3
        "object 3  {\n"
        "object 3 {  // again\n"  // 5
        "object 30 {\n"           // 6
        "light 2 {";              // 7, the last line has no line end
    // The lexer is built over the text's bytes, including the last line that has no line end.
    CLex lex(text.data(), long(text.size()));
    LevelRecordIndex index;
    EXPECT_FALSE(index.IsBuilt());
    index.Build(lex);
    EXPECT_TRUE(index.IsBuilt());
    // Building the index leaves the lexer at the top.
    EXPECT_EQ(lex.getLineNum(), 0);
    const struct {
        const char* opening;
        int from, line;
    } cases[] = {
        {"object 3 {", 0, 3},  {"object 3 {", 4, 5}, {"object 3 {", 6, 3},
        {"Object 30 {", 0, 6}, {"block 1 {", 2, 1},  {"light 2 {", 0, 7},
        {"block 2 {", 0, -1},  {"object 3", 0, -1},  {"LIGHT 2 {", 99, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.Find(c.opening, c.from), c.line) << c.opening << " from " << c.from;
    index.Clear();
    EXPECT_FALSE(index.IsBuilt());
    // After Clear nothing is found.
    EXPECT_EQ(index.Find("object 3 {", 0), -1);
}

// On texts of near-misses the index finds exactly the lines the lexer's
// search finds, from every line.
TEST(LevelRecordIndex, AgreesWithTheLexersSearch) {
    // Repeated entries make the common forms more likely to be picked.
    const char* const leads[] = {"", "", "  ", "\t", "// "};
    const char* const words[] = {"object", "OBJECT", "block", "light", "Light", "x{", "object3"};
    const char* const gaps[] = {" ", " ", "  ", "\t"};
    const char* const numbers[] = {"0", "3", "3", "03", "-3", "12", "x"};
    const char* const tails[] = {" {", " {", " {  // name", " {x", "{", "", " }"};
    const char* const ends[] = {"\n", "\n", "\r\n"};
    // A fixed seed makes every failing text reproducible.
    std::mt19937 random(41);
    auto pick = [&random](const auto& list) { return list[random() % std::size(list)]; };
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += std::string(pick(leads)) + pick(words) + pick(gaps) + pick(numbers) + pick(tails) +
                    pick(ends);
        CLex lex(text.data(), long(text.size()));
        LevelRecordIndex index;
        index.Build(lex);
        for (const char* word : {"object", "Block", "light", "x{"})
            for (const char* number : {"0", "3", "03", "-3", "12"}) {
                // The searched openings always have single blanks and the brace, while the texts
                // vary each part.
                const std::string opening = std::string(word) + " " + number + " {";
                // The bound is inclusive, so a start past the last line is covered too.
                for (int from = 0; from <= lex.getLinesNumber(); ++from)
                    ASSERT_EQ(index.Find(opening, from), SearchedLine(lex, opening, from))
                        << opening << " from " << from << " in\n"
                        << text;
            }
    }
}

}  // namespace
