#pragma once
// Writing the entity table as the compiled level's object lump (lump 15, in
// the object component of the level image).
#include <cstddef>

struct Entity;

// Rebuilds the object lump from the entity table: the count word, one offset
// slot per entity (at least one), and a record per row of a known type but
// the level. Unless -nod3dlmaps, the sun's pairs are first exchanged with row
// 0's so that the sun record comes first (it tells readers whether the level
// has lightmap pages); the exchange stays in the table.
void WriteObjects();

// Writes the entity's record of the given type at pos in the lump, enters it
// in the next offset slot and returns the position after it. The level (type
// 0) has no record. A type without a record is the critical error
// "E02B: Can´t write Unknown entity type"; a record that does not fit the
// lump "E011: Map size - too many objects".
size_t WriteObjectRecord(const Entity& entity, int type, size_t pos);
