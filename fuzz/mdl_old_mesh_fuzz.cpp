// libFuzzer target: the wireframe reader of models of the old layout (ReadMdlMeshOld).
#include "fuzz/model_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadModel(ReadMdlMeshOld, data, size);
    return 0;
}
