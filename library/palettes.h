#pragma once
#include "library/picture_types.h"

// Palette files: exactly 768 bytes, 256 entries of red, green, blue. The palette is allocated with
// malloc and handed out when the palette argument is given (the caller frees it), else freed.
// 1 on success, 0 on failure (then the output is null).
int pictures_LoadpalRAW(const char* path, palentry_t** palette);
// LMP palettes have the same layout.
int pictures_LoadpalLMP(const char* path, palentry_t** palette);
