#pragma once
// Textures made from picture files (PCX, BMP, TGA) and written back as
// pictures (PCX, BMP), with their stored mip levels.

class CTexImage;
class CTexture;
class CTextureSet;

// Imports the picture as a texture named after the file (without extension,
// at most 15 characters): 8-bit pictures as 8-bit textures, others as 16-bit
// 5:6:5, all four levels computed. Refused with a message: a name the set
// holds, an unknown or unreadable picture, sides that are not multiples of 8.
// 1 or 0.
int AddTextureFromFile(const char* path, CTextureSet* set);

// Level 0 to the path ("pcx" added when it has no extension), and with mip
// levels each stored level k to "<path without extension>#mip<k>.<ext>".
// Failures are shown; 1 or 0.
int ExtractTextureMips(CTexImage* image, const char* path, int withMipLevels);

// A texture of one frame as ExtractTextureMips. An animated texture's frames
// go to "+<n>rest" in the chosen folder, n counting up from the number the
// chosen file name carries (0 for a name without one). 1 or 0.
int ExtractTexture(CTexture* texture, const char* path, int withMipLevels);
