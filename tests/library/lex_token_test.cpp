/*
 * Checks CLex's tokenizing and string helpers: the GetFirstToken/GetNextToken walk, quoted tokens
 * through GetNextTokenEx, token positions and sizes, copies into caller-held growing buffers,
 * delimited strings, line-bounded character searches, in-place edits, brace-block measuring and
 * the stored message callback. The walk keeps its cursor in static members of CLex (gettoken_buf,
 * gettoken_buflen, gettoken_tokenlen). GetFirstToken must therefore start each walk, and only one
 * walk can run at a time. The tests read those members directly to check where the cursor rests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/lex.h"

namespace {

// Every token of an iteration, with GetNextToken or GetNextTokenEx.
std::vector<std::string> Tokens(const char* text, int length, const char* delims, bool ex = false) {
    std::vector<std::string> tokens;
    // GetFirstToken restarts the shared static cursor, each later call yields the token after it,
    // and the loop ends on the first null. Tokens point into the const text and carry no
    // terminator, so each is taken with GetTokenLen rather than as a C string.
    for (const char* t = CLex::GetFirstToken(text, length, delims); t;
         t = ex ? CLex::GetNextTokenEx() : CLex::GetNextToken()) {
        tokens.emplace_back(t, static_cast<size_t>(CLex::GetTokenLen()));
    }
    return tokens;
}

using Strings = std::vector<std::string>;

TEST(LexTokens, IterationTable) {
    struct Case {
        const char* text;
        int length;  // -1: the whole text
        const char* delims;
        Strings tokens;
    };
    // Reading the rows: blanks separate tokens even when delimiters are given, and runs of
    // delimiters give no empty tokens. A line end stops the walk, and a length of 5 over "abc def"
    // cuts the second token to "d".
    const Case cases[] = {
        {"a,b  c", -1, ",", {"a", "b", "c"}},
        {"  key  1 2.5\t x", -1, nullptr, {"key", "1", "2.5", "x"}},
        {",,a,,", -1, ",", {"a"}},
        {"a b\nc d", -1, nullptr, {"a", "b"}},  // a line end ends the iteration
        {"a b\r\nc", -1, nullptr, {"a", "b"}},
        {"abc def", 5, nullptr, {"abc", "d"}},  // the length ends it too
        {"a(b)c", -1, "()", {"a", "b", "c"}},
        {"", -1, nullptr, {}},
        {"   \t ", -1, nullptr, {}},
    };
    for (const Case& c : cases) {
        // GetFirstToken returns null for a negative length, as the next test shows, so -1 is
        // turned into the text's own length here.
        const int length = c.length < 0 ? static_cast<int>(std::strlen(c.text)) : c.length;
        EXPECT_EQ(Tokens(c.text, length, c.delims), c.tokens) << c.text;
    }
}

TEST(LexTokens, IterationStateIsVisible) {
    const char* text = "ab cd";
    EXPECT_EQ(CLex::GetFirstToken(text, 5, nullptr), text);
    // The first token "ab" is two characters long, and the cursor keeps 5 - 2 = 3 characters from
    // where it stopped.
    EXPECT_EQ(CLex::gettoken_tokenlen, 2);
    EXPECT_EQ(CLex::gettoken_buf, text + 2);  // rests on the blank that ended the token
    EXPECT_EQ(CLex::gettoken_buflen, 3);
    EXPECT_EQ(CLex::GetNextToken(), text + 3);
    // Once the walk runs out it returns null and reports a token length of 0, and further calls
    // stay ended.
    EXPECT_EQ(CLex::GetNextToken(), nullptr);
    EXPECT_EQ(CLex::GetTokenLen(), 0);
    EXPECT_EQ(CLex::GetNextToken(), nullptr);
    // No iteration at all.
    EXPECT_EQ(CLex::GetFirstToken(nullptr, 10, nullptr), nullptr);
    EXPECT_EQ(CLex::GetFirstToken("abc", -1, nullptr), nullptr);
}

TEST(LexTokens, QuotedTokens) {
    const char* text = "name \"two words\" next";
    // GetNextTokenEx takes a run from an opening to a closing quote as one token and drops both
    // quotes.
    EXPECT_EQ(Tokens(text, static_cast<int>(std::strlen(text)), nullptr, true),
              (Strings{"name", "two words", "next"}));
    // The first token comes from GetNextToken, quotes and all.
    const char* first = "\"a b\"";
    EXPECT_EQ(Tokens(first, static_cast<int>(std::strlen(first)), nullptr, true), (Strings{"\"a", "b\""}));
    // The closing quote may lie on a later line.
    const char* spread = "key \"a\nb\" c";
    // The quoted token carries the line end inside it, and the walk goes on to "c" after it,
    // although an unquoted line end would stop the walk.
    EXPECT_EQ(Tokens(spread, static_cast<int>(std::strlen(spread)), nullptr, true),
              (Strings{"key", "a\nb", "c"}));
    // Without a closing quote the plain token stands, quote included.
    const char* open = "k \"abc def";
    EXPECT_EQ(Tokens(open, static_cast<int>(std::strlen(open)), nullptr, true),
              (Strings{"k", "\"abc", "def"}));
    // An empty quoted token.
    const char* empty = "k \"\" x";
    EXPECT_EQ(Tokens(empty, static_cast<int>(std::strlen(empty)), nullptr, true), (Strings{"k", "", "x"}));
    // The closing quote is looked for only within the iteration's length.
    const char* cut = "k \"ab\"";
    // The first five characters are k, a blank, the quote, a and b, so the closing quote at offset
    // 5 lies outside and the opening quote stays in the token.
    EXPECT_EQ(Tokens(cut, 5, nullptr, true), (Strings{"k", "\"ab"}));
}

TEST(LexTokens, TokenPositionsAndSizes) {
    const char* text = " one,two\n three";
    // With ',' as delimiter, token 0 starts after the leading blank at offset 1, token 1 right
    // after the comma at offset 5, and token 2 at offset 10 past the line end and blank.
    EXPECT_EQ(CLex::GetTokenPos(text, 0, ","), text + 1);
    EXPECT_EQ(CLex::GetTokenPos(text, 1, ","), text + 5);
    EXPECT_EQ(CLex::GetTokenPos(text, 2, ","), text + 10);  // line ends do not stop the walk
    EXPECT_EQ(CLex::GetTokenPos(text, 3, ","), nullptr);
    EXPECT_EQ(CLex::GetTokenPos(text, -1, ","), nullptr);
    EXPECT_EQ(CLex::GetTokenPos(nullptr, 0, ","), nullptr);
    // This overload uses no delimiters and also reports the token's length: token 1 is "three",
    // five characters, and a miss sets the length to 0.
    int length = -1;
    EXPECT_EQ(CLex::GetTokenPos(text, 1, length), text + 10);  // no delimiters: "one,two" is one token
    EXPECT_EQ(length, 5);
    EXPECT_EQ(CLex::GetTokenPos(text, 2, length), nullptr);
    EXPECT_EQ(length, 0);

    // GetFirstTokenSize counts from the very first character, without skipping blanks, until a
    // blank, a delimiter or a line end, so a leading blank gives 0.
    EXPECT_EQ(CLex::GetFirstTokenSize("abc def", nullptr), 3);
    EXPECT_EQ(CLex::GetFirstTokenSize("ab,c", ","), 2);
    EXPECT_EQ(CLex::GetFirstTokenSize("abc\r\n", nullptr), 3);
    EXPECT_EQ(CLex::GetFirstTokenSize(" abc", nullptr), 0);
    EXPECT_EQ(CLex::GetFirstTokenSize("", nullptr), 0);
    EXPECT_EQ(CLex::GetFirstTokenSize(nullptr, nullptr), 0);
}

TEST(LexTokens, GetTokenCopiesIntoAGrowingBuffer) {
    char* buffer = nullptr;
    int length = -1;
    int capacity = 0;
    const char* text = "  first second";
    // The buffer starts null with capacity 0. GetToken fits it to the token plus its terminating
    // zero, so "first" gives capacity 5 + 1 = 6. It returns where the next token starts, offset 8
    // past the blank.
    const char* next = CLex::GetToken(text, buffer, length, capacity, nullptr);
    EXPECT_STREQ(buffer, "first");
    EXPECT_EQ(length, 5);
    EXPECT_EQ(capacity, 6);
    EXPECT_EQ(next, text + 8);
    next = CLex::GetToken(next, buffer, length, capacity, nullptr);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(capacity, 7);
    EXPECT_EQ(next, nullptr);
    // A shorter token reuses the buffer.
    CLex::GetToken("ab", buffer, length, capacity, nullptr);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(capacity, 7);
    // No token: an empty text.
    EXPECT_EQ(CLex::GetToken("   ", buffer, length, capacity, nullptr), nullptr);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(length, 0);
    // The caller owns the buffer GetToken grew and frees it with delete[].
    delete[] buffer;

    char* fresh = nullptr;
    int fresh_capacity = 0;
    // Even with a null text a null buffer is allocated, here with capacity 4, holding an empty
    // string, so the buffer can be read after the call.
    EXPECT_EQ(CLex::GetToken(nullptr, fresh, length, fresh_capacity, nullptr), nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh, "");
    EXPECT_EQ(fresh_capacity, 4);
    delete[] fresh;

    char* word = nullptr;
    int word_capacity = 0;
    // With ',' as delimiter the return points at the next token "b" past the comma.
    EXPECT_STREQ(CLex::GetToken("a,b", word, length, word_capacity, ","), "b");
    EXPECT_STREQ(word, "a");
    delete[] word;
}

TEST(LexTokens, GetTokenGroupJoinsTokens) {
    char* buffer = nullptr;
    int length = 0;
    int capacity = 0;
    const char* text = " a  bb\tc d";
    // Three tokens are copied with one blank between them, whatever blanks or tabs separated them:
    // "a bb c" is 6 characters long, and the return is offset 9, the start of "d".
    const char* next = CLex::GetTokenGroup(text, 3, buffer, length, capacity);
    EXPECT_STREQ(buffer, "a bb c");
    EXPECT_EQ(length, 6);
    EXPECT_EQ(next, text + 9);
    EXPECT_EQ(CLex::GetTokenGroup(next, 1, buffer, length, capacity), nullptr);  // the group ended the text
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(CLex::GetTokenGroup(text, 5, buffer, length, capacity), nullptr);  // too few tokens
    // A short group leaves the buffer empty with length 0 instead of holding the tokens it did
    // find.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(CLex::GetTokenGroup(text, 0, buffer, length, capacity), text);  // an empty group
    EXPECT_STREQ(buffer, "");
    delete[] buffer;
}

TEST(LexStrings, NextCharAndWords) {
    char c = 'x';
    const char* text = "  =a";
    // NextChar skips blanks, stores the first other character in c and returns the position just
    // after it: offset 2 holds '=', so the result is offset 3.
    EXPECT_EQ(CLex::NextChar(text, c), text + 3);
    EXPECT_EQ(c, '=');
    EXPECT_EQ(CLex::NextChar("   ", c), nullptr);
    EXPECT_EQ(CLex::NextChar(nullptr, c), nullptr);

    char word[5];
    int count = 0;
    const char* line = "  word next";
    // GetString skips leading blanks, copies the word and returns the position just after it,
    // offset 6 for "word" starting at offset 2; count comes out as 5 here.
    EXPECT_EQ(CLex::GetString(line, word, sizeof word, count), line + 6);
    EXPECT_STREQ(word, "word");
    EXPECT_EQ(count, 5);
    const char* longer = "abcdefg";
    EXPECT_EQ(CLex::GetString(longer, word, sizeof word, count), longer + 4);  // cut at size - 1
    EXPECT_STREQ(word, "abcd");
    EXPECT_EQ(CLex::GetString("   ", word, sizeof word, count), nullptr);
}

TEST(LexStrings, DelimitedStrings) {
    struct Case {
        const char* text;
        char open, close;
        const char* content;  // null: not found
        int length;
        int after;  // offset of the result
    };
    const Case cases[] = {
        {"'1'", '\'', '\'', "1", 1, 3},
        {"  ( a b  ) x", '(', ')', "a b", 3, 10},
        {"\"\" rest", '"', '"', "", 0, 2},
        {"x'1'", '\'', '\'', nullptr, 0, 0},   // the first non-blank must open
        {"'abc", '\'', '\'', nullptr, 0, 0},   // no close
        {"\t'1'", '\'', '\'', nullptr, 0, 0},  // only ' ' counts as a blank
    };
    // The output starts as "untouched" so each row can tell whether GetString wrote it at all.
    for (const Case& c : cases) {
        char out[16] = "untouched";
        int length = -1;
        // This overload skips leading spaces, requires the open character next and returns just
        // past the close. For "  ( a b  ) x" the content is trimmed to "a b" and the return is
        // offset 10.
        const char* end = CLex::GetString(c.text, c.open, out, c.close, sizeof out, length);
        if (!c.content) {
            EXPECT_EQ(end, nullptr) << c.text;
            continue;
        }
        EXPECT_EQ(end, c.text + c.after) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        // An empty content, as in the row with two double quotes, leaves the output unwritten, so
        // that row expects "untouched".
        EXPECT_STREQ(out, c.length ? c.content : "untouched") << c.text;
    }
    // The length is the whole content's, the copy at most size - 1 characters.
    char small[3];
    int length = 0;
    CLex::GetString("[abcdef]", '[', small, ']', sizeof small, length);
    EXPECT_EQ(length, 6);
    EXPECT_STREQ(small, "ab");
}

TEST(LexStrings, CharacterSearchStopsAtTheLineEnd) {
    const char* text = "ab=c\nd=e";
    // StrChr searches within the given length and stops at the line end: '=' at offset 2 is found
    // with length 10 but not with length 2, and neither 'd' after the line end nor '\n' itself is
    // found.
    EXPECT_EQ(CLex::StrChr(text, 10, '='), text + 2);
    EXPECT_EQ(CLex::StrChr(text, 2, '='), nullptr);
    EXPECT_EQ(CLex::StrChr(text, 10, 'd'), nullptr);
    EXPECT_EQ(CLex::StrChr(text, 10, '\n'), nullptr);
    EXPECT_EQ(CLex::StrChr(nullptr, 10, 'a'), nullptr);
    // LineStrChr takes no length and stops at a line end, and a lone '\r' ends the line too.
    EXPECT_EQ(CLex::LineStrChr(text, 'c'), text + 3);
    EXPECT_EQ(CLex::LineStrChr(text, 'e'), nullptr);
    EXPECT_EQ(CLex::LineStrChr("a\rb", 'b'), nullptr);
}

TEST(LexStrings, EditsInPlace) {
    char text[] = "a_b_c";
    CLex::ReplaceChar(text, '_', ' ');
    EXPECT_STREQ(text, "a b c");
    // DeleteChar removes every blank and closes the gaps in place.
    CLex::DeleteChar(text, ' ');
    EXPECT_STREQ(text, "abc");
    // Replacing the character 0 leaves the string as it was, so the terminator is not replaced.
    CLex::ReplaceChar(text, 0, 'x');
    EXPECT_STREQ(text, "abc");

    char padded[] = " \t name value\r\n";
    // StringCrop trims blanks, tabs and line-end characters from both ends, moves the rest to the
    // start of the array and returns the new length, 10 for "name value".
    EXPECT_EQ(CLex::StringCrop(padded), 10);
    EXPECT_STREQ(padded, "name value");
    char blank[] = " \r\n\t";
    EXPECT_EQ(CLex::StringCrop(blank), 0);
    EXPECT_STREQ(blank, "");
    EXPECT_EQ(CLex::StringCrop(nullptr), 0);
}

TEST(LexStrings, DefinitionBlockSize) {
    const std::string text = "x {\ny { }\n}\nz\n";
    // The block opens at the first '{' and ends at its matching '}'. In this text that brace is
    // the 11th character, so the size runs through it but not past its line end.
    EXPECT_EQ(CLex::GetDefinitionBlockSize(text.c_str(), static_cast<long>(text.size())), 11);
    // A brace in a comment does not count; the last line may end without '\n'.
    const std::string comment = "a { // }\n}";
    // Ten characters: the '}' after "//" is skipped, and the block closes on the last character.
    EXPECT_EQ(CLex::GetDefinitionBlockSize(comment.c_str(), static_cast<long>(comment.size())), 10);
    const std::string open = "a {\n{ }\n";
    // A block that never closes gives -1.
    EXPECT_EQ(CLex::GetDefinitionBlockSize(open.c_str(), static_cast<long>(open.size())), -1);
    // The walk stops at the length given.
    EXPECT_EQ(CLex::GetDefinitionBlockSize(text.c_str(), 9), -1);
    // Only the first 1024 characters of a line are looked at.
    const std::string long_line = "{\n" + std::string(1024, ' ') + "}\n}";
    // The '}' on the second line sits at column 1024 and is not looked at, so the block closes on
    // the last character and its size is the whole text.
    EXPECT_EQ(CLex::GetDefinitionBlockSize(long_line.c_str(), static_cast<long>(long_line.size())),
              static_cast<long>(long_line.size()));
    EXPECT_EQ(CLex::GetDefinitionBlockSize(nullptr, 10), -1);
}

int StoredCallback(int value) {
    return value + 1;
}

TEST(LexStrings, MessageProcIsStored) {
    CLex::SetMessageProc(StoredCallback);
    ASSERT_EQ(CLex::message_box, &StoredCallback);
    EXPECT_EQ(CLex::message_box(1), 2);
    // message_box is a static member, so the test clears it and leaves no callback behind for
    // later tests.
    CLex::SetMessageProc(nullptr);
    EXPECT_EQ(CLex::message_box, nullptr);
}

}  // namespace
