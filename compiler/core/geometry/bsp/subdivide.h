#pragma once
// Cutting visible faces along their texture axes so that no face spans more
// than the -subdivide size (times the zoom) of texture space; the cuts fall
// on a grid of (subdivide - 16) x zoom.
#include <cstdint>

#include "compiler/core/geometry/polygons/face.h"

// Cuts the face, which *link points at in its list, along texture axis 0 and
// then 1 of its texture info. Each cut puts the part below the grid line in
// the face's place, followed by the part above it, and goes on cutting the
// part below; the parts above are left for the caller's walk along the list
// (the list is walked from *link on, each part in turn). Nothing happens for
// hulls other than 0 or for a texture info with flag 1. A cut that leaves one
// side empty is the critical error "E097"; a cut beyond the 262144th since
// the count was reset, or any cut with a -subdivide of 16 or less (a grid
// step of 0 or less), is the critical error
// " \n-subdivide %d cuts the surfaces too finely\n".
void SubdivideFace(Face* face, Face** link, int32_t hull);

// Passes every face of the list at *head, including the parts cut off, to
// SubdivideFace.
void SubdivideFaceList(Face** head, int32_t hull);

// Cuts made since the last reset (the W066 count of a tree build). Counted in
// the order of the work done one piece after another: a piece of work whose
// log is held back (deferred_log.h) hands its cuts on with its log, and the
// cut that passes the limit stops the stage where it falls in that order.
int32_t SubdivisionCount();
void ResetSubdivisionCount();

// A piece of a tree build that may run on another worker: its own cuts are
// counted from 0 while the scope lasts, so that a piece that alone passes the
// limit stops at once instead of cutting on until its turn.
class SubdivisionPieceScope {
public:
    SubdivisionPieceScope();
    ~SubdivisionPieceScope();
    SubdivisionPieceScope(const SubdivisionPieceScope&) = delete;
    SubdivisionPieceScope& operator=(const SubdivisionPieceScope&) = delete;

private:
    int32_t outer_;
};
