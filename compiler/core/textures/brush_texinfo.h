#pragma once
// What brush building needs of the level's texture infos (lump 6).
#include <cstdint>

#include "compiler/core/lvc/lvc_records.h"

struct Plane;

// Texture info `index` of the level image; an index outside the list is the
// critical error "Invalid texture info %d".
const Texinfo& TexinfoAt(int32_t index);

// The texture info of a bevel plane of an expanded visible hull: texture info
// 0 with its s and t axes taken from the base axes of the plane's normal,
// found or added in the level image. Returns its index.
int32_t BevelTexinfo(const Plane& plane);
