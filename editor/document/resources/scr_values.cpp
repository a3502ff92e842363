/*
 * Reads the values of options.scr lines and hashes their keys. Each value reader finds the "="
 * token with CLex, then reads the token after it; ScrKeyHash works on the key text alone.
 */
#include "editor/document/resources/scr_values.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "library/lex.h"
#include "platform/os/case_lookup.h"

namespace {

// 33 digits allowed, one more than the 32 bits of the result.
constexpr int kMaxBitDigits = 33;

// The value token behind a leading "=" token, or null (also when the "="
// token is missing).
const char* ValueAfterEquals(const char* text) {
    if (!text) return nullptr;
    const char* equals = CLex::GetTokenPos(text, 0, static_cast<const char*>(nullptr));
    // The first token must be exactly one character long and be '=': "==" or "=x" as one token
    // gives null.
    if (!equals || CLex::GetFirstTokenSize(equals, nullptr) != 1 || *equals != '=') return nullptr;
    return CLex::GetTokenPos(equals, 1, static_cast<const char*>(nullptr));
}

bool StartsWithIgnoringCase(const char* text, const char* word) {
    // The loop stops at the end of word; if text ends first, its terminator differs from word's
    // character, so nothing past it is read.
    for (; *word; ++text, ++word) {
        if (plat::AsciiLower(*text) != plat::AsciiLower(*word)) return false;
    }
    return true;
}

bool IsLineEnd(char c) {
    // Zero counts as a line end, so a value at the text's end closes too.
    return c == 0 || c == '\n' || c == '\r';
}

}  // namespace

uint32_t ScrKeyHash(const char* token, int length) {
    // A null token or a length of zero or less hashes to 0.
    if (!token || length <= 0) return 0;
    int32_t sum = 0;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<signed char>(token[i]);
        if (c == ' ') {
            // Leading blanks are skipped while the sum is still 0; a blank after a character
            // returns the plain sum without the first and last bytes.
            if (sum == 0) continue;
            return static_cast<uint32_t>(sum);
        }
        if (c == '\n' || c == '\r') return static_cast<uint32_t>(sum);
        sum += c + 26;
    }
    const auto first = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(token[0])));
    const auto last =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(token[length - 1])));
    // Example "ab": 'a' gives 97+26=123, 'b' 98+26=124, sum 247 (0xF7); 'a' (0x61) in the top byte
    // and 'b' (0x62) next give 0x616200F7.
    return static_cast<uint32_t>(sum) | (first << 24) | (last << 16);
}

bool ScrBool(const char* text) {
    const char* value = ValueAfterEquals(text);
    if (!value) return false;
    // Only the first character decides here: "10" is true and "0N" false.
    if (*value == '0') return false;
    if (*value == '1') return true;
    return StartsWithIgnoringCase(value, "ON") || StartsWithIgnoringCase(value, "YES") ||
           StartsWithIgnoringCase(value, "TRUE");
}

bool ScrString(const char* text, char* value, int size) {
    const char* quote = ValueAfterEquals(text);
    if (!quote || *quote != '"' || !value || size <= 0) return false;
    const char* start = quote + 1;
    const char* end = start;
    while (!IsLineEnd(*end) && *end != '"') ++end;
    // Example: size 4 and "hello" keep "hel"; the remaining byte is zeroed below, and so is the
    // whole rest of the buffer.
    const size_t n = std::min(static_cast<size_t>(end - start), static_cast<size_t>(size - 1));
    std::memcpy(value, start, n);
    std::memset(value + n, 0, static_cast<size_t>(size) - n);
    return true;
}

int32_t ScrInt(const char* text) {
    const char* value = ValueAfterEquals(text);
    int number = 0;
    // A missing "=" or a value ScanIntValue rejects both give 0.
    if (!value || !CLex::ScanIntValue(value, number)) return 0;
    return number;
}

bool ScrBits(const char* text, int32_t& value) {
    const char* token = ValueAfterEquals(text);
    if (!token) return false;
    std::string digits;
    if (*token == '\'') {
        // The closing quote may lie further in the text, even past the line's end; without one the
        // value is kept.
        const char* close = std::strchr(token + 1, '\'');
        if (!close) return false;
        digits.assign(token + 1, close);
        while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.pop_back();
        while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.erase(0, 1);
    } else {
        // Unquoted, the digits are the first token only.
        digits.assign(token, static_cast<size_t>(CLex::GetFirstTokenSize(token, nullptr)));
    }
    // Example: "' 101 '" trims to "101" and gives 5; "'1 01'" keeps its inner blank and fails the
    // digit check below.
    if (digits.empty() || digits.size() > kMaxBitDigits) return false;
    if (digits.find_first_not_of("01") != std::string::npos) return false;
    // The result is cast through unsigned so its 32 bits are kept.
    value = static_cast<int32_t>(static_cast<uint32_t>(CLex::BinToLong(digits.c_str())));
    return true;
}
