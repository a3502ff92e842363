/*
 * Integer and real parsing share two helpers. ScanInteger skips leading junk, reads a sign and
 * builds up the digits in 64 bits with a cap; CleanEnd decides the true or false result. Range
 * limits are worked out in 64 bits or doubles before saturating, and wrap-around uses the
 * remainder of the distance past a bound. Reals are rounded to thousandths before printf formats
 * them, and the printed text is then trimmed.
 */
#include "editor/ui/controls/spin_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
// Digits stop adding once the magnitude passes what a 32-bit value holds.
constexpr int64_t kMagnitudeCap = kIntMax + 1;

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(value < kIntMin ? kIntMin : value > kIntMax ? kIntMax : value);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts both kinds share: leading junk, sign and integer digits.
struct Scan {
    size_t pos = 0;
    bool skipped = false;
    bool negative = false;
    int64_t magnitude = 0;
};

Scan ScanInteger(std::string_view text, bool pointStarts) {
    Scan s;
    // With pointStarts set, a "." also stops the skipping, so ".5" reads as 0.5 with nothing
    // skipped.
    while (s.pos < text.size() && text[s.pos] != '-' && !IsDigit(text[s.pos]) &&
           !(pointStarts && text[s.pos] == '.')) {
        ++s.pos;
        s.skipped = true;
    }
    if (s.pos < text.size() && text[s.pos] == '-') {
        s.negative = true;
        ++s.pos;
    }
    for (; s.pos < text.size() && IsDigit(text[s.pos]); ++s.pos) {
        s.magnitude = s.magnitude * 10 + (text[s.pos] - '0');
        // The cap is 2^31, which keeps magnitude*10+9 within 64 bits and lets "-2147483648" read
        // exactly. "99999999999" saturates to 2147483647.
        if (s.magnitude > kMagnitudeCap) s.magnitude = kMagnitudeCap;
    }
    return s;
}

bool CleanEnd(const Scan& s, std::string_view text) {
    // Example: "12a" is clean because one character is left, but "12ab" is not. An empty text or a
    // lone "-" is clean with value 0.
    return !s.skipped && text.size() - s.pos <= 1;
}

// The remainder as C's "%" gives it (sign of the dividend).
int64_t Remainder(int64_t a, int64_t b) {
    return a % b;
}

double WrapDistance(double d, double r) {
    // Only a distance greater than r is reduced, so a distance of exactly r lands on the opposite
    // bound. Example, 0 to 1: 2.5 is 1.5 past max, which reduces to 0.5.
    if (d > r) d -= r * std::trunc(d / r);
    return d;
}

std::string Printf(const char* format, double value) {
    // The first call only measures the text; the buffer then has room for the terminating null and
    // is cut back afterwards.
    const int size = std::snprintf(nullptr, 0, format, value);
    if (size <= 0) return std::string();
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace

bool SpinParseInt(std::string_view text, int32_t* value) {
    const Scan s = ScanInteger(text, false);
    *value = Saturate(s.negative ? -s.magnitude : s.magnitude);
    return CleanEnd(s, text);
}

bool SpinParseReal(std::string_view text, double* value) {
    Scan s = ScanInteger(text, true);
    // A whole part of 2^31 fits only as a negative number, so a positive whole part is held to
    // 2^31-1.
    const int64_t whole = std::min(s.magnitude, s.negative ? kMagnitudeCap : kIntMax);
    double fraction = 0;
    if (s.pos < text.size() && text[s.pos] == '.') {
        ++s.pos;
        int64_t digits = 0;
        int count = 0;
        // Digits after the seventh stay unread, so "1.12345678" is clean but "1.123456789" is not.
        for (; count < 7 && s.pos < text.size() && IsDigit(text[s.pos]); ++s.pos, ++count)
            digits = digits * 10 + (text[s.pos] - '0');
        fraction = static_cast<double>(digits) / std::pow(10.0, count);
    }
    const double magnitude = static_cast<double>(whole) + fraction;
    *value = s.negative ? -magnitude : magnitude;
    return CleanEnd(s, text);
}

void SpinLimitInt(int32_t* value, int32_t min, int32_t max, bool wrap) {
    if (min == max) return;
    int64_t v = *value;
    if (!wrap) {
        if (v < min) v = min;
        if (v > max) v = max;
    } else {
        const int64_t r = int64_t(max) - min;
        // Example, 0 to 360 with wrap: -30 gives 360-30=330, and 725 gives 0+365%360=5. -360 first
        // becomes 360, which the next test turns into 0.
        if (v < min) v = max - Remainder(int64_t(min) - v, r);
        if (v >= max) v = min + Remainder(v - max, r);
    }
    *value = Saturate(v);
}

void SpinLimitReal(double* value, double min, double max, bool wrap) {
    if (!(min < max)) return;
    double v = *value;
    if (!wrap) {
        if (v < min) v = min;
        if (v > max) v = max;
    } else {
        const double r = max - min;
        if (v < min) v = max - WrapDistance(min - v, r);
        if (v >= max) v = min + WrapDistance(v - max, r);
    }
    *value = v;
}

double SpinRoundThousandths(double value) {
    // The whole part is taken wide, so values beyond 32 bits keep it.
    const double whole = std::trunc(value);
    double f = (value - whole) * 1000.0;
    // Example: 1.2346 gives 234.6 thousandths, which round to 235, so the result is 1.235; -1.2346
    // gives -1.235.
    f = f > 0 ? std::trunc(f + 0.5) : std::trunc(f - 0.5);
    return whole + f * 0.001;
}

std::string SpinFormatInt(int32_t value) {
    return std::to_string(value);
}

std::string SpinFormatReal(double value) {
    std::string text = Printf("%3.3f", SpinRoundThousandths(value));
    const size_t point = text.find('.');
    if (point == std::string::npos) return text;
    while (text.size() > point + 2 && text.back() == '0') text.pop_back();
    return text;
}

int32_t SpinAddSteps(int32_t value, int count, int32_t step) {
    // The 64-bit product cannot overflow for 32-bit factors. Example: 2147483640 plus 20 steps of
    // 1 saturates to 2147483647.
    return Saturate(int64_t(value) + int64_t(count) * int64_t(step));
}
