// libFuzzer target: TGA pictures from memory and from a file.
#include "fuzz/picture_fuzz.h"

namespace {

// The TGA reader has no palette; this gives it the shape of the other two.
int ReadTgaWithPalette(const unsigned char* data, int length, unsigned char* pixels, int* size,
                       palentry_t* /*palette*/, int* width, int* height, int* bytesPerPixel) {
    return pictures_ReadTGA(data, length, pixels, size, width, height, bytesPerPixel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunPicture(data, size, pictures_SizeTGA, ReadTgaWithPalette, pictures_LoadTGA);
    return 0;
}
