/*
 * The constructor builds one table of line starts, and every reader then works from the next_line
 * cursor. getNextUnformLine is the base reader, and getNextLine and Search filter what it returns.
 * CopyLine fills the single line_buffer that all returned copies point to, so each read overwrites
 * the previous copy.
 */
#include "library/lex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/os/case_lookup.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
// Moves line past its leading blanks and tabs, n counting what is left of it.
void SkipLeadingBlanks(const char*& line, int& n) {
    while (n > 0 && IsBlank(*line)) {
        ++line;
        --n;
    }
}

}  // namespace

CLex::CLex(const char* text_in, long length)
    : text(text_in), text_length(0), next_line(0), line_length(0), line_count(0), last_error(CLEXERR_NONE) {
    line_buffer[0] = 0;
    if (!text) {
        text = "";
        length = 0;
    }
    // A negative length gives an empty text, and a length above INT32_MAX is cut to it.
    text_length = static_cast<int32_t>(std::clamp<long>(length, 0, INT32_MAX));

    line_starts.reserve(1024);
    const char* line = text;
    const char* const end = text + text_length;
    // At least one start is always pushed, so an empty text has one empty line; "a\nb\n" gives
    // starts 0, 2 and 4 and three lines, the last one empty.
    for (;;) {
        line_starts.push_back(line);
        const char* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        // Characters of the line, its '\n' counted.
        const long size = feed ? feed + 1 - line : end - line;
        // This only records the error; the line itself is cut later, when CopyLine copies it.
        if (size >= kMaxLineSize) last_error = CLEXERR_LINE_TOO_LONG;
        if (!feed) break;
        line = feed + 1;
    }
    line_count = static_cast<int32_t>(line_starts.size());
    // The null entry after the last start is not counted in line_count.
    line_starts.push_back(nullptr);
    line_starts.shrink_to_fit();
}

CLex::~CLex() = default;

int CLex::setPosAtLine(int n) {
    if (n < 0 || n >= line_count) return 0;
    next_line = n;
    return 1;
}

char* CLex::CopyLine(const char* start, int n) {
    n = std::clamp(n, 0, kMaxLineSize);
    // memmove, because start may already point into line_buffer, as when getNextLine passes on the
    // copied last line.
    std::memmove(line_buffer, start, static_cast<size_t>(n));
    line_buffer[n] = 0;
    line_length = n;
    return line_buffer;
}

const char* CLex::getNextUnformLine() {
    if (next_line >= line_count) return nullptr;
    const int index = next_line++;
    const char* start = line_starts[index];
    if (index + 1 < line_count) {
        line_length = static_cast<int32_t>(line_starts[index + 1] - start - 1);
        return start;
    }
    // The last line has no following start, and the text need not end in a zero byte, so it is
    // copied to get a terminator; at most two trailing '\r' or '\n' characters are then dropped.
    CopyLine(start, static_cast<int>(text + text_length - start));
    for (int i = 0; i < 2 && line_length > 0 && IsLineEnd(line_buffer[line_length - 1]); ++i) {
        line_buffer[--line_length] = 0;
    }
    return line_buffer;
}

char* CLex::getNextLine() {
    for (;;) {
        const char* line = getNextUnformLine();
        if (!line) return nullptr;
        int n = line_length;
        SkipLeadingBlanks(line, n);
        if (n == 0 || (n >= 2 && line[0] == '/' && line[1] == '/')) continue;
        return CopyLine(line, n);
    }
}

char* CLex::searchToLine(const char* word) {
    return Search(word, false);
}

char* CLex::searchToLineEx(const char* word) {
    return Search(word, true);
}

char* CLex::Search(const char* word, bool whole_word) {
    if (!word) return nullptr;
    const int n = static_cast<int>(std::strlen(word));
    const int start = next_line;
    for (;;) {
        if (next_line >= line_count) {
            // A search from the top has seen every line already.
            if (start == 0) break;
            // The search wraps to the top once; lines before start are examined only after this
            // reset.
            next_line = 0;
        }
        const int index = next_line;
        // The line read last before the call is never examined.
        if (index == start - 1) break;
        const char* line = getNextUnformLine();
        int length = line_length;
        SkipLeadingBlanks(line, length);
        // A line shorter than the word cannot start with it.
        if (length < n) continue;
        bool equal = true;
        for (int i = 0; i < n && equal; ++i) equal = plat::AsciiLower(line[i]) == plat::AsciiLower(word[i]);
        if (!equal) continue;
        const int copied = std::min(length, static_cast<int>(kMaxLineSize));
        // When the word fills the whole copy it ends the line and counts as whole, so "size"
        // matches "SIZE" and "size 3" but not "sizes".
        if (whole_word && n < copied && !IsBlank(line[n]) && !IsLineEnd(line[n])) continue;
        return CopyLine(line, copied);
    }
    // On failure the cursor goes back to where the call found it.
    next_line = start;
    return nullptr;
}

long CLex::getPos() const {
    if (next_line >= line_count) return text_length;
    return static_cast<long>(line_starts[next_line] - text);
}

const char* CLex::getCurrLinePos() const {
    // A next_line of 0 means that nothing has been read yet.
    if (next_line <= 0 || next_line > line_count) return nullptr;
    return line_starts[next_line - 1];
}
