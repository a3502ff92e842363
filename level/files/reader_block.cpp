/*
 * Builds one block object from one reader item. It copies the item's stored block flags and
 * property name, adds each face the reader returns (with its plane and surface where the face info
 * flags carry them), then adds each vertex, and finishes the geometry. The block sits in a
 * unique_ptr until the last step, so every early null return frees it; only a block whose geometry
 * finished is released to the caller.
 */
#include "level/files/reader_block.h"

#include <cstring>
#include <memory>

#include "level/blocks/block_object.h"
#include "level/files/level_text_format.h"
#include "level/objects/object_types.h"

CBlockObj* BlockFromReaderItem(CLevelReader& reader, const ReaderItem& item) {
    std::unique_ptr<CBlockObj> block(dynamic_cast<CBlockObj*>(CLevelObj::Create(OBJ_BLOCK)));
    if (!block) return nullptr;
    if (item.blockProperties) {
        block->blockFlags = item.blockProperties->blockFlags;
        const char* name = item.blockProperties->propertyName;
        // An empty name and the format's no-name marker both clear the property name by passing
        // null.
        block->SetPropertyName(!name[0] || std::strcmp(name, kLevelNoName) == 0 ? nullptr : name);
    }
    for (int i = 0; i < item.faceCount; ++i) {
        ReaderFace face;
        if (!reader.GetBlockFace(i, face)) return nullptr;
        const ReaderFaceInfo* info = face.info;
        const int added = block->AddFace(face.indexCount, face.indices,
                                         info && (info->flags & kFaceInfoPlane) ? &info->plane : nullptr,
                                         info && (info->flags & kFaceInfoSurface) ? &info->surface : nullptr);
        // Written again as those points as long as its plane stays the one they make.
        if (info && (info->flags & kFaceInfoPoints)) block->SetFaceReadPoints(added, info->points);
    }
    for (int i = 0; i < item.vertexCount; ++i) {
        ReaderVertex vertex;
        if (!reader.GetBlockVertex(i, vertex)) return nullptr;
        block->AddVertex(vertex.position.x, vertex.position.y, vertex.position.z);
    }
    if (!block->FinishGeometry()) return nullptr;
    return block.release();
}
