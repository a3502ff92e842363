#pragma once
// Interpolated ("phong") normals of smooth-shaded surfaces: a sample point is
// first carried across shared edges into the neighbouring smooth surface that
// really holds it, then its normal is blended from the per-corner normals of
// that surface.
#include <cstdint>

// Most surfaces one normal may hop across.
inline constexpr int kMaxPhongHops = 10;
// Most steps of one walk across faces.
inline constexpr int kMaxWalkSteps = 6;

class FacePolygon;

// The normal at point p of surface i and the point q it belongs to (p carried
// into the surface that holds it); hops counts the surfaces crossed so far
// (0 for a new sample). A surface that is not smooth, or one hop too many,
// gives the plane normal of surface i (as its front sees it); with -verbose
// the first such fall-back of a run prints W081.
void PhongNormal(int32_t surface, const float p[3], float normal[3], float q[3], int hops = 0);

// The blend for surface i with corner `pivot` as the fixed corner.
void PhongInterpolate(int32_t surface, const float p[3], float normal[3], float q[3], int pivot, int hops);

// Walks p across the edges of the polygon it leaves, rotating it about each
// shared edge into the neighbour's plane, until a surface holds it, the walk
// comes back to `origin`, or it took kMaxWalkSteps steps (counted in
// *steps). Returns the surface reached and its point q.
int32_t WalkToFace(FacePolygon& polygon, const float p[3], float q[3], int32_t origin, int* steps);

// The W081 flag back to the state of program start (a new run; tests).
void ResetPhongWarning();
