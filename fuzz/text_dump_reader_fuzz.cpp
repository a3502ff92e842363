// libFuzzer target: the text-dump reader. Opens the input as a text dump
// and asks for everything a loader would.
#include "fuzz/text_level_fuzz.h"
#include "level/imports/text_dump_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadTextLevel<CTextDumpReader>(data, size);
    return 0;
}
