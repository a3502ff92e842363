#include "platform/ui/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace plat {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// "&H1F", "&O17" or "&17": the run time read these as 16-bit values when they
// fit in 16 bits and as 32-bit values otherwise, both signed.
size_t ScanRadix(std::string_view s, double* value, bool* overflow) {
    if (s.size() < 2 || s[0] != '&') return 0;
    size_t i = 1;
    int base = 8;
    if (s[i] == 'h' || s[i] == 'H') {
        base = 16;
        ++i;
    } else if (s[i] == 'o' || s[i] == 'O') {
        ++i;
    }
    uint64_t v = 0;
    size_t start = i;
    for (; i < s.size() && DigitValue(s[i]) < base; ++i) {
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(s[i]));
        if (v > 0xFFFFFFFFu) {
            *overflow = true;
            return i + 1;
        }
    }
    if (i == start) {
        *value = 0;
        return 0;
    }
    if (v <= 0xFFFF)
        *value = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return i;
}

// Roughly the power of ten of a number in from_chars form ("-0.00123e-400"):
// positive for numbers far above 1, negative for those far below.
long DecimalMagnitude(const std::string& clean) {
    size_t i = clean[0] == '-' ? 1 : 0;
    long integerDigits = 0, leadingZeros = 0;
    bool seenNonZero = false;
    for (; i < clean.size() && IsDigit(clean[i]); ++i) {
        if (clean[i] != '0') seenNonZero = true;
        if (seenNonZero) ++integerDigits;
    }
    if (i < clean.size() && clean[i] == '.')
        for (++i; i < clean.size() && IsDigit(clean[i]) && !seenNonZero; ++i) {
            if (clean[i] != '0')
                seenNonZero = true;
            else
                ++leadingZeros;
        }
    while (i < clean.size() && clean[i] != 'e') ++i;
    long exponent = 0;
    if (i < clean.size()) {
        ++i;
        bool negative = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        for (; i < clean.size(); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (clean[i] - '0');
        if (negative) exponent = -exponent;
    }
    return integerDigits > 0 ? integerDigits + exponent : exponent - leadingZeros;
}

// The longest prefix of s that reads as a decimal number: sign, digits,
// decimal point, digits, exponent (E or D, the latter for double precision).
// Returns the characters used (0 when s does not begin with a number) and
// puts the value into *value; *overflow is set when it does not fit.
size_t ScanDecimal(std::string_view s, double* value, bool* overflow) {
    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) clean += s[i];
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) clean += s[i];
    }
    if (mantissaDigits == 0) {
        *value = 0;
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        size_t digits = 0;
        for (; j < s.size() && IsDigit(s[j]); ++j, ++digits) exponent += s[j];
        // A bare "E" does not belong to the number.
        if (digits > 0) {
            clean += exponent;
            i = j;
        }
    }
    if (clean.size() > 1 && clean[0] == '.') clean.insert(0, "0");
    if (clean.size() > 2 && clean[0] == '-' && clean[1] == '.') clean.insert(1, "0");
    double v = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large is the overflow error; too small is simply zero.
        if (DecimalMagnitude(clean) > 0) *overflow = true;
        v = 0;
    } else if (ec != std::errc()) {
        v = 0;
    }
    *value = v == 0 ? 0.0 : v;  // no "-0"
    return i;
}

size_t ScanNumber(std::string_view s, double* value, bool* overflow) {
    *overflow = false;
    if (!s.empty() && s[0] == '&') return ScanRadix(s, value, overflow);
    return ScanDecimal(s, value, overflow);
}

}  // namespace

std::string NumberToText(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

bool Val(std::string_view text, double* value) {
    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') squeezed += c;
    bool overflow = false;
    double v = 0;
    ScanNumber(squeezed, &v, &overflow);
    if (overflow) return false;
    *value = v;
    return true;
}

bool ParseNumberItem(std::string_view item, double* value) {
    size_t first = 0, last = item.size();
    while (first < last && (item[first] == ' ' || item[first] == '\t')) ++first;
    while (last > first && (item[last - 1] == ' ' || item[last - 1] == '\t')) --last;
    std::string_view core = item.substr(first, last - first);
    if (core.empty()) {
        *value = 0;
        return true;
    }
    bool overflow = false;
    double v = 0;
    size_t used = ScanNumber(core, &v, &overflow);
    if (overflow || used != core.size() || used == 0) return false;
    *value = v;
    return true;
}

}  // namespace plat
