#include "platform/ui/ansi_text.h"

#include <QList>
#include <cstdint>

namespace plat {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five unassigned bytes keep their
// C1 control code, as Windows maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeOne(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// The length of the valid UTF-8 sequence of two to four bytes at the start
// of bytes (no overlong form, no surrogate, nothing above U+10FFFF) and its
// character; 0 when there is none.
size_t Utf8Sequence(std::string_view bytes, char32_t& c) {
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = at(0);
    size_t n;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, min = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, min = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, min = 0x10000, c = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((at(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (at(i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

QString FromNameText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const auto u = static_cast<uint8_t>(bytes[i]);
        char32_t c = 0;
        const size_t n = u >= 0x80 ? Utf8Sequence(bytes.substr(i), c) : 0;
        if (n > 0) {
            const char32_t one[1] = {c};
            out += QString::fromUcs4(one, 1);
            i += n;
            continue;
        }
        out += QChar(u >= 0x80 && u < 0xA0 ? kHighControls[u - 0x80] : static_cast<char16_t>(u));
        ++i;
    }
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (char32_t c : text.toUcs4()) out += EncodeOne(c);
    return out;
}

QString FromAnsi(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        auto u = static_cast<uint8_t>(b);
        out += QChar(u >= 0x80 && u < 0xA0 ? kHighControls[u - 0x80] : static_cast<char16_t>(u));
    }
    return out;
}

}  // namespace plat
