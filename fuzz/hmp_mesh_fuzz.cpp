// libFuzzer target: the wireframe reader of terrains (ReadHmpMesh).
#include "fuzz/model_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadModel(ReadHmpMesh, data, size);
    return 0;
}
