/*
 * Converts between keywords and EntityClass indices through a table sized by kEntityClassCount,
 * whose order must follow the enum values.
 */
#include "level/files/entity_keywords.h"

#include <cstring>

namespace {

constexpr const char* kKeywords[kEntityClassCount] = {"level", "start", "light", "model",
                                                      "sound", "sun",   "path",  "model_ex"};

}  // namespace

int EntityClassIndex(const char* keyword) {
    if (!keyword) return -1;
    for (int i = 0; i < kEntityClassCount; ++i)
        if (std::strcmp(keyword, kKeywords[i]) == 0) return i;
    return -1;
}

const char* EntityClassName(int index) {
    return index >= 0 && index < kEntityClassCount ? kKeywords[index] : "undef_ent";
}
