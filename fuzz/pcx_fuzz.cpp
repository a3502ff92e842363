// libFuzzer target: PCX pictures from memory and from a file.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunPicture(data, size, pictures_SizePCX, pictures_ReadPCX, pictures_LoadPCX);
    return 0;
}
