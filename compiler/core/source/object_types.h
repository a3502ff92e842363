#pragma once
// The object types of the level source and of the compiled level's object
// records, and their names as the entities' "type" values carry them.
#include <cstdint>

enum ObjectType : int32_t {
    kObjectLevel = 0,
    kObjectStart = 1,
    kObjectLight = 2,
    kObjectModel = 3,
    kObjectSound = 4,
    kObjectSun = 5,
    kObjectPath = 6,
    kObjectExtended = 7,  // a model with the extended record (twenty skills)
};

inline constexpr int kObjectTypeCount = 8;

// "level", "start", "light", "model", "sound", "sun", "path", "extended".
extern const char* const kObjectTypeNames[kObjectTypeCount];

// The type whose name this is (exact comparison); -1 for null or no match.
int ObjectTypeIndex(const char* name);
