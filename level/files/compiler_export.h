#pragma once
// The compiler export (".$$M"): the whole level in world coordinates as the
// level compiler reads it: a header, the level record holding every block,
// the sun record and one record per entity of a known kind.
//
// Same preconditions and failure rules as WriteLevelSource: the file is put
// in place only when all of it was written. The export is regenerated for
// every build, so no backup of a previous one is kept.

#include "level/files/file_failure.h"

// With failure given, what failed and where lands there.
bool WriteBuildExport(const char* path, FileFailure* failure = nullptr);
