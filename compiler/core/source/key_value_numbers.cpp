/*
 * Reads numbers from pair text with a cursor that moves past each parsed number and stays failed
 * from the first gap on. Floats are written back as text that reads back to the same bits.
 */
#include "compiler/core/source/key_value_numbers.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "compiler/core/common/c_locale.h"

bool ValueScanner::Float(float& out) {
    if (failed_) return false;
    CLocaleScope c_locale;
    char* end = nullptr;
    float value = std::strtof(cursor_, &end);
    // Assigning inside the return sets the sticky flag and yields false, leaving out and the
    // cursor where they were.
    if (end == cursor_) return !(failed_ = true);
    out = value;
    cursor_ = end;
    return true;
}

bool ValueScanner::Double(double& out) {
    if (failed_) return false;
    CLocaleScope c_locale;
    char* end = nullptr;
    double value = std::strtod(cursor_, &end);
    if (end == cursor_) return !(failed_ = true);
    out = value;
    cursor_ = end;
    return true;
}

bool ValueScanner::Int(int32_t& out) {
    if (failed_) return false;
    char* end = nullptr;
    long long value = std::strtoll(cursor_, &end, 10);
    if (end == cursor_) return !(failed_ = true);
    // Out-of-range values are clamped rather than wrapped: "3000000000" gives 2147483647.
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    out = static_cast<int32_t>(value);
    cursor_ = end;
    return true;
}

int ParseFloats(const char* text, float* out, int n) {
    ValueScanner scanner(text);
    int read = 0;
    while (read < n && scanner.Float(out[read])) ++read;
    return read;
}

int ParseDoubles(const char* text, double* out, int n) {
    ValueScanner scanner(text);
    int read = 0;
    while (read < n && scanner.Double(out[read])) ++read;
    return read;
}

std::string FormatPairFloat(float value) {
    CLocaleScope c_locale;
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    // Six decimals suit ordinary values: 0.5f gives "0.500000", which reads back equal, while
    // 1e-7f gives "0.000000", so "%g" is tried.
    if (std::strtof(text, nullptr) == value) return text;
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // If no width from six to nine matches, the nine-digit text is what is returned.
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string FormatPairFloats(const float* values, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ' ';
        text += FormatPairFloat(values[i]);
    }
    return text;
}
