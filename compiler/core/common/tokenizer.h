#pragma once
// Splits a text into words for the command line, the level source and the
// object lines: words are separated by blanks and line ends, a word in double
// quotes may hold blanks, and "//" starts a comment that runs to the end of
// the line. Errors in the text are critical errors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Tokenizer {
public:
    // Longest token; a longer one is the critical error " \nE712".
    static constexpr size_t kMaxToken = 127;

    // Reads buffer[0, length), which the tokenizer does not own and which must
    // outlive it. A zero byte ends the text early.
    Tokenizer(const char* buffer, size_t length);

    // Moves to the next token. Returns false at the end of the text. When
    // crossLines is false the token must stand on the current line: a line
    // end, a comment or the end of the text before it is the critical error
    // " \nInvalid line %i". The last token of a text is returned also when no
    // line end follows it.
    bool GetToken(bool crossLines);

    // The next GetToken returns the current token again.
    void UngetToken() { unget_ = true; }

    const char* Token() const { return token_; }
    // Line of the cursor, counted from 1.
    int Line() const { return line_; }

    // The current token as a number, read like the C library's atof and atoi
    // (text that is no number gives 0, trailing text is ignored).
    double TokenFloat() const;
    int32_t TokenInt() const;

    // n tokens of the current line as floats; a missing one is the critical
    // error "Syntax error reading vector, line %d" (at a line end the line
    // check of GetToken speaks first).
    void ReadFloats(float* out, int n);
    // n tokens of the current line as integers appended to the list; same
    // error.
    void ReadInts(std::vector<int32_t>& list, int n);
    // The next token (it may stand on a following line) and n - 1 further
    // tokens of its line, joined with one blank each; a missing token is the
    // critical error "Syntax error parsing line %d".
    std::string ReadTokens(int n);

    // How many tokens stand between the cursor and the end of the current
    // line, a token handed back with UngetToken included: GetToken(false)
    // succeeds that many times. A comment ends the line. Lets readers tell
    // an optional same-line value from a missing one without an error.
    int TokensLeftOnLine() const;
    // Bytes of text after the cursor; readers check counts against it before
    // they trust them.
    size_t BytesLeft() const;

private:
    const char* cursor_;
    const char* end_;
    int line_ = 1;
    bool unget_ = false;
    char token_[kMaxToken + 1] = {};
};
