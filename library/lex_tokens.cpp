/*
 * Splits text into tokens in two ways. GetFirstToken starts an iteration kept in static CLex
 * members, which GetNextToken, GetNextTokenEx and GetTokenLen continue, so only one such iteration
 * runs at a time in the program; its tokens are pointers into the text, not terminated, sized by
 * GetTokenLen, and it stops at the first line end, zero byte or end of the given length.
 * GetTokenPos, GetToken and GetTokenGroup instead walk a zero-terminated text from its start,
 * treat line ends as separators too, and copy tokens into a caller's growable buffer.
 */
#include <cstring>
#include <new>

#include "library/lex.h"

const char* CLex::gettoken_buf = nullptr;
int CLex::gettoken_buflen = -1;
int CLex::gettoken_tokenlen = 0;
const char* CLex::gettoken_delims = nullptr;
int (*CLex::message_box)(int) = nullptr;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
bool IsDelim(char c, const char* delims) {
    return delims && c != 0 && std::strchr(delims, c) != nullptr;
}
// Separates tokens of a whole text: blanks, tabs, line ends and the delimiters.
bool IsSeparator(char c, const char* delims) {
    return IsBlank(c) || IsLineEnd(c) || IsDelim(c, delims);
}

// Makes sure buffer can take size bytes (the old contents are not kept).
bool Reserve(char*& buffer, int& capacity, long size) {
    // Only grows: a buffer that is already large enough is kept, and when allocation fails the old
    // buffer and capacity stay as they were.
    if (buffer && size <= capacity) return true;
    char* grown = new (std::nothrow) char[static_cast<size_t>(size)];
    if (!grown) return false;
    delete[] buffer;
    buffer = grown;
    capacity = static_cast<int>(size);
    return true;
}

// Leaves an empty text in buffer, creating a small one when there is none.
void StoreEmpty(char*& buffer, int& length, int& capacity) {
    length = 0;
    // If this allocation fails, buffer is left null and capacity 0, so callers can get a null
    // buffer back.
    if (!buffer || capacity <= 0) {
        delete[] buffer;
        buffer = new (std::nothrow) char[4];
        capacity = buffer ? 4 : 0;
    }
    if (buffer) buffer[0] = 0;
}

}  // namespace

const char* CLex::GetFirstToken(const char* text, int length, const char* delims) {
    gettoken_buf = text;
    gettoken_buflen = length;
    gettoken_tokenlen = 0;
    gettoken_delims = delims;
    return GetNextToken();
}

const char* CLex::GetNextToken() {
    gettoken_tokenlen = 0;
    if (!gettoken_buf || gettoken_buflen < 0) return nullptr;
    const char* p = gettoken_buf;
    int left = gettoken_buflen;
    // Leading blanks and delimiters are skipped within the remaining length; line ends are not, so
    // a line end before any token ends the iteration.
    while (left > 0 && (IsBlank(*p) || IsDelim(*p, gettoken_delims))) {
        ++p;
        --left;
    }
    if (left <= 0 || *p == 0 || IsLineEnd(*p)) {
        gettoken_buf = p;
        gettoken_buflen = 0;
        return nullptr;
    }
    const char* token = p;
    ++p;
    --left;
    // The position rests on the character that ended the token: a separator is skipped by the
    // next call, a zero byte or line end ends the iteration there.
    while (left > 0 && *p != 0 && !IsLineEnd(*p) && !IsBlank(*p) && !IsDelim(*p, gettoken_delims)) {
        ++p;
        --left;
    }
    gettoken_buf = p;
    gettoken_buflen = left;
    gettoken_tokenlen = static_cast<int>(p - token);
    return token;
}

const char* CLex::GetNextTokenEx() {
    const char* before = gettoken_buf;
    const int before_left = gettoken_buflen;
    const char* token = GetNextToken();
    if (!token || *token != '"') return token;
    // The closing quote may lie beyond the token's own end, even on a later line.
    const char* end = before + before_left;
    const char* close = token + 1;
    while (close < end && *close != 0 && *close != '"') ++close;
    // Without a closing quote inside the range, the plain token is returned with its opening quote
    // included.
    if (close >= end || *close != '"') return token;
    // Example: for "\"a b\" c" with length 7, GetNextToken stops at the blank after "a, the
    // closing quote is at offset 4, so the token becomes a b with length 3 and scanning resumes at
    // offset 5 with 2 left.
    gettoken_tokenlen = static_cast<int>(close - (token + 1));
    gettoken_buf = close + 1;
    gettoken_buflen = static_cast<int>(end - gettoken_buf);
    return token + 1;
}

int CLex::GetTokenLen() {
    return gettoken_tokenlen;
}

int CLex::GetFirstTokenSize(const char* text, const char* delims) {
    if (!text) return 0;
    int n = 0;
    while (text[n] != 0 && !IsSeparator(text[n], delims)) ++n;
    return n;
}

const char* CLex::GetTokenPos(const char* text, int n, const char* delims) {
    if (!text || n < 0) return nullptr;
    const char* p = text;
    for (int index = 0;; ++index) {
        while (*p != 0 && IsSeparator(*p, delims)) ++p;
        if (*p == 0) return nullptr;
        if (index == n) return p;
        while (*p != 0 && !IsSeparator(*p, delims)) ++p;
    }
}

const char* CLex::GetTokenPos(const char* text, int n, int& length) {
    // With null delimiters only blanks, tabs and line ends separate tokens here; length is 0 when
    // there is no n-th token.
    const char* p = GetTokenPos(text, n, static_cast<const char*>(nullptr));
    length = GetFirstTokenSize(p, nullptr);
    return p;
}

const char* CLex::GetToken(const char* text, char*& buffer, int& length, int& capacity, const char* delims) {
    const char* token = GetTokenPos(text, 0, delims);
    if (!token) {
        StoreEmpty(buffer, length, capacity);
        return nullptr;
    }
    const int n = GetFirstTokenSize(token, delims);
    if (!Reserve(buffer, capacity, static_cast<long>(n) + 1)) {
        StoreEmpty(buffer, length, capacity);
        return nullptr;
    }
    std::memcpy(buffer, token, static_cast<size_t>(n));
    buffer[n] = 0;
    length = n;
    // Returns where the following token starts, or null when none is left, so repeated calls can
    // walk a text.
    return GetTokenPos(token + n, 0, delims);
}

const char* CLex::GetTokenGroup(const char* text, int n, char*& buffer, int& length, int& capacity) {
    if (n <= 0) {
        StoreEmpty(buffer, length, capacity);
        return text;
    }
    const char* first = GetTokenPos(text, 0, static_cast<const char*>(nullptr));
    // Measure the group first: the tokens and one blank between each two.
    const char* p = first;
    long total = 0;
    // Example: "a  b\tc d" with n 3 measures 1 + 2 + 2 = 5 and is stored as "a b c", and the
    // result points at "d". For n <= 0 the buffer is emptied and text returned as it is; with
    // fewer than n tokens the result is null.
    for (int i = 0; i < n; ++i) {
        if (!p) {
            StoreEmpty(buffer, length, capacity);
            return nullptr;
        }
        const int size = GetFirstTokenSize(p, nullptr);
        total += size + (i > 0 ? 1 : 0);
        p = GetTokenPos(p + size, 0, static_cast<const char*>(nullptr));
    }
    // The total has to fit length's int before the buffer is sized for it.
    if (total >= INT32_MAX || !Reserve(buffer, capacity, total + 1)) {
        StoreEmpty(buffer, length, capacity);
        return nullptr;
    }
    char* out = buffer;
    const char* token = first;
    for (int i = 0; i < n; ++i) {
        const int size = GetFirstTokenSize(token, nullptr);
        if (i > 0) *out++ = ' ';
        std::memcpy(out, token, static_cast<size_t>(size));
        out += size;
        token = GetTokenPos(token + size, 0, static_cast<const char*>(nullptr));
    }
    *out = 0;
    length = static_cast<int>(total);
    return token;
}
