#include "compiler/core/geometry/brushes/brush.h"

Brush* AllocBrush() {
    return new Brush();
}

void FreeBrush(Brush* brush) {
    if (!brush) return;
    FreeFaceList(brush->faces);
    delete brush;
}

void FreeBlockList(BlockList* list) {
    if (!list) return;
    Brush* brush = list->brushes;
    while (brush) {
        Brush* next = brush->next;
        FreeBrush(brush);
        brush = next;
    }
    delete list;
}
