/*
 * Allocates and frees working faces while keeping atomic counts of live faces and of the highest
 * live count reached, so faces may be made on several threads.
 */
#include "compiler/core/face.h"

#include <atomic>

namespace {
std::atomic<int32_t> gLiveFaces{0};
std::atomic<int32_t> gPeakFaces{0};
}  // namespace

Face* AllocFace() {
    Face* face = new Face();
    int32_t live = ++gLiveFaces;
    int32_t peak = gPeakFaces.load();
    // Raises the peak only while live exceeds it; a failed exchange reloads peak, so a larger
    // value stored by another thread ends the loop.
    while (live > peak && !gPeakFaces.compare_exchange_weak(peak, live)) {
    }
    return face;
}

void FreeFace(Face* face) {
    if (!face) return;
    delete face;
    --gLiveFaces;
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
        Face* next = list->next;
        FreeFace(list);
        list = next;
    }
}

int32_t LiveFaceCount() {
    return gLiveFaces.load();
}
int32_t PeakFaceCount() {
    return gPeakFaces.load();
}
