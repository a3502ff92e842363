#pragma once
// The primitives list ziv.prm: named convex shapes that the Add Primitive
// popup offers. Each primitive starts with '@' and its name; then a line
// with the vertex and face counts, one line of 3 x V vertex coordinates and
// one line per face: its corner count, the corner indexes and the face's
// plane as " (point) (normal) distance".

#include <cstddef>
#include <string>
#include <vector>

#include "level/math/plane.h"
#include "level/math/vec.h"

class CBlockObj;

// Names of 128 characters or more do not count as primitives.
inline constexpr size_t kMaxPrimitiveName = 127;

// The next primitive of the list text from position on: its trimmed name,
// where its block starts (at its name) and how long it is (to the next '@'
// or the end). position moves past it. False when no primitive is left.
bool NextPrimitiveName(const char* text, size_t length, size_t& position, std::string& name,
                       size_t& blockStart, size_t& blockLength);

// The names of the list file found through the search path, in file order,
// each both a name and a path; the count (0 when the file is missing).
int ReadPrimitiveNames(const char* listFile, std::vector<std::string>& names,
                       std::vector<std::string>& paths);

// A primitive's shape as the list gives it.
struct PrimitiveShape {
    std::vector<CVec3> vertices;
    std::vector<std::vector<int32_t>> faces;
    std::vector<CPlane> planes;
};

// Reads a primitive's block (from its name line). False, with why in error,
// for a missing line or number, a face line without its seven plane numbers,
// a corner index outside the vertices, or a shape no block can hold.
bool ParsePrimitive(const char* block, size_t length, PrimitiveShape& shape, std::string& error);

// A new block of the shape with its geometry finished, or null when the
// block refuses it (error says why).
CBlockObj* BuildPrimitiveBlock(const PrimitiveShape& shape, std::string& error);
