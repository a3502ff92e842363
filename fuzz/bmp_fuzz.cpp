// libFuzzer target: BMP pictures from memory and from a file.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunPicture(data, size, pictures_SizeBMP, pictures_ReadBMP, pictures_LoadBMP);
    return 0;
}
