#pragma once
// "color.log": the palette in HSL, HSV and RGB, one line per index, for
// whoever tunes the colour options.
#include <string>

#include "compiler/core/colour/color_types.h"

inline constexpr const char* kColorLogName = "color.log";

// The log's text, CR-LF line ends.
std::string FormatColorLog(const HsxTable& hsl, const HsxTable& hsv, const Palette& palette);

// Writes the log to fileName; when it cannot be created or written, records
// " could not create file" with the name and returns false. A symbolic link
// in the file's place is not followed.
bool WriteColorLog(const std::string& fileName, const HsxTable& hsl, const HsxTable& hsv,
                   const Palette& palette);
