/*
 * Reads the fields of one level text line through a cursor, pos_, into the caller's text. Each
 * read first passes the blanks from pos_ with SkipBlanksFrom and checks the field at a local
 * pointer. It moves pos_ only once the whole field has been accepted, so a failed read leaves the
 * cursor where it was. Vector is the one read made of several reads; it puts the cursor back
 * itself. CopyLevelField and NextLevelLine are helpers that the level readers share.
 */
#include "level/files/level_line_scanner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "level/math/vec.h"
#include "library/lex.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* SkipBlanksFrom(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

}  // namespace

void LevelLineScanner::SkipBlanks() {
    pos_ = SkipBlanksFrom(pos_);
}

bool LevelLineScanner::AtEnd() {
    return *SkipBlanksFrom(pos_) == '\0';
}

bool LevelLineScanner::Literal(char c) {
    const char* p = SkipBlanksFrom(pos_);
    // Literal('\0') never succeeds, so the cursor cannot be moved past the text's terminating
    // zero.
    if (*p != c || c == '\0') return false;
    pos_ = p + 1;
    return true;
}

bool LevelLineScanner::Char(char& out) {
    const char* p = SkipBlanksFrom(pos_);
    if (*p == '\0') return false;
    out = *p;
    pos_ = p + 1;
    return true;
}

bool LevelLineScanner::Real(float& out) {
    const char* p = SkipBlanksFrom(pos_);
    bool negative = false;
    // std::from_chars takes no '+', so the sign is read here and applied to the result: "-.5" is
    // parsed as 0.5 and gives -0.5.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Only the plain decimal forms; from_chars would also take "inf", "nan"
    // and hexadecimal digits.
    const char* q = p;
    while (IsDigit(*q)) ++q;
    bool digits = q != p;
    if (*q == '.') {
        ++q;
        const char* fraction = q;
        while (IsDigit(*q)) ++q;
        digits = digits || q != fraction;
    }
    if (!digits) return false;
    // An exponent counts only with digits after it: in "2.5e" or "2.5e+" the real ends before the
    // 'e', which is left for the next read.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            q = e;
        }
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(p, q, value, std::chars_format::general);
    // A value too large for a float, such as "1e40", makes from_chars report an error, and the
    // read fails with the cursor unmoved.
    if (error != std::errc() || end != q || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    pos_ = q;
    return true;
}

bool LevelLineScanner::Int(int32_t& out) {
    const char* p = SkipBlanksFrom(pos_);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return false;
    int64_t value = 0;
    for (; IsDigit(*p); ++p)
        if (value <= int64_t(INT_MAX) + 1) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = int32_t(value);
    pos_ = p;
    return true;
}

bool LevelLineScanner::Hex(uint32_t& out) {
    const char* p = SkipBlanksFrom(pos_);
    // The "0x" is passed only when a hex digit follows it: "0x" alone reads as 0 and leaves "x"
    // for the next read.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
    if (HexDigit(*p) < 0) return false;
    uint32_t value = 0;
    // Unsigned arithmetic wraps, so "1FFFFFFFF" gives 0xFFFFFFFF.
    for (; HexDigit(*p) >= 0; ++p) value = value * 16u + uint32_t(HexDigit(*p));
    out = value;
    pos_ = p;
    return true;
}

// start points into the scanned text itself and stays usable only as long as that text does.
bool LevelLineScanner::Word(const char*& start, size_t& length) {
    const char* p = SkipBlanksFrom(pos_);
    if (*p == '\0') return false;
    const char* q = p;
    while (*q && !IsBlank(*q)) ++q;
    start = p;
    length = size_t(q - p);
    pos_ = q;
    return true;
}

bool LevelLineScanner::Word(char* out, size_t size) {
    const char* start;
    size_t length;
    if (!Word(start, length)) return false;
    CopyLevelField(out, size, start, long(length));
    return true;
}

bool LevelLineScanner::Bits(uint32_t& out) {
    const char* start;
    size_t length;
    if (!Word(start, length)) return false;
    // BinToLong reads from the end of its text: hand it the word alone.
    // Only the last 32 digits can matter.
    const size_t kept = length > 32 ? 32 : length;
    char digits[33];
    // For a 40-digit word, digits 8 through 39 are copied, which are the last 32.
    std::memcpy(digits, start + (length - kept), kept);
    digits[kept] = '\0';
    out = uint32_t(CLex::BinToLong(digits));
    return true;
}

bool LevelLineScanner::Vector(CVec3& out) {
    const char* start = pos_;
    CVec3 v;
    if (Literal('(') && Real(v.x) && Real(v.y) && Real(v.z) && Literal(')')) {
        out = v;
        return true;
    }
    pos_ = start;
    return false;
}

// Counts with a local pointer, so the cursor does not move.
int LevelLineScanner::WordsLeft() const {
    int count = 0;
    const char* p = pos_;
    while (true) {
        p = SkipBlanksFrom(p);
        if (*p == '\0') return count;
        ++count;
        while (*p && !IsBlank(*p)) ++p;
    }
}

void CopyLevelField(char* out, size_t size, const char* text, long length) {
    // With no room at all nothing is written; a null text gives an empty field.
    if (!out || size == 0) return;
    size_t n = 0;
    if (text) {
        const size_t limit = size - 1;
        if (length < 0)
            while (n < limit && text[n]) ++n;
        else
            n = size_t(length) < limit ? size_t(length) : limit;
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

char* NextLevelLine(CLex& lex) {
    while (char* line = lex.getNextLine())
        if (*SkipBlanksFrom(line) != '\0') return line;
    return nullptr;
}
