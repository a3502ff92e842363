/*
 * Allocates, copies and frees working faces, recording every allocation and free in one shared
 * tally that LiveFaceCount and PeakFaceCount read.
 */
#include "compiler/core/geometry/polygons/face.h"

#include "compiler/core/common/live_count.h"

namespace {
LiveCount gFaces;
}  // namespace

Face* AllocFace() {
    Face* face = new Face(Face::CornersUnset{});
    gFaces.Added();
    return face;
}

void FreeFace(Face* face) {
    // A null face returns before the count, so the tally falls only for faces actually freed.
    if (!face) return;
    delete face;
    gFaces.Removed();
}

Face* CopyFace(const Face& from) {
    Face* face = AllocFace();
    face->planeNum = from.planeNum;
    face->planeSide = from.planeSide;
    face->texinfo = from.texinfo;
    face->contents[0] = from.contents[0];
    face->contents[1] = from.contents[1];
    face->blockNum = from.blockNum;
    face->nodeCopy = from.nodeCopy;
    return face;
}

void FreeFaceList(Face* list) {
    while (list) {
        // next is read before the face is freed.
        Face* next = list->next;
        FreeFace(list);
        list = next;
    }
}

int32_t LiveFaceCount() {
    return gFaces.Live();
}
int32_t PeakFaceCount() {
    return gFaces.Peak();
}
