/*
 * Tests the tokenizer, which splits a byte buffer into words, quoted strings and // comments while
 * keeping a line count. It raises critical errors for long tokens, open quotes and tokens missing
 * from the current line. GetToken(true) may cross line ends, while GetToken(false) must find its
 * token on the same line. UngetToken hands the last token back, and the number, list and counting
 * readers build on these calls.
 */
#include "compiler/core/common/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

// All tokens of a text read with lines crossed.
std::vector<std::string> Tokens(const std::string& text) {
    // Reading stops at the first false from GetToken, which comes at the buffer end or at a zero
    // byte.
    Tokenizer tokenizer(text.data(), text.size());
    std::vector<std::string> tokens;
    while (tokenizer.GetToken(true)) tokens.push_back(tokenizer.Token());
    return tokens;
}

using source_test::CriticalMessage;

using Words = std::vector<std::string>;

TEST(Tokenizer, SplitsWordsQuotesAndComments) {
    struct Case {
        std::string text;
        Words tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t\r\n ", {}},
        {"a b\tc\r\nd", {"a", "b", "c", "d"}},
        {"\"-light rgb\" x", {"-light rgb", "x"}},
        {"\"\" x", {"", "x"}},
        {"a // b c\nd", {"a", "d"}},
        {"// only a comment", {}},
        {"a/b //c", {"a/b"}},
        {"a//b", {"a//b"}},
        {"\x01\x7f a", {"\x7f", "a"}},
        {"caf\xc3\xa9 x", {"caf\xc3\xa9", "x"}},
        // The last token of a text without a trailing line end is kept.
        {"1 2 3", {"1", "2", "3"}},
        {"a \"quoted at the end\"", {"a", "quoted at the end"}},
        {"/", {"/"}},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A comment starts only where a token would, so "a//b" stays one token. \x01 is skipped
        // like a blank, while \x7f and bytes above 0x7f are kept as token text.
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(Tokenizer, ZeroByteEndsTheText) {
    LogCapture capture;
    std::string text("a b\0c d", 7);
    EXPECT_EQ(Tokens(text), (Words{"a", "b"}));
    // The command line is read with its terminator inside the buffer.
    std::string line = "level -pal p";
    // The size includes the terminating zero, which ends the text just as the buffer end does.
    Tokenizer tokenizer(line.c_str(), line.size() + 1);
    Words tokens;
    while (tokenizer.GetToken(true)) tokens.push_back(tokenizer.Token());
    EXPECT_EQ(tokens, (Words{"level", "-pal", "p"}));
}

TEST(Tokenizer, CountsLines) {
    LogCapture capture;
    std::string text = "a\nb\r\n\n// c\nd";
    Tokenizer tokenizer(text.data(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.Line(), 1);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.Line(), 2);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_STREQ(tokenizer.Token(), "d");
    EXPECT_EQ(tokenizer.Line(), 5);
    EXPECT_FALSE(tokenizer.GetToken(true));
}

TEST(Tokenizer, UngetReturnsTheSameTokenAgain) {
    LogCapture capture;
    std::string text = "a b";
    Tokenizer tokenizer(text.data(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    tokenizer.UngetToken();
    ASSERT_TRUE(tokenizer.GetToken(false));
    EXPECT_STREQ(tokenizer.Token(), "a");
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_STREQ(tokenizer.Token(), "b");
}

TEST(Tokenizer, TokenLengthLimit) {
    LogCapture capture;
    std::string ok(127, 'x');
    EXPECT_EQ(Tokens(ok + " y"), (Words{ok, "y"}));
    EXPECT_EQ(Tokens("\"" + ok + "\""), (Words{ok}));
    // 127 characters is the longest token, quoted or not; a 128th character raises E712.
    EXPECT_EQ(CriticalMessage([&] { Tokens(ok + "x"); }), " \nE712");
    EXPECT_EQ(CriticalMessage([&] { Tokens("\"" + ok + "x\""); }), " \nE712");
}

TEST(Tokenizer, UnclosedQuoteIsAnError) {
    LogCapture capture;
    std::string with_zero("\"abc\0def\"", 9);
    // A zero byte inside quotes ends the text, so the quote counts as unclosed.
    EXPECT_EQ(CriticalMessage([&] { Tokens(with_zero); }), " \nE711");
    EXPECT_EQ(CriticalMessage([&] { Tokens("\"abc"); }), " \nE711");
}

TEST(Tokenizer, SameLineTokensMustBeOnTheLine) {
    LogCapture capture;
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a\nb", " \nInvalid line 1"},
        {"a // comment\nb", " \nInvalid line 1"},
        {"a", " \nInvalid line 1"},
        {"x\ny\na   \r\nb", " \nInvalid line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message = CriticalMessage([&] {
            Tokenizer tokenizer(c.text.data(), c.text.size());
            for (;;) {
                ASSERT_TRUE(tokenizer.GetToken(true));
                if (std::string(tokenizer.Token()) == "a") break;
            }
            tokenizer.GetToken(false);
        });
        EXPECT_EQ(message, c.message);
    }
    std::string text = "a b";
    Tokenizer tokenizer(text.data(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    ASSERT_TRUE(tokenizer.GetToken(false));
    EXPECT_STREQ(tokenizer.Token(), "b");
}

TEST(Tokenizer, Numbers) {
    LogCapture capture;
    std::string text = "12 -3.5 abc 7x 1e2";
    Tokenizer tokenizer(text.data(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.TokenInt(), 12);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_DOUBLE_EQ(tokenizer.TokenFloat(), -3.5);
    // TokenInt reads only the leading integer, so "-3.5" gives -3 and "7x" gives 7; a word gives 0
    // for both readers.
    EXPECT_EQ(tokenizer.TokenInt(), -3);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.TokenInt(), 0);
    EXPECT_DOUBLE_EQ(tokenizer.TokenFloat(), 0.0);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.TokenInt(), 7);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_DOUBLE_EQ(tokenizer.TokenFloat(), 100.0);
}

TEST(Tokenizer, ReadFloatsAndInts) {
    LogCapture capture;
    std::string text = "( 1 2.5 -3 )\n4 5 6";
    Tokenizer tokenizer(text.data(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    float v[3];
    // The three tokens after "(" are read as floats from the same line, leaving ")" for the
    // caller.
    tokenizer.ReadFloats(v, 3);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 2.5f);
    EXPECT_FLOAT_EQ(v[2], -3.0f);
    ASSERT_TRUE(tokenizer.GetToken(false));
    EXPECT_STREQ(tokenizer.Token(), ")");
    ASSERT_TRUE(tokenizer.GetToken(true));
    std::vector<int32_t> list = {9};
    // ReadInts appends: the list keeps its 9 and gains the two tokens that follow the "4" the
    // caller read itself.
    tokenizer.ReadInts(list, 2);
    EXPECT_EQ(list, (std::vector<int32_t>{9, 5, 6}));

    // A missing value at the end of the line: the line check speaks.
    std::string short_line = "1 2\n3";
    Tokenizer short_tokens(short_line.data(), short_line.size());
    EXPECT_EQ(CriticalMessage([&] {
                  ASSERT_TRUE(short_tokens.GetToken(true));
                  short_tokens.ReadFloats(v, 2);
              }),
              " \nInvalid line 1");
}

TEST(Tokenizer, ReadTokensJoinsALine) {
    LogCapture capture;
    std::string text = "\n\n  100 50 25 300 1\n}";
    Tokenizer tokenizer(text.data(), text.size());
    // Leading line ends are skipped, and the tokens are joined with single spaces.
    EXPECT_EQ(tokenizer.ReadTokens(4), "100 50 25 300");
    EXPECT_EQ(tokenizer.ReadTokens(1), "1");
    EXPECT_EQ(tokenizer.ReadTokens(1), "}");
    EXPECT_EQ(CriticalMessage([&] { tokenizer.ReadTokens(1); }), "Syntax error parsing line 4");

    std::string split = "a b\nc";
    Tokenizer split_tokens(split.data(), split.size());
    EXPECT_EQ(CriticalMessage([&] { split_tokens.ReadTokens(3); }), " \nInvalid line 1");
}

TEST(Tokenizer, CountsTheTokensLeftOnTheLine) {
    LogCapture capture;
    std::string text = "a b \"c d\" e\r\nf // g h\n\"open\nx\" y";
    Tokenizer tokenizer(text.data(), text.size());
    // Counting looks ahead without consuming anything: the quoted "c d" counts as one token, and
    // the bytes left are still the whole text.
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 4);
    EXPECT_EQ(tokenizer.BytesLeft(), text.size());
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 3);
    tokenizer.UngetToken();  // a token handed back counts
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 4);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tokenizer.GetToken(false));
    EXPECT_STREQ(tokenizer.Token(), "e");
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 0);
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_STREQ(tokenizer.Token(), "f");
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 0);  // the comment ends the line
    ASSERT_TRUE(tokenizer.GetToken(true));
    EXPECT_STREQ(tokenizer.Token(), "open\nx");  // a quote runs over the line end
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 1);
    // After "open\nx" only " y" is left, two bytes, and its one token sits on the line where the
    // quote ended.
    EXPECT_EQ(tokenizer.BytesLeft(), 2u);
    ASSERT_TRUE(tokenizer.GetToken(false));
    EXPECT_EQ(tokenizer.BytesLeft(), 0u);
    EXPECT_EQ(tokenizer.TokensLeftOnLine(), 0);

    std::string open_quote = "a \"b c";
    Tokenizer open_tokens(open_quote.data(), open_quote.size());
    // An unclosed quote is counted as a token here without any error, and a zero byte ends the
    // count.
    EXPECT_EQ(open_tokens.TokensLeftOnLine(), 2);
    std::string zero("a\0b", 3);
    Tokenizer zero_tokens(zero.data(), zero.size());
    EXPECT_EQ(zero_tokens.TokensLeftOnLine(), 1);
}

}  // namespace
