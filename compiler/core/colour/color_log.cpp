/*
 * Turns the palette and its HSL and HSV tables into the tab-separated text of the colour log and
 * writes that text to a file. FormatColorLog builds the whole text in memory first. WriteColorLog
 * then opens, writes and closes the file, and on failure records a colour error instead of
 * stopping.
 */
#include "compiler/core/colour/color_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "compiler/core/colour/color_error.h"

namespace {

void AppendTriple(std::string& text, const uint8_t* entry) {
    for (int i = 0; i < 3; ++i) text += std::to_string(entry[i]) + "\t";
}

// Loops because write may take only part of the text. An interrupted call is retried, while an
// error or a zero-byte write ends with false.
bool WriteAllBytes(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string FormatColorLog(const HsxTable& hsl, const HsxTable& hsv, const Palette& palette) {
    std::string text = "offs\tH\tS\tL\t\tH\tS\tV\t\tR\tG\tB\r\n\r\n";
    for (int i = 0; i < kPaletteColors; ++i) {
        char index[16];
        // Left-justified in four columns, so index 7 becomes "7   :\t".
        std::snprintf(index, sizeof index, "%-4d:\t", i);
        text += index;
        AppendTriple(text, &hsl[3 * i]);
        text += "|\t";
        AppendTriple(text, &hsv[3 * i]);
        text += "|\t";
        text += std::to_string(palette[3 * i]) + "\t" + std::to_string(palette[3 * i + 1]) + "\t" +
                std::to_string(palette[3 * i + 2]) + "\r\n";
    }
    return text;
}

bool WriteColorLog(const std::string& fileName, const HsxTable& hsl, const HsxTable& hsv,
                   const Palette& palette) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        SetColorError(kColorCannotCreate, fileName);
        return false;
    }
    const bool written = WriteAllBytes(fd, FormatColorLog(hsl, hsv, palette));
    // The close result counts too, so a failure reported only at close still records the error.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        SetColorError(kColorCannotCreate, fileName);
        return false;
    }
    return true;
}
