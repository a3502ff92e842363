#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Errors a CLex reports through GetLastError.
enum CLEXERR : int32_t {
    CLEXERR_NONE = 0,
    CLEXERR_LINE_TOO_LONG = 1,  // a line of 1024 or more characters; copies of it are cut
};

// The line reader under every text parser of the editor. An object indexes the lines of a text
// that the caller keeps in memory (it never owns or changes it) and hands them out one by one,
// skipping blank and "//" comment lines, or searches for a line by its first word with
// wrap-around. A line ends at '\n'; a '\r' before it stays part of the line.
class CLex {
public:
    static constexpr int kMaxLineSize = 1024;

    // Indexes the lines of text (length bytes, need not end in a zero byte).
    CLex(const char* text, long length);
    virtual ~CLex();

    // Makes line n the next line; 0 (and no change) when n is outside the text, else 1.
    int setPosAtLine(int n);
    // The next line as it stands, without its '\n'; null at the end. For all lines but the last,
    // a pointer into the caller's text (not zero-terminated, see getLineLen); the last line is a
    // zero-terminated copy, cut at 1024 characters, without trailing line ends.
    const char* getNextUnformLine();
    // The next line that is not blank and not a "//" comment, leading blanks and tabs removed, as
    // a zero-terminated copy of at most 1024 characters; null at the end.
    char* getNextLine();
    // The next line that starts (after blanks and tabs) with word, ignoring case, searching on from
    // the next line and once around from the top; a copy from its first non-blank character.
    // The line after it becomes the next line. Null, and the next line unchanged, when none is found.
    char* searchToLine(const char* word);
    // As searchToLine, and the word must end there (end of line, blank, tab, '\r' or '\n').
    char* searchToLineEx(const char* word);

    // Byte offset of the next line in the text (the text length when no line is left).
    long getPos() const;
    // Start of the line last read, in the caller's text; null before the first read.
    const char* getCurrLinePos() const;
    int getCurrLine() const { return next_line - 1; }
    int getLineNum() const { return next_line; }
    int getLineLen() const { return line_length; }
    int getLinesNumber() const { return line_count; }
    const char* getBuf() const { return text; }
    int getBufSize() const { return text_length; }
    CLEXERR GetLastError() const { return last_error; }
    static int GetMaxLineSize() { return kMaxLineSize; }

    // Position of pattern in text before the end of its line ('\n', '\r' or a zero byte); null
    // when it is not there. An empty pattern is found at the start.
    static const char* LineStrStr(const char* text, const char* pattern);

    // Token and number scanning over any zero-terminated text, without an object.
    // A blank is ' ' or '\t' unless said otherwise; a line end is '\n' or '\r'.

    // State of the one token iteration (exported; one iteration runs at a time).
    static const char* gettoken_buf;     // where the iteration continues
    static int gettoken_buflen;          // characters left; negative when the iteration has ended
    static int gettoken_tokenlen;        // length of the token last returned
    static const char* gettoken_delims;  // extra separator characters, or null
    // Message callback stored by SetMessageProc; the lexer never calls it.
    static int (*message_box)(int);

    // Starts an iteration over at most length characters of one line and returns its first token.
    // Tokens are separated by blanks, tabs and the characters of delims; a zero byte, a line end or
    // the end of the length ends the iteration. Tokens point into text and are not terminated.
    static const char* GetFirstToken(const char* text, int length, const char* delims);
    // The next token of the iteration, or null.
    static const char* GetNextToken();
    // As GetNextToken; a token starting with '"' runs to the closing quote (line ends included) and
    // comes back without its quotes.
    static const char* GetNextTokenEx();
    static int GetTokenLen();
    // Characters before the first blank, tab, line end, delimiter or the end; 0 for null or empty.
    static int GetFirstTokenSize(const char* text, const char* delims);
    // Start of token n (from 0) of the whole text (line ends separate too), or null.
    static const char* GetTokenPos(const char* text, int n, const char* delims);
    // The same without delimiters; length gets the token's length (0 when there is none).
    static const char* GetTokenPos(const char* text, int n, int& length);
    // Copies the first token into buffer (new[], grown as needed, the caller frees it with delete[]);
    // returns the start of the following token, or null. Without a token, buffer holds "".
    static const char* GetToken(const char* text, char*& buffer, int& length, int& capacity,
                                const char* delims);
    // Joins the next n tokens with single blanks into buffer (as GetToken); returns the start of
    // the token after them, or null. Fewer than n tokens leave "" and return null.
    static const char* GetTokenGroup(const char* text, int n, char*& buffer, int& length, int& capacity);

    // After blanks and tabs, an optional '-' and decimal digits; the position after the digits, or
    // null (value unchanged) when no digit follows. Values wrap modulo 2^32.
    static const char* ScanIntValue(const char* text, int& value);
    // After blanks and tabs, an optional '-', digits and an optional '.' with up to eleven used
    // fraction digits; the position after it, or null (value unchanged).
    static const char* ScanDoubleValue(const char* text, double& value);
    static const char* ScanFloatValue(const char* text, float& value);
    // A binary number between single quotes, rightmost digit bit 0; the position after the closing
    // quote, or null (value 0) when there is no quoted part or it is longer than 33 characters.
    static const char* ScanBinValue(const char* text, unsigned long& value);
    // Binary digits read backwards from the end of text (trailing blanks and line ends ignored).
    static unsigned long BinToLong(const char* text);
    // value as 4, 8, 16 or 32 binary digits (the fewest of these that hold it); buffer needs 33.
    static char* LongToBin(char* buffer, long value);
    // An optionally signed digit run: 1 and its value and length (sign included), else 0.
    static int IsDigit(const char* text, long* value, int* length);
    // 1 when the first n characters are an optional sign and digits only (a lone sign counts).
    static int IsDigit(const char* text, int n);
    // The first character that is not ' ' and the position after it; null at the end.
    static const char* NextChar(const char* text, char& c);
    // The text between open and close (blanks around it removed), at most size - 1 characters
    // copied to out; length gets the whole content's length. The position after close, or null.
    static const char* GetString(const char* text, char open, char* out, char close, int size, int& length);
    // One word up to the next ' ' (at most size - 1 characters); count = characters copied + 1.
    static const char* GetString(const char* text, char* out, int size, int& count);
    // c within the first n characters, before the end of the line; null when not there.
    static const char* StrChr(const char* text, int n, char c);
    static const char* LineStrChr(const char* text, char c);
    static void ReplaceChar(char* text, char from, char to);
    static void DeleteChar(char* text, char c);
    // Trims blanks, tabs and line ends at both ends in place; returns the new length.
    static int StringCrop(char* text);

    // Room that FormatFloat needs for any value.
    static constexpr size_t kFormatFloatSize = 320;
    // The number text of the level files: six decimals, trailing zeros dropped (3.0 gives "3",
    // 0.05 "0.05", -0.0000001 "-0"), always with a '.' as the decimal point. Values that are not
    // finite are written as 0. Null (and "" when size > 0) when size is too small.
    static char* FormatFloat(char* buffer, size_t size, double value);
    static std::string FormatFloat(double value);
    // Length of a brace block: the index of the end of the line whose '}' closes the first '{'
    // ("//" comments ignored), or -1 when the block does not close within length.
    static long GetDefinitionBlockSize(const char* text, long length);
    static void SetMessageProc(int (*callback)(int));

private:
    char* Search(const char* word, bool whole_word);
    // Copies n characters (at most 1024) into the line buffer and terminates it.
    char* CopyLine(const char* start, int n);

    const char* text;
    int32_t text_length;
    int32_t next_line;
    char line_buffer[kMaxLineSize + 4];
    int32_t line_length;
    int32_t line_count;
    std::vector<const char*> line_starts;  // one per line, then a null entry
    CLEXERR last_error;
};
