#pragma once
// Texture-info flags that a face takes from its texture's name.
#include <cstdint>

// For an upper-cased texture name: 73 for a name beginning with "*", else 5
// for a name containing "SKY", else 3 for one containing "_OUT", else 0. Each
// includes bit 0, no lightmap.
int32_t TextureNameFlags(const char* name);
