#pragma once
// The start-up keyword file options.scr: folders, the compiler's options and
// run-time switches that the settings file does not keep. It is read once at
// start-up, through the resource search path (a file beside the program wins
// over the one in the data archive).

#include <cstdint>
#include <span>

// Options read here for parts of the editor that keep no settings of their
// own.
struct StartupOptions {
    int32_t thinScrollBarWidth = 6;      // the bitmap viewer's thin scroll bar, pixels
    int32_t copyDragModifier = 0x10000;  // key-code bit that turns a move drag into a copy (Ctrl)
    int32_t plainDragSwitch = 1;         // 1: Insert copies during a plain move drag
};
extern StartupOptions gStartupOptions;

enum class ScrValueKind { kBool, kString, kInt, kBits };

struct ScrKeyword {
    const char* word;  // as written in the file, case-sensitive
    ScrValueKind kind;
};

// Every key the file knows, in the order of data/zivs/options.scr.
std::span<const ScrKeyword> ScrKeywords();

// Reads a keyword file found through the resource search path and applies
// every line whose key it knows; false when the file is missing or empty.
bool ReadScrFile(const char* name);
