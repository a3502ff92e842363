#pragma once
// The block records of the level source and of the compiler export: the
// opening line, one line per face in the body form the vertex-list switch
// chooses (vertex list, or three points per face), the property block and
// the closing line; and the choice of the surface written for a face while
// the build replaces missing textures.

#include "level/blocks/face_surface.h"
#include "level/files/level_write_context.h"

class CBlockObj;

// "block %d {" (with "   // name" unless the block is named "block"), the
// body with one tab of indent, "}" and an empty line.
void WriteSourceBlockRecord(CBlockObj& block, LevelWriteContext& ctx);
// "\t{   // %d" with the block number, the body in world coordinates with two
// tabs of indent, "\t}".
void WriteExportBlockRecord(CBlockObj& block, LevelWriteContext& ctx);

// The surface written for a face: with the first build switch on and no
// texture, or with the second on and a texture that FindTexture does not
// know, a fresh surface with the default texture of the session settings
// and the mapping of its material entry (when the document has one);
// otherwise the face's own. substituted tells which.
CSurface ChooseWrittenSurface(const CSurface& face, bool& substituted);
