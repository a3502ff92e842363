#pragma once
// The entity keywords of the level source and their class indices: "level",
// "start", "light", "model", "sound", "sun", "path" and "model_ex" are 0 to 7.
// The compiler export numbers its records by the same indices.

enum EntityClass : int {
    kEntityClassLevel = 0,
    kEntityClassStart = 1,
    kEntityClassLight = 2,
    kEntityClassModel = 3,
    kEntityClassSound = 4,
    kEntityClassSun = 5,
    kEntityClassPath = 6,
    kEntityClassModelExtended = 7,
    kEntityClassCount = 8,
};

// The keyword's index, compared with case; -1 for any other word or null.
int EntityClassIndex(const char* keyword);
// The keyword of an index; "undef_ent" outside 0 to 7.
const char* EntityClassName(int index);
