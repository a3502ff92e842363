/*
 * Maps a texture name to flags by the first matching test: "*" prefix, then "SKY", then "_OUT".
 */
#include "compiler/core/textures/texture_name_flags.h"

#include <cstring>

int32_t TextureNameFlags(const char* name) {
    if (!name) return 0;
    if (name[0] == '*') return 73;
    if (std::strstr(name, "SKY")) return 5;
    if (std::strstr(name, "_OUT")) return 3;
    return 0;
}
