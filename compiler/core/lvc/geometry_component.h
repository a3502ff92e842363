#pragma once
// The level's geometry: the level record and the output tables of vertices,
// edges, surface edges, planes and surfaces (lumps 14, 3, 12, 13, 1, 7).
#include <cstdint>
#include <vector>

#include "compiler/core/lvc/level_component.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/common/plane.h"

class GeometryComponent : public LevelComponent {
public:
    LevelRecord level;
    std::vector<VertexRecord> vertices;   // lump 3
    std::vector<EdgeRecord> edges;        // lump 12
    std::vector<int32_t> surfaceEdges;    // lump 13: +n edge n forward, -n backward
    std::vector<Plane> planes;            // lump 1
    std::vector<SurfaceRecord> surfaces;  // lump 7

    // The largest extent of the level's brushes seen in this run (before the
    // zoom is taken out); the statistics report it. Clear keeps it.
    float levelSize = 0.0f;

    // Writes lumps 14, 3, 12, 13, 1, 7 in that order.
    void Write(LvcFile& file) override;
    // Reads lump 14 into the level record (a lump of any size other than one
    // record is refused) and the five tables; an empty lump leaves its table
    // as it was.
    void Read(LvcFile& file) override;
    // " \n%d vertices" and " \n%d surfaces".
    void PrintStats() override;
    // Head nodes 0, region count -1, first surface -1, surface count 0, the
    // tables emptied; the other level record fields stay.
    void Clear() override;

    // Back to the state of program start.
    void Reset();
};
