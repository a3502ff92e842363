#pragma once
// Blocks turned into brushes for one box index: every face's polygon is cut
// out of a huge square by the other faces, its plane found or added in the
// working plane table, the polygons checked, the contents derived from the
// block and texture flags, and, for a box other than the point, the brush is
// grown by the box (hull_expansion.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/brushes/hull_box.h"
#include "compiler/core/source/source_block.h"

// The brushes of an entity's blocks, worked out on the workers from the start
// and finished in block order (planes, checks, warnings) by Finish: the
// brushes of several hulls can be on their way at once while they are
// finished one after another.
class EntityBrushes {
public:
    EntityBrushes(const SourceBlock* blocks, int32_t boxIndex, const HullBox& box);
    // Waits for the work still running.
    ~EntityBrushes();
    EntityBrushes(const EntityBrushes&) = delete;
    EntityBrushes& operator=(const EntityBrushes&) = delete;

    // BuildEntityBlocks's list; once only.
    BlockList* Finish();

private:
    struct Drafts;
    std::unique_ptr<Drafts> drafts_;
};

// The brushes of an entity's blocks (the list head) for a box index, grown by
// that box kind's box (HullBoxOfKind). Order: the non-solid brushes in block
// order, then the solid ones (solid for the fill) in reverse block order. The
// list's count is the number of blocks; its bounds cover every brush. Sets
// ProgressTotal to the block count and counts the blocks in ProgressCount.
// The caller frees the list with FreeBlockList.
BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex);
// The same with an explicit box.
BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex, const HullBox& box);

// The contents word of a block: from the block flags and the flags of its
// first face's texture info.
int32_t BlockContents(const SourceBlock& block);

// One block's brush, or null: a clip-only block gives none in the visible
// hull, and a block whose faces enclose nothing gives none with
// " \nWARNING W013: Can't create block %d\n".
Brush* CreateBrush(const SourceBlock& block, int32_t boxIndex, const HullBox& box);

// The faces cut from the records (a list linked through next, the last
// record's face first), each on its working plane and checked (CheckFace).
// Sets *bounds to the bounds of their corners. Logs a progress dot every 61
// calls.
Face* MakeBrushFaces(const SourceBlock& block, const std::vector<BlockFace>& records, int32_t boxIndex,
                     BrushBounds* bounds);

// Checks a new face: fewer than 3 corners is the critical error
// " \nSurface: %i vertices", a coordinate beyond 999999 "E007: Block %d out of
// range"; warnings W010 (corner off the plane by more than 2), W011 (edge
// shorter than 0.01) and W012 (not convex), each shown for its first
// occurrence per box index unless -verbose.
void CheckFace(const Face& face, int32_t boxIndex);

// Restarts the progress-dot counter (a new run; tests).
void ResetBrushProgressDots();
