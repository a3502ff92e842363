#pragma once
// The level's BSP: regions, nodes, clip nodes, the mark-surface list and the
// visibility rows (lumps 10, 5, 9, 11, 4).
#include <cstdint>
#include <vector>

#include "compiler/core/lvc/level_component.h"
#include "compiler/core/lvc/lvc_records.h"

class BspComponent : public LevelComponent {
public:
    BspComponent();

    std::vector<RegionRecord> regions;      // lump 10
    std::vector<NodeRecord> nodes;          // lump 5
    std::vector<ClipNodeRecord> clipNodes;  // lump 9
    std::vector<int32_t> markSurfaces;      // lump 11
    // Visibility rows: the visibility stage fills this fixed space from the
    // start (kVisibilitySpace bytes); visibilityLength bytes of it are lump 4.
    std::vector<uint8_t> visibility;
    int32_t visibilityLength = 0;

    // Writes lumps 10, 5, 9, 11, 4 in that order.
    void Write(LvcFile& file) override;
    void Read(LvcFile& file) override;
    // " \n%d regions".
    void PrintStats() override;
    // Empties the tables; visibility length 0.
    void Clear() override;

    void Reset();
};
