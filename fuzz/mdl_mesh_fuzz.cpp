// libFuzzer target: the wireframe reader of models of version 3 to 6 (ReadMdlMesh).
#include "fuzz/model_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadModel(ReadMdlMesh, data, size);
    return 0;
}
