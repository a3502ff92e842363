#pragma once
// The entity keywords of the level source and their class indices: "level",
// "start", "light", "model", "sound", "sun", "path" and "model_ex" are 0 to 7.

// The keyword's index, compared with case; -1 for any other word or null.
int EntityClassIndex(const char* keyword);
// The keyword of an index; "undef_ent" outside 0 to 7.
const char* EntityClassName(int index);
