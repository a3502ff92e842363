#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "library/lex.h"

namespace {

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}
const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Reads a digit run modulo 2^32, as the 32-bit readers always did; unsigned, so that a long run
// wraps instead of overflowing a signed integer.
const char* ReadDigits32(const char* p, uint32_t& value) {
    value = 0;
    while (IsDigitChar(*p)) value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    return p;
}

int32_t Signed(uint32_t magnitude, bool negative) {
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

// The start of a number the scanners take: blanks and tabs, an optional '-', then a digit. The
// position of that digit, or null when none follows.
const char* NumberStart(const char* text, bool& negative) {
    const char* p = SkipBlanks(text);
    negative = *p == '-';
    if (negative) ++p;
    return IsDigitChar(*p) ? p : nullptr;
}

// The '0'/'1' digits before `end`, read backwards, the last one bit 0; any other character ends
// them. Flag words are 32 bits wide, so digits above bit 31 are ignored.
unsigned long BitsBackwards(const char* begin, const char* end) {
    unsigned long value = 0;
    int bit = 0;
    for (const char* p = end; p > begin; ++bit) {
        const char c = *--p;
        if (c != '0' && c != '1') break;
        if (c == '1' && bit < 32) value |= 1ul << bit;
    }
    return value;
}

const char* TrimEnd(const char* begin, const char* end) {
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n')) --end;
    return end;
}

}  // namespace

const char* CLex::ScanIntValue(const char* text, int& value) {
    if (!text) return nullptr;
    bool negative;
    const char* p = NumberStart(text, negative);
    if (!p) return nullptr;
    uint32_t magnitude;
    p = ReadDigits32(p, magnitude);
    value = Signed(magnitude, negative);
    return p;
}

const char* CLex::ScanDoubleValue(const char* text, double& value) {
    if (!text) return nullptr;
    bool negative;
    const char* p = NumberStart(text, negative);
    if (!p) return nullptr;
    // The whole part is accumulated without wrapping, so that every number FormatFloat writes
    // reads back (a 32-bit accumulator turned 5000000000 into 705032704).
    double whole = 0;
    while (IsDigitChar(*p)) whole = whole * 10 + (*p++ - '0');
    uint64_t numerator = 0;
    uint64_t scale = 1;
    if (*p == '.') {
        ++p;
        constexpr uint64_t kMaxScale = 10000000000ull;  // eleven digits at most; the rest are passed over
        while (IsDigitChar(*p)) {
            if (scale <= kMaxScale) {
                numerator = numerator * 10 + static_cast<uint64_t>(*p - '0');
                scale *= 10;
            }
            ++p;
        }
    }
    double result = whole;
    if (numerator != 0) result += static_cast<double>(numerator) / static_cast<double>(scale);
    value = negative ? -result : result;
    return p;
}

const char* CLex::ScanFloatValue(const char* text, float& value) {
    double scanned = value;
    const char* end = ScanDoubleValue(text, scanned);
    if (end) value = static_cast<float>(scanned);
    return end;
}

const char* CLex::ScanBinValue(const char* text, unsigned long& value) {
    value = 0;
    char digits[34] = {};
    int length = 0;
    const char* end = GetString(text, '\'', digits, '\'', 33, length);
    if (!end || length > 33) return nullptr;
    const char* last = TrimEnd(digits, digits + std::strlen(digits));
    value = BitsBackwards(digits, last);
    return end;
}

unsigned long CLex::BinToLong(const char* text) {
    if (!text) return 0;
    return BitsBackwards(text, TrimEnd(text, text + std::strlen(text)));
}

char* CLex::LongToBin(char* buffer, long value) {
    if (!buffer) return nullptr;
    const uint32_t bits = static_cast<uint32_t>(value);
    int digits = 4;
    if (bits >= 0x10000u) {
        digits = 32;
    } else if (bits & 0xFF00u) {
        digits = 16;
    } else if (bits & 0xF0u) {
        digits = 8;
    }
    for (int i = 0; i < digits; ++i) buffer[i] = ((bits >> (digits - 1 - i)) & 1u) ? '1' : '0';
    buffer[digits] = 0;
    return buffer;
}

int CLex::IsDigit(const char* text, long* value, int* length) {
    if (!text) return 0;
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!IsDigitChar(*p)) return 0;
    uint32_t magnitude;
    p = ReadDigits32(p, magnitude);
    if (value) *value = Signed(magnitude, negative);
    if (length) *length = static_cast<int>(p - text);
    return 1;
}

int CLex::IsDigit(const char* text, int n) {
    if (!text || n <= 0) return 0;
    int i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    for (; i < n; ++i) {
        if (!IsDigitChar(text[i])) return 0;
    }
    return 1;
}

char* CLex::FormatFloat(char* buffer, size_t size, double value) {
    if (!buffer || size == 0) return nullptr;
    // A level file must never hold "nan" or "inf": no reader takes them back.
    if (!std::isfinite(value)) value = 0;
    // to_chars is the "%f" text without the locale's decimal comma (the editor runs with the
    // user's locale, the files need a '.').
    char text[kFormatFloatSize];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    if (error != std::errc()) {
        buffer[0] = 0;
        return nullptr;
    }
    size_t n = static_cast<size_t>(end - text);
    if (const char* point = static_cast<const char*>(std::memchr(text, '.', n))) {
        const size_t first = static_cast<size_t>(point - text) + 1;
        while (n > first + 1 && text[n - 1] == '0') --n;
        if (n == first + 1 && text[first] == '0') n = first - 1;
    }
    if (n + 1 > size) {
        buffer[0] = 0;
        return nullptr;
    }
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return buffer;
}

std::string CLex::FormatFloat(double value) {
    char text[kFormatFloatSize];
    return FormatFloat(text, sizeof text, value) ? std::string(text) : std::string("0");
}
