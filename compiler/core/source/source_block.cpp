/*
 * Frees the linked face and block lists; each loop saves next before the delete, because the node
 * is gone afterwards.
 */
#include "compiler/core/source/source_block.h"

void FreeBlockFaces(BlockFace* faces) {
    while (faces) {
        BlockFace* next = faces->next;
        delete faces;
        faces = next;
    }
}

void FreeSourceBlock(SourceBlock* block) {
    if (!block) return;
    FreeBlockFaces(block->faces);
    delete block;
}

void FreeSourceBlockList(SourceBlock* blocks) {
    while (blocks) {
        SourceBlock* next = blocks->next;
        FreeSourceBlock(blocks);
        blocks = next;
    }
}
