/*
 * Converts flag words between 32-bit integers and strings of 0 and 1 digits, reading from the last
 * character and writing the most significant digit first.
 */
#include "compiler/core/common/bit_string.h"

#include <cstring>

int32_t BitStringToInt(const char* text) {
    if (!text) return 0;
    uint32_t value = 0;
    size_t length = std::strlen(text);
    for (size_t bit = 0; bit < length; ++bit) {
        char c = text[length - 1 - bit];
        if (c == '1') {
            if (bit < 32) value |= uint32_t{1} << bit;
        } else if (c != '0') {
            break;
        }
    }
    return static_cast<int32_t>(value);
}

void IntToBitString(char* out, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    // A negative value is at least 65536 as unsigned, so it always takes 32 digits; 5 gives
    // "00000101".
    int digits = bits >= 65536u ? 32 : (bits & 0xff00u) ? 16 : 8;
    for (int i = 0; i < digits; ++i) out[i] = (bits >> (digits - 1 - i)) & 1u ? '1' : '0';
    out[digits] = '\0';
}

std::string IntToBitString(int32_t value) {
    char out[33];
    IntToBitString(out, value);
    return out;
}
