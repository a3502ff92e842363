/*
 * Holds the type names in ObjectType order and maps a name back to its index by exact,
 * case-sensitive comparison.
 */
#include "compiler/core/source/object_types.h"

#include <cstring>

// Indexed by ObjectType, so the order must match the enum's values, "extended" last at 7.
const char* const kObjectTypeNames[kObjectTypeCount] = {"level", "start", "light", "model",
                                                        "sound", "sun",   "path",  "extended"};

int ObjectTypeIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kObjectTypeCount; ++i)
        if (std::strcmp(name, kObjectTypeNames[i]) == 0) return i;
    return -1;
}
