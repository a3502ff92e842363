// libFuzzer target: VLOD archives.
#include "fuzz/archive_fuzz.h"
#include "library/lod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunArchive<lod_t>(data, size);
    return 0;
}
