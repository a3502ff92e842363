/*
 * Maps entity keywords to their table positions and back; the count comes from the array size, so
 * both lookups cover every table entry.
 */
#include "level/entity_keywords.h"

#include <cstring>

namespace {

constexpr const char* kKeywords[] = {"level", "start", "light", "model", "sound", "sun", "path", "model_ex"};
constexpr int kKeywordCount = int(sizeof kKeywords / sizeof kKeywords[0]);

}  // namespace

int EntityClassIndex(const char* keyword) {
    if (!keyword) return -1;
    for (int i = 0; i < kKeywordCount; ++i)
        if (std::strcmp(keyword, kKeywords[i]) == 0) return i;
    return -1;
}

const char* EntityClassName(int index) {
    return index >= 0 && index < kKeywordCount ? kKeywords[index] : "undef_ent";
}
