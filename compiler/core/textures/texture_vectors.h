#pragma once
// Texture vectors of a face in the offset form of the level source: base axes
// chosen by the face's orientation, turned by the rotation, divided by the
// scales.
#include "compiler/core/lvc/lvc_records.h"

// The base axes of a face normal: of six entries (the floor, the ceiling and
// the four walls), the one whose normal has the largest dot product with the
// face normal, the first on ties and entry 0 when none points the same way.
// Fills s and t and returns the entry.
int TextureAxisFromPlane(const float normal[3], float s[3], float t[3]);

// Sets the texinfo's s and t vectors and offsets. A scale of exactly 0 counts
// as 1; the rotation is in degrees (0, 90, 180 and 270 are taken exactly).
void ComputeTextureVectors(Texinfo& texinfo, const float normal[3], int xOffset, int yOffset, float xScale,
                           float yScale, float rotation);
