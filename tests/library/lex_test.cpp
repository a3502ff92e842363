/*
 * Tests CLex, a line reader over a caller's text buffer that indexes lines when constructed and
 * records an error when a line is too long. getNextLine returns lines with leading whitespace
 * removed, skipping blank lines and // comments. getNextUnformLine returns raw lines. Position
 * queries and setPosAtLine move through the index. searchToLine and searchToLineEx search from the
 * current line, wrapping to the top once. LineStrStr finds a pattern within a single line. Next
 * and Found turn a null result into "(null)" so that failures print readably.
 */
#include "library/lex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Next(CLex& lex) {
    const char* line = lex.getNextLine();
    return line ? std::string(line) : "(null)";
}

std::string Found(const char* line) {
    return line ? std::string(line) : "(null)";
}

// CLex keeps a pointer to the caller's text (see getBuf), so the string passed in must outlive any
// use of the lexer's lines.
CLex Make(const std::string& text) {
    return CLex(text.data(), static_cast<long>(text.size()));
}

TEST(Lex, LineIndex) {
    struct Case {
        std::string text;
        int lines;
    };
    // Each '\n' starts a new line, so the count is line feeds plus one. A lone '\r' does not start
    // a line, so "a\rb" is one line.
    const Case cases[] = {
        {"", 1}, {"a", 1}, {"a\n", 2}, {"a\nb\n", 3}, {"a\r\nb", 2}, {"\n\n", 3}, {"a\rb", 1},
    };
    for (const Case& c : cases) {
        CLex lex = Make(c.text);
        EXPECT_EQ(lex.getLinesNumber(), c.lines) << c.text;
        EXPECT_EQ(lex.GetLastError(), CLEXERR_NONE);
        EXPECT_EQ(lex.getBufSize(), static_cast<int>(c.text.size()));
        EXPECT_EQ(lex.getBuf(), c.text.data());
    }
    // A null buffer still counts one line but returns none.
    CLex none(nullptr, 10);
    EXPECT_EQ(none.getLinesNumber(), 1);
    EXPECT_EQ(none.getNextLine(), nullptr);
    EXPECT_EQ(CLex::GetMaxLineSize(), 1024);
}

TEST(Lex, TwoLinesEndedByLineFeeds) {
    const std::string text = "a\nb\n";
    CLex lex = Make(text);
    EXPECT_EQ(lex.getLinesNumber(), 3);
    // The index counts the empty line after the final '\n', but getNextLine does not return it.
    EXPECT_EQ(Next(lex), "a");
    EXPECT_EQ(Next(lex), "b");
    EXPECT_EQ(Next(lex), "(null)");
    EXPECT_EQ(lex.getNextLine(), nullptr);
}

TEST(Lex, CommentsAndBlankLinesAreSkipped) {
    const std::string text = "  // comment\n\n  key 1\n\t//x\n\t value\t2 \n//";
    CLex lex = Make(text);
    // Leading whitespace is stripped and trailing whitespace kept ("value\t2 "). getCurrLine is
    // the zero-based index of the line returned, so "  key 1" is 2.
    EXPECT_EQ(Next(lex), "key 1");
    EXPECT_EQ(lex.getLineLen(), 5);
    EXPECT_EQ(lex.getCurrLine(), 2);
    EXPECT_EQ(Next(lex), "value\t2 ");
    EXPECT_EQ(Next(lex), "(null)");
}

TEST(Lex, CrLfFileWithCommentsBlankLinesAndALongLine) {
    testing_support::TempDir dir;
    const std::string long_line(1500, 'L');
    const std::string content =
        "// header\r\n\r\nfirst 1\r\n  // indented comment\r\n" + long_line + "\r\n   \r\nsecond 2\r\nlast";
    testing_support::WriteText(dir.file("crlf.txt"), content);

    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("crlf.txt").c_str()));
    unsigned char* text = nullptr;
    long length = 0;
    file.GetText(&text, length);
    ASSERT_NE(text, nullptr);
    CLex lex(reinterpret_cast<const char*>(text), length);
    // Seven "\r\n" pairs give 8 lines.
    EXPECT_EQ(lex.getLinesNumber(), 8);
    // The 1500-character line sets the error, but indexing still covers the whole text.
    EXPECT_EQ(lex.GetLastError(), CLEXERR_LINE_TOO_LONG);

    // A blank line of a CR-LF text comes back as its '\r'.
    EXPECT_EQ(Next(lex), "\r");
    EXPECT_EQ(Next(lex), "first 1\r");
    // The over-long line is cut at 1024 characters.
    EXPECT_EQ(Next(lex), std::string(1024, 'L'));
    EXPECT_EQ(lex.getLineLen(), 1024);
    EXPECT_EQ(Next(lex), "\r");
    EXPECT_EQ(Next(lex), "second 2\r");
    EXPECT_EQ(Next(lex), "last");
    EXPECT_EQ(Next(lex), "(null)");
    delete[] text;
}

TEST(Lex, RawLinesOfACrLfText) {
    const std::string text = "a\r\nb";
    CLex lex = Make(text);
    // The raw line points into the buffer and is not terminated. Its length counts the '\r' but
    // not the '\n'.
    const char* first = lex.getNextUnformLine();
    EXPECT_EQ(first, text.data());  // a pointer into the caller's text
    EXPECT_EQ(lex.getLineLen(), 2);
    EXPECT_EQ(std::string(first, 2), "a\r");
    const char* last = lex.getNextUnformLine();
    ASSERT_NE(last, nullptr);
    // The last line is returned as a copy with a terminator.
    EXPECT_NE(last, text.data() + 3);  // the last line is a copy
    EXPECT_STREQ(last, "b");
    EXPECT_EQ(lex.getNextUnformLine(), nullptr);
}

TEST(Lex, LastRawLineDropsTrailingLineEnds) {
    struct Case {
        std::string text;
        std::string last;
    };
    const Case cases[] = {
        {"x\nb\r", "b"}, {"x\nb\r\r", "b"}, {"x\nb\r\r\r", "b\r"}, {"x\n", ""}, {"b", "b"},
    };
    for (const Case& c : cases) {
        CLex lex = Make(c.text);
        std::string last;
        while (const char* line = lex.getNextUnformLine()) last = line;
        EXPECT_EQ(last, c.last) << c.text;
    }
}

TEST(Lex, LastLineIsCutAt1024) {
    const std::string text = "x\n" + std::string(2000, 'z');
    CLex lex = Make(text);
    lex.getNextUnformLine();
    const char* last = lex.getNextUnformLine();
    // The copied last line is cut to 1024 characters as well.
    EXPECT_EQ(std::string(last), std::string(1024, 'z'));
    EXPECT_EQ(lex.getLineLen(), 1024);
}

TEST(Lex, LineOf1023CharactersAndItsLineFeedIsTooLong) {
    const std::string body(1023, 'c');
    // A line counts as too long when its characters plus its '\n' reach 1024. 1022 characters plus
    // '\n' pass, and a last line of 1023 without '\n' passes.
    EXPECT_EQ(Make(body + "\n").GetLastError(), CLEXERR_LINE_TOO_LONG);
    EXPECT_EQ(Make(body).GetLastError(), CLEXERR_NONE);
    EXPECT_EQ(Make("x\n" + body).GetLastError(), CLEXERR_NONE);
    EXPECT_EQ(Make(std::string(1022, 'c') + "\n").GetLastError(), CLEXERR_NONE);
}

TEST(Lex, PositionsAndSetPosAtLine) {
    const std::string text = "one\ntwo\nthree";
    CLex lex = Make(text);
    // Before any read there is no current line and the position is 0.
    EXPECT_EQ(lex.getCurrLinePos(), nullptr);
    EXPECT_EQ(lex.getPos(), 0);
    lex.getNextLine();
    EXPECT_EQ(lex.getCurrLinePos(), text.data());
    // getPos is the offset where the next line starts (4 after "one\n"). getLineNum is the index
    // of the next line, and getCurrLine is the index of the line just returned.
    EXPECT_EQ(lex.getPos(), 4);
    EXPECT_EQ(lex.getLineNum(), 1);
    EXPECT_EQ(lex.getCurrLine(), 0);

    EXPECT_EQ(lex.setPosAtLine(2), 1);
    EXPECT_EQ(lex.getPos(), 8);
    EXPECT_EQ(Next(lex), "three");
    EXPECT_EQ(lex.getCurrLinePos(), text.data() + 8);
    EXPECT_EQ(lex.getPos(), static_cast<long>(text.size()));
    EXPECT_EQ(lex.setPosAtLine(3), 0);
    EXPECT_EQ(lex.setPosAtLine(-1), 0);
    EXPECT_EQ(lex.getLineNum(), 3);
    EXPECT_EQ(lex.setPosAtLine(0), 1);
    EXPECT_EQ(Next(lex), "one");
}

TEST(Lex, SearchToLineAndEx) {
    const std::string text = "abcd\n  ABC x\n";
    CLex lex = Make(text);
    // The Ex form ignores case and needs a word end after the pattern, so it skips "abcd" and
    // finds "ABC x". The plain form accepts "abcd".
    EXPECT_EQ(Found(lex.searchToLineEx("abc")), "ABC x");
    EXPECT_EQ(lex.getLineNum(), 2);
    lex.setPosAtLine(0);
    EXPECT_EQ(Found(lex.searchToLine("abc")), "abcd");
    EXPECT_EQ(lex.getLineNum(), 1);
}

TEST(Lex, SearchToLineExAcceptsEveryWordEnd) {
    const std::string text = "keyX\nkey\r\nkey\tv\nkey";
    CLex lex = Make(text);
    // '\r', a tab and the end of the text all count as word ends, while "keyX" does not. Each
    // search starts after the line found last.
    EXPECT_EQ(Found(lex.searchToLineEx("KEY")), "key\r");
    EXPECT_EQ(Found(lex.searchToLineEx("key")), "key\tv");
    EXPECT_EQ(Found(lex.searchToLineEx("key")), "key");
    EXPECT_EQ(lex.getLineNum(), 4);
}

TEST(Lex, SearchWrapsAroundOnce) {
    const std::string text = "alpha 1\nbeta 2\ngamma 3\ndelta 4\n";
    CLex lex = Make(text);
    lex.setPosAtLine(3);
    // Found above the start after wrapping to the top.
    EXPECT_EQ(Found(lex.searchToLine("beta")), "beta 2");
    EXPECT_EQ(lex.getLineNum(), 2);
    // Found below the start without wrapping.
    EXPECT_EQ(Found(lex.searchToLine("delta")), "delta 4");
    EXPECT_EQ(lex.getLineNum(), 4);
    // From the end the search starts at the top.
    lex.setPosAtLine(4);
    EXPECT_EQ(Found(lex.searchToLine("alpha")), "alpha 1");
}

TEST(Lex, LineReadLastBeforeTheSearchIsNotExamined) {
    const std::string text = "alpha 1\nbeta 2\ngamma 3\n";
    CLex lex = Make(text);
    lex.setPosAtLine(2);
    EXPECT_EQ(lex.searchToLine("beta"), nullptr);
    EXPECT_EQ(lex.getLineNum(), 2);
    EXPECT_EQ(Found(lex.searchToLine("alpha")), "alpha 1");
}

TEST(Lex, FailedSearchesLeaveTheNextLine) {
    const std::string text = "alpha 1\nbeta 2\n";
    CLex lex = Make(text);
    EXPECT_EQ(lex.searchToLine("zeta"), nullptr);
    // A failed search leaves the next-line index where it was.
    EXPECT_EQ(lex.getLineNum(), 0);
    lex.setPosAtLine(1);
    EXPECT_EQ(lex.searchToLineEx("alp"), nullptr);
    EXPECT_EQ(lex.getLineNum(), 1);
    // A null pattern finds nothing.
    EXPECT_EQ(lex.searchToLine(nullptr), nullptr);
}

TEST(Lex, SearchFromTheTopNeverWraps) {
    const std::string text = "x\nalpha\n";
    CLex lex = Make(text);
    EXPECT_EQ(lex.searchToLine("zeta"), nullptr);
    EXPECT_EQ(lex.getLineNum(), 0);
    EXPECT_EQ(Found(lex.searchToLine("alpha")), "alpha");
    // From line 2 the search wraps to find the first line again.
    EXPECT_EQ(Found(lex.searchToLine("x")), "x");
    EXPECT_EQ(lex.getLineNum(), 1);
}

TEST(Lex, SearchCopiesLongLinesCut) {
    const std::string text = "key " + std::string(2000, 'v') + "\nother\n";
    CLex lex = Make(text);
    const char* line = lex.searchToLine("key");
    ASSERT_NE(line, nullptr);
    // A line found by search is copied and cut at 1024 characters, like getNextLine.
    EXPECT_EQ(std::string(line).size(), 1024u);
    EXPECT_EQ(lex.getLineLen(), 1024);
}

TEST(Lex, LineStrStrFindsThePatternBeforeTheLineEnd) {
    struct Case {
        const char* text;
        const char* pattern;
        int at;  // -1: not found
    };
    // The search stops at the first '\n' or '\r'. An empty pattern matches at the start, and a
    // pattern longer than the text fails.
    const Case cases[] = {
        {"key value", "val", 4},
        {"key value", "key", 0},
        {"key\nvalue", "val", -1},
        {"key\rvalue", "val", -1},
        {"abc", "abcd", -1},
        {"abc", "", 0},
        {"", "a", -1},
        {"aab", "ab", 1},
        {"x ab\n", "ab", 2},
    };
    for (const Case& c : cases) {
        const char* found = CLex::LineStrStr(c.text, c.pattern);
        if (c.at < 0) {
            EXPECT_EQ(found, nullptr) << c.text << " / " << c.pattern;
        } else {
            EXPECT_EQ(found, c.text + c.at) << c.text << " / " << c.pattern;
        }
    }
    // A null text or a null pattern gives null.
    EXPECT_EQ(CLex::LineStrStr(nullptr, "a"), nullptr);
    EXPECT_EQ(CLex::LineStrStr("a", nullptr), nullptr);
}

}  // namespace
