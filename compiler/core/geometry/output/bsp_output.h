#pragma once
// Flattening finished trees into the compiled level's BSP tables: the visible
// tree into nodes (lump 5), regions (the leaves, lump 10) and mark surfaces
// (lump 11), each collision hull's tree into clip nodes (lump 9), and the
// tree fields of the level record (lump 14).
//
// Region 0 is a shared solid region that every solid leaf of the visible tree
// points to. A node's child v >= 0 is a node index, a negative v is region
// -(v + 1). A clip node's child >= 0 is a clip node index in the whole table,
// a negative child the contents of the leaf on that side.
//
// The tree members (BspNode::EmitTree, EmitNode, EmitRegion, EmitClipNodes)
// are declared in bsp_node.h.
#include <cstdint>

// A coordinate as the node and region boxes store it: truncated toward zero;
// beyond +-29000 one step stands for 1024 units (30000 gives 29000, 40240
// gives 29010, -40240 gives -29010).
int16_t PackCoordinate(float c);

// Empties the edge table and puts the dummy edge {0, 0} in it, empties the
// region table and puts the solid region 0 in it (contents -128, every other
// field 0), and sets the first-surface counter of the next model to 0.
void ResetRegionLists();

// The level record's head node of the hull is the first clip node of the tree
// that BspNode::EmitClipNodes emitted last; its hull box is the hull's row of
// the hull box table, truncated toward zero.
void EmitModelBounds(int32_t hull);

// The first clip node of the tree that BspNode::EmitClipNodes emitted last.
int32_t LastFirstClipNode();
