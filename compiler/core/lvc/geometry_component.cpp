/*
 * Moves the level record and the geometry tables between the level image and the compiled level
 * file. The level record is one fixed-size lump, encoded and decoded field by field, and the
 * tables go through the file's record and int32 lump helpers. Clear prepares a new compile but
 * keeps levelSize and the other level record fields, while Reset returns everything to its
 * starting state.
 */
#include "compiler/core/lvc/geometry_component.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/lvc/lvc_format.h"

void GeometryComponent::Write(LvcFile& file) {
    uint8_t record[LevelRecord::kSize];
    level.Encode(record);
    file.WriteLump(kLumpLevelRecord, record, sizeof record);
    file.WriteRecordLump(kLumpVertices, vertices);
    file.WriteRecordLump(kLumpEdges, edges);
    file.WriteInt32Lump(kLumpSurfaceEdges, surfaceEdges);
    file.WriteRecordLump(kLumpPlanes, planes);
    file.WriteRecordLump(kLumpSurfaces, surfaces);
}

void GeometryComponent::Read(LvcFile& file) {
    uint32_t length = file.LumpLength(kLumpLevelRecord);
    // An empty lump keeps the current level record, and any size other than exactly one record is
    // refused.
    if (length != 0) {
        if (length != LevelRecord::kSize) CriticalError("%s", kInvalidLvcFormat);
        std::vector<uint8_t> bytes = file.ReadLumpData(kLumpLevelRecord);
        level = LevelRecord::Decode(bytes.data());
    }
    file.ReadRecordLump(kLumpVertices, &vertices);
    file.ReadRecordLump(kLumpEdges, &edges);
    file.ReadInt32Lump(kLumpSurfaceEdges, &surfaceEdges);
    file.ReadRecordLump(kLumpPlanes, &planes);
    file.ReadRecordLump(kLumpSurfaces, &surfaces);
}

void GeometryComponent::PrintStats() {
    LogPrintf(" \n%d vertices", static_cast<int>(vertices.size()));
    LogPrintf(" \n%d surfaces", static_cast<int>(surfaces.size()));
}

void GeometryComponent::Clear() {
    for (int32_t& head : level.headNode) head = 0;
    level.numRegions = -1;
    level.firstSurface = -1;
    level.numSurfaces = 0;
    vertices.clear();
    edges.clear();
    surfaceEdges.clear();
    planes.clear();
    surfaces.clear();
}

void GeometryComponent::Reset() {
    // Unlike Clear, this replaces every level record field and also sets levelSize back to zero.
    level = LevelRecord{};
    vertices.clear();
    edges.clear();
    surfaceEdges.clear();
    planes.clear();
    surfaces.clear();
    levelSize = 0.0f;
}
