#pragma once
// The entity records of the level source and of the compiler export, and
// the level record's body in the level source. The body lines of each
// entity kind are the same in both files, except that the export writes
// file names bare, path nodes in world space and no free text.

#include <cstdint>
#include <string>

#include "level/files/level_write_context.h"

class CEntityObj;

// The position of the kind bit: 1, 2, 4, 8, 16, 32, 64, 128 give 0 to 7,
// the entity class indices of entity_keywords.h (0 the level, 1 start, 2
// light, 3 model, 4 sound, 5 sun, 6 path, 7 model with extended record); any
// other value -1.
int EntityKindIndex(uint32_t kindBit);

// "%s %d {" with the lower-cased type name and the entity number (plus 1
// unless prefab), "   // name" when the object's name is not the type name,
// the body, "}" and an empty line.
void WriteSourceEntityRecord(CEntityObj& entity, LevelWriteContext& ctx);
// Only for entities of a known kind: "{", the kind index, the world position
// and orientation (not for paths), the body, "}".
void WriteExportEntityRecord(CEntityObj& entity, LevelWriteContext& ctx);
// The level file's name without folder and extension, from the document's
// level path (empty without one): the level record and the export name the
// level's compiled files after it.
std::string LevelBaseName();
// The file name (no folder) of the build's WAD: the level's base name with
// ".$$w". The level record and the export name it, and a build writes its
// WAD under it, so all of them agree on one name.
std::string LevelBuildWadName();
// The twelve lines of the level source's level record, from the document.
void WriteLevelRecordBody(LevelWriteContext& ctx);
