// libFuzzer target: the brush-map reader, which also reads compiler
// exports. Opens the input as a map and asks for everything a loader would.
#include "fuzz/text_level_fuzz.h"
#include "level/imports/brush_map_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadTextLevel<CBrushMapReader>(data, size);
    return 0;
}
