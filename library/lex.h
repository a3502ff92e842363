#pragma once
#include <cstdint>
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
