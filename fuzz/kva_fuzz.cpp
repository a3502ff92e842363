// libFuzzer target: KVA archives of either form.
#include "fuzz/archive_fuzz.h"
#include "library/kva.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunArchive<kva_t>(data, size);
    return 0;
}
