/*
 * Scans the first line of text for pattern, trying every start position in turn; strcspn bounds
 * that line, so a match never crosses '\r', '\n' or the terminator.
 */
#include <cstring>

#include "library/lex.h"

const char* CLex::LineStrStr(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    const size_t n = std::strlen(pattern);
    const size_t line = std::strcspn(text, "\r\n");
    if (n > line) return nullptr;
    for (size_t at = 0; at + n <= line; ++at) {
        if (std::memcmp(text + at, pattern, n) == 0) return text + at;
    }
    return nullptr;
}
