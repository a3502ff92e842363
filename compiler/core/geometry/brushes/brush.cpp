/*
 * Allocates brushes and frees them with their face lists, singly or per block list.
 */
#include "compiler/core/geometry/brushes/brush.h"

Brush* AllocBrush() {
    return new Brush();
}

void FreeBrush(Brush* brush) {
    if (!brush) return;
    FreeFaceList(brush->faces);
    delete brush;
}

void FreeBlockListBrushes(BlockList* list) {
    Brush* brush = list->brushes;
    // The list is detached before freeing, so it never points at freed brushes.
    list->brushes = nullptr;
    while (brush) {
        Brush* next = brush->next;
        FreeBrush(brush);
        brush = next;
    }
}

void FreeBlockList(BlockList* list) {
    if (!list) return;
    FreeBlockListBrushes(list);
    delete list;
}
