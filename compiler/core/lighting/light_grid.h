#pragma once
// The active lights in a grid of the boxes they reach, so that a face is lit
// only by the lights that can reach one of its samples instead of by every
// light of the level. A light adds nothing to a sample at or beyond its range,
// and a light that adds nothing to any sample of a flat face leaves the face
// as it was (its other effects, the sums reset and the lit flag, are made
// again by the next light that does reach it, or undone by the lightmap
// writers): skipping it gives the same lightmap.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compiler/core/lighting/lighting_state.h"

class LightGrid {
public:
    LightGrid() = default;
    // The lights, numbered in list order from 0. The sun (and any light whose
    // reach would fill too many cells) is offered to every face.
    explicit LightGrid(const std::vector<LightRecord>& lights);

    // The numbers of the lights that may reach a point of the box, in
    // ascending order: every light within its range of some point of the box
    // is among them.
    void LightsNear(const float mins[3], const float maxs[3], std::vector<int32_t>* found) const;

private:
    struct CellRange {
        int64_t low[3], high[3];
    };
    bool RangeOf(const double low[3], const double high[3], CellRange* range) const;
    static uint64_t Key(int64_t x, int64_t y, int64_t z);
    // Whether a light may reach a point of the box (by the distance in double
    // with a margin for the rounding of the distance the lighting computes).
    bool MayReach(int32_t light, const float mins[3], const float maxs[3]) const;

    std::vector<LightRecord> lights_;
    double cellSize_ = 1.0;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
    std::vector<int32_t> everywhere_;
};
