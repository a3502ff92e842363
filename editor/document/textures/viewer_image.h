#pragma once
// The picture a bitmap viewer hands to the code that draws into it: 16-bit
// 5:5:5 pixels, rows bottom-up (row y of the picture is buffer row
// height - 1 - y), each row padded to a multiple of 4 bytes. One layout for
// the viewer control and the texture grid that draws into it.
#include <cstdint>

struct ViewerImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;  // 2 x the width rounded up to a multiple of 4
    uint8_t* pixels = nullptr;
    int32_t bitsPerPixel = 16;
    int32_t busy = 0;  // set while the viewer replaces its picture
    int32_t viewWidth = 0;
    int32_t contentHeight = 0;   // rows of the whole content; the grid stores its height here when taller
    int32_t scrollPosition = 0;  // first content row shown
};
