/*
 * Turns level values and user-typed names into the text forms the level files hold, and compares
 * names. A real goes through one rounding rule and is then printed by CLex: RoundingConstants
 * picks the scale and RoundedFraction rounds the scaled fraction. Each name form runs ReplaceBytes
 * with its own test for which bytes become '_'. Some forms then put "ndef" in place of an empty
 * result, or quotes around a name with blanks. No state is kept between calls.
 */
#include "level/files/level_text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "level/math/vec.h"
#include "library/lex.h"

namespace {

// 10^n and 10^-n of the rounding rule; the step is the constant the rule
// multiplies by (0.000001 for six places), not 1 / factor.
bool RoundingConstants(int decimals, double& factor, double& step) {
    // Only the three named counts have constants; for any other count, RoundLevelValue returns the
    // value unchanged.
    switch (decimals) {
        case kRoundThousandths:
            factor = 1000.0, step = 0.001;
            return true;
        case kRoundMillionths:
            factor = 1000000.0, step = 0.000001;
            return true;
        case kRoundEightDecimals:
            factor = 100000000.0, step = 0.00000001;
            return true;
        default:
            return false;
    }
}

// r of the rounding rule: the scaled fraction rounded half away from zero.
// |f| < factor <= 10^8, so it fits.
int64_t RoundedFraction(double fraction, double factor) {
    const double f = fraction * factor;
    // Rounds half away from zero: 62.5 gives 63 and -62.5 gives -63. A zero fraction takes the
    // second branch and still gives 0.
    return f > 0.0 ? int64_t(f + 0.5) : int64_t(f - 0.5);
}

bool IsControlOrBlank(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

// Unlike IsControlOrBlank, a blank passes here, so the quoted and path forms keep their spaces.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

template <typename Replace>
std::string ReplaceBytes(const char* text, Replace replace) {
    std::string out = text ? text : "";
    // The test reads the string as it is being changed, so a byte already replaced is what later
    // bytes see. In LevelNameText, "///" turns its second '/' into '_' and then keeps the third,
    // giving "/_/".
    for (size_t i = 0; i < out.size(); ++i)
        if (replace(out, i)) out[i] = '_';
    return out;
}

}  // namespace

float RoundLevelValue(double value, int decimals) {
    double factor, step;
    // NaN and infinities are only narrowed to float and never reach the integer conversion in
    // RoundedFraction.
    if (!RoundingConstants(decimals, factor, step) || !std::isfinite(value)) return float(value);
    const double whole = std::trunc(value);
    // With 3 decimals, -1.0625 splits into -1 and -0.0625. The scaled fraction -62.5 rounds to
    // -63, and -1 + -63 x 0.001 gives -1.063 before the narrowing to float.
    const int64_t r = RoundedFraction(value - whole, factor);
    return float(whole + double(r) * step);
}

std::string FormatLevelReal(double value) {
    return CLex::FormatFloat(value);
}

std::string FormatLevelRounded(double value, int decimals) {
    return FormatLevelReal(RoundLevelValue(value, decimals));
}

std::string FormatLevelVector(const CVec3& v) {
    return FormatLevelReal(v.x) + ' ' + FormatLevelReal(v.y) + ' ' + FormatLevelReal(v.z);
}

std::string FormatLevelRoundedVector(const CVec3& v, int decimals) {
    return FormatLevelRounded(v.x, decimals) + ' ' + FormatLevelRounded(v.y, decimals) + ' ' +
           FormatLevelRounded(v.z, decimals);
}

std::string FormatLevelFixed6(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char text[CLex::kFormatFloatSize];
    // to_chars ignores the locale. If the fixed form does not fit the buffer, it reports an error
    // and "0.000000" is written instead.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (error != std::errc()) return "0.000000";
    return std::string(text, end);
}

std::string FormatLevelBits(uint32_t word) {
    char digits[33];
    CLex::LongToBin(digits, long(word));
    return digits;
}

std::string FormatLevelPercent(int channel) {
    // The factor is the single-precision number nearest to 100/255.
    const double percent = double(channel) * double(0.39215687f);
    const double whole = std::trunc(percent);
    // The fraction uses the eight-decimal scale so that "%08d" keeps its leading zeros: a scaled
    // fraction of 1234 prints as ".00001234".
    const int64_t fraction = RoundedFraction(percent - whole, 100000000.0);
    char text[64];
    if (fraction != 0)
        std::snprintf(text, sizeof text, "%d.%08d", int(whole), int(fraction));
    else
        std::snprintf(text, sizeof text, "%d", int(whole));
    return text;
}

int32_t LevelWholeNumber(float value) {
    // NaN fails both comparisons and so also gives 0; -2147483648 itself is excluded as well.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return int32_t(value);
}

std::string LevelNameText(const char* text) {
    return ReplaceBytes(text, [](const std::string& s, size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsControlOrBlank(c) || c == '{' || c == '}' || c == '<' || c == '>') return true;
        // "//" would start a comment; the first '/' of the pair stays.
        return c == '/' && i > 0 && s[i - 1] == '/';
    });
}

std::string LevelNameOrNoName(const char* text) {
    std::string out = LevelNameText(text);
    return out.empty() ? kLevelNoName : out;
}

std::string LevelTextureNameText(const char* text) {
    return ReplaceBytes(text, [](const std::string& s, size_t i) {
        return IsControlOrBlank(static_cast<unsigned char>(s[i]));
    });
}

std::string LevelTextureNameOrNoName(const char* text) {
    std::string out = LevelTextureNameText(text);
    return out.empty() ? kLevelNoName : out;
}

std::string LevelQuotedText(const char* text) {
    return ReplaceBytes(text, [](const std::string& s, size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        return IsControl(c) || c == '"' || c == '{' || c == '}';
    });
}

std::string LevelPathText(const char* text) {
    return ReplaceBytes(text, [](const std::string& s, size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        return IsControl(c) || c == '<' || c == '>' || c == '{' || c == '}';
    });
}

std::string LevelFileReferenceText(const char* text) {
    std::string out = LevelPathText(text);
    return out.empty() ? kLevelNoName : out;
}

std::string LevelExportFileText(const char* text) {
    std::string out = ReplaceBytes(text, [](const std::string& s, size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsControl(c) || c == '"' || c == '{' || c == '}' || c == '<' || c == '>') return true;
        return c == '/' && i > 0 && s[i - 1] == '/';
    });
    if (out.empty()) return kLevelNoName;
    // Only a space brings quoting, because tabs, control bytes and '"' have already become '_' and
    // so cannot end the quotes early. "my file.wav" is wrapped in double quotes, while
    // "my_file.wav" stays bare.
    if (out.find(' ') != std::string::npos) return '"' + out + '"';
    return out;
}

std::string LevelRecordNameText(int number, const char* name) {
    std::string out = LevelNameText(name);
    // An optional leading sign is skipped before the digit test, and a lone sign or an empty name
    // is not a whole number. Record 12 named "-5" gets "12 -5", while "x5" is kept as it is.
    const size_t digits = (!out.empty() && (out[0] == '-' || out[0] == '+')) ? 1 : 0;
    const bool wholeNumber =
        digits < out.size() && out.find_first_not_of("0123456789", digits) == std::string::npos;
    if (wholeNumber) out = std::to_string(number) + ' ' + out;
    return out;
}

std::string LevelDateText(int64_t unixSeconds) {
    const std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    // If localtime_r cannot convert the time, or strftime cannot fit the date, the fixed fallback
    // text is returned.
    if (!localtime_r(&t, &local)) return "01.01.1970";
    char text[32];
    if (std::strftime(text, sizeof text, "%d.%m.%Y", &local) == 0) return "01.01.1970";
    return text;
}

bool LevelNamesEqual(const char* a, const char* b, size_t limit) {
    if (!a) a = "";
    if (!b) b = "";
    for (size_t i = 0; i < limit; ++i) {
        // Equality is checked before the terminator, so true inside the loop means both texts end
        // at the same index. Reaching limit, or a limit of 0, also gives true.
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

std::string LevelLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}
