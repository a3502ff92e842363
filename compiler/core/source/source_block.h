#pragma once
// Blocks as the level-source reader leaves them: convex solids given by their
// faces' planes, linked into their entity's block list. Brush building turns
// them into brushes for each hull.
#include <cstdint>
#include <memory>

#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/polygons/winding.h"

// Block flags (the block's flags word in the level source).
inline constexpr int32_t kBlockFlagSeeThrough = 0x02;
inline constexpr int32_t kBlockFlagClip = 0x04;
inline constexpr int32_t kBlockFlagDetail = 0x10;
// Either of these gives the brush contents bit 0x01.
inline constexpr int32_t kBlockFlagsContentsFlag = 0x09;

// One face of a block.
struct BlockFace {
    BlockFace* next = nullptr;
    int32_t texinfo = 0;   // texture-info index (lump 6)
    int32_t blockNum = 0;  // the block's number
    Plane plane;           // the face's outward plane (not canonical)
    // The face's polygon, the vertices in their listed order (vertex-list
    // sources only; null otherwise).
    std::unique_ptr<Winding> polygon;
};

struct SourceBlock {
    SourceBlock* next = nullptr;  // next block of the entity
    int32_t flags = 0;            // block flags word
    // One more than the number of blocks accepted before it in this reading
    // (counted from 1; messages print it minus 1).
    int32_t blockNum = 0;
    // Faces, the last one read first.
    BlockFace* faces = nullptr;
};

// Frees a list of faces linked through next, with their polygons.
void FreeBlockFaces(BlockFace* faces);
// Frees one block with its faces (null is ignored).
void FreeSourceBlock(SourceBlock* block);
// Frees a list of blocks linked through next.
void FreeSourceBlockList(SourceBlock* blocks);

// Owns one block (with its faces) while it is being read, so that a critical
// error on the way frees it.
struct SourceBlockFree {
    void operator()(SourceBlock* block) const { FreeSourceBlock(block); }
};
using UniqueSourceBlock = std::unique_ptr<SourceBlock, SourceBlockFree>;
