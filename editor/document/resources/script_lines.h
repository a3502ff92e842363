#pragma once
// The lines of a script as the scanner reads them: "//" and "#" comments cut,
// block comments (also over several lines) blanked out, tabs made blanks, the
// line trimmed; lines left empty are skipped. Lines are cut at 1024
// characters.

#include <string>
#include <string_view>

#include "library/lex.h"

// Prepares one raw line; false when nothing is left of it. inBlockComment
// carries a block comment from line to line.
bool PrepareScriptLine(std::string& line, bool& inBlockComment);

class CScriptLines {
public:
    CScriptLines(const char* text, long length);

    // A line of the text is longer than the lexer's limit (1024).
    bool HasLongLine() const { return lex_.GetLastError() == CLEXERR_LINE_TOO_LONG; }

    // The next prepared line; false at the end. fresh is false for a line
    // given back by Unread (it was seen before).
    bool Next(std::string& line, bool* fresh = nullptr);
    // The line last returned becomes the next one again.
    void Unread();

    // Of the line last returned: its number from 1, the byte offset of its
    // start, the offset of the line after it (the text's length at the end).
    int LineNumber() const { return lineNumber_; }
    long LineStart() const { return lineStart_; }
    long NextLineStart() const { return nextLineStart_; }
    std::string_view Text() const { return {lex_.getBuf(), static_cast<size_t>(lex_.getBufSize())}; }

private:
    CLex lex_;
    bool inBlockComment_ = false;
    bool unread_ = false;
    std::string last_;
    int lineNumber_ = 0;
    long lineStart_ = 0;
    long nextLineStart_ = 0;
};
