#pragma once
// The surfaces lump: one surface per face of the visible tree (and per detail
// face), with the face's signed edges appended to the surface-edge list in
// corner order. Each inner node records the range of surfaces of its faces.
#include <cstdint>

#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/face.h"

// Appends the surface of a face whose edges have been emitted: side = its
// planeSide, its texture info, lightmap offset -1, the output plane given,
// and its edges appended to the surface-edge list ("E024: Map size - too many
// edges" when that is full, "E017: Map size - too many surfaces" when the
// surfaces are). The face's surfaceNum becomes the new surface's index.
int32_t AppendFaceSurface(Face* face, int32_t outputPlane);
