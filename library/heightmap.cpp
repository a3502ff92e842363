/*
 * Reads the whole height-map file through file_t and turns it into a 256 x 256 grey picture: each
 * output pixel averages the 2 x 2 block of samples at its top-left corner, so the 257th row and
 * column are only ever used as the second sample of a block.
 */
#include "library/heightmap.h"

#include <cstdlib>
#include <vector>

#include "library/file.h"

int pictures_LoadRaw_257x257(const char* path, unsigned char** pixels, long* size, palentry_t** palette,
                             long* width, long* height, int* bytesPerPixel) {
    if (pixels) *pixels = nullptr;
    // A grey picture has no palette; callers that free what they get must not see garbage.
    if (palette) *palette = nullptr;
    file_t file;
    if (!file.OpenRead(path) || file.GetLen() != kHeightMapBytes) return 0;
    constexpr int n = kHeightMapSamples - 1;
    if (width) *width = n;
    if (height) *height = n;
    if (size) *size = n * n * 3;
    if (bytesPerPixel) *bytesPerPixel = 3;
    // The file's length is already known to be right, so a call that only wants sizes reads no
    // bytes.
    if (!pixels) return 1;

    std::vector<unsigned char> s(static_cast<size_t>(kHeightMapBytes));
    if (file.Read(s.data(), kHeightMapBytes, 1) != 1) return 0;
    auto* out = static_cast<unsigned char*>(std::malloc(n * n * 3));
    if (!out) return 0;
    constexpr int stride = kHeightMapSamples;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Pixel (0, 0) sums samples 0, 1, 257 and 258; values 10, 20, 30 and 41 give 101,
            // which is stored as 25.
            const int sum = s[i * stride + j] + s[i * stride + j + 1] + s[(i + 1) * stride + j] +
                            s[(i + 1) * stride + j + 1];
            unsigned char* p = out + (i * n + j) * 3;
            p[0] = p[1] = p[2] = static_cast<unsigned char>(sum / 4);
        }
    }
    *pixels = out;
    return 1;
}
