#pragma once
// The light trace tree: a compact copy of the compiled world tree (the node
// records of the level image) that the lighting stage asks, thousands of times
// per face, whether a straight line between two points is blocked by solid
// space, and whether a point lies in solid space.
//
// Contents words are the region contents: -128 is solid, every other negative
// word lets light through. With -solidsky a side that leads to the shared
// solid region from a node carrying a sky surface is made passable (-127).
// Regions whose contents carry 0x10 hold detail faces: their surfaces that are
// detail ("blockers") are tested one by one.
//
// The tree is built once per lighting stage, after the level has been read and
// the objects placed, and freed before the level is written back. The tree is
// process-wide; the lighting workers read it at the same time, each with a
// walk stack of its own.
#include <cstdint>
#include <vector>

struct TraceNode {
    int32_t type = 0;  // 0, 1, 2: the plane is perpendicular to x, y, z; other values: general plane
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float dist = 0.0f;
    // Per side (0 front, 1 back): >= 0 the child trace node, < 0 the contents
    // word of the region on that side.
    int32_t child[2] = {0, 0};
    int32_t source = 0;  // the node record this trace node was made from
    // Per side whose contents carry 0x10: the range of LightBlockerList()
    // holding that region's blocker surfaces.
    int32_t blockerFirst[2] = {0, 0};
    int32_t blockerEnd[2] = {0, 0};
};

// Builds the trace tree from node record 0 of gLevel (front subtrees are
// numbered before back children). A node index or plane index outside the
// tables, a region, mark-surface range or surface that does not exist, a
// region whose contents word is not negative, and a node reached twice (a
// tree that is no tree) are the critical error
// "Invalid node structure ! Misplaced detail brush ?". A level without node
// records gives an empty tree, through which every line is clear.
void BuildTraceTree();
// Empties LightBlockerList and frees the nodes. HasBlockerRegions stays.
void FreeTraceTree();

// The trace nodes, in the order they were built.
const std::vector<TraceNode>& TraceNodes();
// Surfaces of the detail regions whose texinfo is detail, region by region.
const std::vector<int32_t>& LightBlockerList();
// Set once a region with detail faces was met; never cleared in a run.
bool HasBlockerRegions();

// True when the segment crosses no solid region; otherwise false with hit
// (may be null) = the point where the segment enters the first solid region.
bool TestLine(const float from[3], const float to[3], float hit[3]);
// As TestLine, and also false (hit on the surface) when the segment crosses
// one of the blocker surfaces of a detail region it passes.
bool TestLineWithBlockers(const float from[3], const float to[3], float hit[3]);
// Tests the segment against the surfaces LightBlockerList()[first .. end-1]:
// true with hit at the first crossing inside a surface that lies away from
// both ends (by more than 0.001 on some axis each); else true with the last
// crossing found at an end; false when it crosses none.
bool HitBlockerSurface(int32_t first, int32_t end, const float from[3], const float to[3], float hit[3]);

// The distance from `from` to `to` when the line reaches `to` (a blocked
// point within 0.001 of `to` on every axis counts as reaching it), else -1.
// Detail blockers are tested unless solidOnly is set or no detail region
// exists.
float TraceLight(const float from[3], const float to[3], bool solidOnly = false);

// Whether the point lies in solid space (a point on a split plane counts as
// in front of it).
bool PointInSolid(const float point[3]);

// Frees the tree and clears HasBlockerRegions (a new run; tests).
void ResetTraceTree();
