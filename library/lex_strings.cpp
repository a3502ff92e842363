/*
 * Scans and edits C strings for the lexer: reading a character, a bracketed string or a
 * blank-ended word, searching within one line, replacing, deleting and trimming in place, and
 * measuring a brace block. Most readers skip only plain spaces, not tabs, and return a position in
 * the text to continue from, or null on null or exhausted input, so calls chain along a text.
 * SetMessageProc stores the callback in the static message_box that the token file defines.
 */
#include <algorithm>
#include <cstring>

#include "library/lex.h"

namespace {

bool IsSpaceOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const char* CLex::NextChar(const char* text, char& c) {
    if (!text) return nullptr;
    while (*text == ' ') ++text;
    if (*text == 0) return nullptr;
    c = *text;
    return text + 1;
}

const char* CLex::GetString(const char* text, char open, char* out, char close, int size, int& length) {
    if (!text || open == 0 || close == 0) return nullptr;
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p != open) return nullptr;
    ++p;
    while (*p == ' ') ++p;
    const char* start = p;
    // The closing character is searched to the end of the text, across line ends, and the trailing
    // spaces before it are then dropped. Example: "( ab )" with '(' and ')' gives length 2, out
    // "ab", and a result just past ')'.
    const char* end = std::strchr(start, close);
    if (!end) return nullptr;
    const char* last = end;
    while (last > start && last[-1] == ' ') --last;
    length = static_cast<int>(last - start);
    // length is the full trimmed length even when out is too small, since the copy is cut to size
    // - 1 bytes; out is left untouched when nothing lies between the brackets.
    if (out && size > 1 && length > 0) {
        const int n = std::min(length, size - 1);
        std::memcpy(out, start, static_cast<size_t>(n));
        out[n] = 0;
    }
    return end + 1;
}

const char* CLex::GetString(const char* text, char* out, int size, int& count) {
    if (!text || !out || size <= 0) return nullptr;
    while (*text == ' ') ++text;
    if (*text == 0) return nullptr;
    int n = 0;
    while (n < size - 1 && text[n] != 0 && text[n] != ' ') {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
    // count includes the terminating zero; the result points at the blank or zero that ended the
    // word, or at the first uncopied byte when out filled up.
    count = n + 1;
    return text + n;
}

const char* CLex::StrChr(const char* text, int n, char c) {
    if (!text) return nullptr;
    for (int i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch == 0 || ch == '\n' || ch == '\r') return nullptr;
        if (ch == c) return text + i;
    }
    return nullptr;
}

const char* CLex::LineStrChr(const char* text, char c) {
    if (!text) return nullptr;
    for (; *text != 0 && *text != '\n' && *text != '\r'; ++text) {
        if (*text == c) return text;
    }
    return nullptr;
}

void CLex::ReplaceChar(char* text, char from, char to) {
    if (!text || from == 0) return;
    for (; *text; ++text) {
        if (*text == from) *text = to;
    }
}

void CLex::DeleteChar(char* text, char c) {
    if (!text || c == 0) return;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in != c) *out++ = *in;
    }
    *out = 0;
}

int CLex::StringCrop(char* text) {
    if (!text) return 0;
    const char* start = text;
    while (IsSpaceOrLineEnd(*start)) ++start;
    size_t n = std::strlen(start);
    while (n > 0 && IsSpaceOrLineEnd(start[n - 1])) --n;
    std::memmove(text, start, n);
    text[n] = 0;
    return static_cast<int>(n);
}

long CLex::GetDefinitionBlockSize(const char* text, long length) {
    if (!text) return -1;
    long depth = 0;
    for (long pos = 0; pos < length;) {
        long end = pos;
        while (end < length && text[end] != '\n') ++end;
        // Only the first 1024 characters of a line count, up to a "//" comment or a zero byte.
        const char* line = text + pos;
        const long look = std::min<long>(end - pos, kMaxLineSize);
        long cut = 0;
        while (cut < look && line[cut] != 0 &&
               !(line[cut] == '/' && cut + 1 < look && line[cut + 1] == '/')) {
            ++cut;
        }
        // All opening braces of a line count before its closing ones, so "{ }" on one line at
        // depth 0 returns that line's end. Example: "a {\n {\n }\n}" reaches depth 2, drops to 1
        // on the third line, and returns the end of the fourth line.
        depth += std::count(line, line + cut, '{');
        for (long i = 0; i < cut; ++i) {
            if (line[i] != '}') continue;
            if (depth == 1) return end;
            --depth;
        }
        pos = end + 1;
    }
    return -1;
}

void CLex::SetMessageProc(int (*callback)(int)) {
    message_box = callback;
}
