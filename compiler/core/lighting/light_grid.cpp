/*
 * Files each light under the cubic grid cells its padded reach covers, so that a box query tests
 * only the lights of the cells it overlaps. The cell side is the median finite range of the
 * non-sun lights. Suns, and lights whose cell box RangeOf refuses, go to everywhere_ instead.
 * LightsNear walks the query box's cells, filters each candidate with MayReach, and tests every
 * light when the box itself cannot be put into cells.
 */
#include "compiler/core/lighting/light_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A light reaching more cells than this is offered to every face.
constexpr int64_t kMaxCellsPerLight = 4096;

// How far beyond its range a light is still taken to reach: the lighting
// measures distances in float, which may come out a little short.
double Margin(double range, double coordinate) {
    // Grows with the range and the coordinate's magnitude, as float rounding does: range 300 at
    // coordinate 1000 gives 0.01 + 0.03 + 0.01 = 0.05.
    return 0.01 + 1e-4 * range + 1e-5 * std::fabs(coordinate);
}

}  // namespace

LightGrid::LightGrid(const std::vector<LightRecord>& lights) : lights_(lights) {
    std::vector<double> ranges;
    for (const LightRecord& light : lights_)
        if (!light.sun && std::isfinite(light.range)) ranges.push_back(light.range);
    if (!ranges.empty()) {
        // The median range sets the cell side: ranges {50, 100, 300} give 100, while {10, 20} give
        // 20, raised to the floor of 32; with no such range the side stays 1.
        std::nth_element(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(ranges.size() / 2),
                         ranges.end());
        cellSize_ = std::max(32.0, ranges[ranges.size() / 2]);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(lights_.size()); ++i) {
        const LightRecord& light = lights_[static_cast<size_t>(i)];
        CellRange range;
        double low[3], high[3];
        for (int a = 0; a < 3; ++a) {
            const double reach = static_cast<double>(light.range) + Margin(light.range, light.position[a]);
            low[a] = static_cast<double>(light.position[a]) - reach;
            high[a] = static_cast<double>(light.position[a]) + reach;
        }
        // A sun follows each sample, so no box bounds it; lights whose cell box is refused join it
        // in everywhere_, which every query tests.
        if (light.sun || !RangeOf(low, high, &range)) {
            everywhere_.push_back(i);
            continue;
        }
        for (int64_t x = range.low[0]; x <= range.high[0]; ++x)
            for (int64_t y = range.low[1]; y <= range.high[1]; ++y)
                for (int64_t z = range.low[2]; z <= range.high[2]; ++z) cells_[Key(x, y, z)].push_back(i);
    }
}

bool LightGrid::RangeOf(const double low[3], const double high[3], CellRange* range) const {
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        const double first = std::floor(low[a] / cellSize_);
        const double last = std::floor(high[a] / cellSize_);
        // Not-a-number and far-out values are refused: such a light or box
        // goes by the exact test alone.
        if (!(std::fabs(first) < 1e15 && std::fabs(last) < 1e15 && first <= last)) return false;
        range->low[a] = static_cast<int64_t>(first);
        range->high[a] = static_cast<int64_t>(last);
        const int64_t span = range->high[a] - range->low[a] + 1;
        // The count is checked before each multiplication, so it never passes kMaxCellsPerLight:
        // 16 cells on each axis give exactly 4096, while 17 on one axis with 16 on the others is
        // refused.
        if (span > kMaxCellsPerLight || cells * span > kMaxCellsPerLight) return false;
        cells *= span;
    }
    return true;
}

uint64_t LightGrid::Key(int64_t x, int64_t y, int64_t z) {
    // Mixes the three cell coordinates into one key; cells that share a key only add candidates,
    // which MayReach still filters.
    uint64_t h = 0xcbf29ce484222325ull;
    for (int64_t v : {x, y, z}) h = (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
    return h;
}

bool LightGrid::MayReach(int32_t index, const float mins[3], const float maxs[3]) const {
    const LightRecord& light = lights_[static_cast<size_t>(index)];
    if (light.sun) return true;
    double squared = 0.0;
    double margin = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double p = light.position[a];
        double d = 0.0;
        // d is the gap along this axis, zero inside the box's span, so squared ends as the squared
        // distance to the box's nearest point.
        if (p < mins[a]) d = static_cast<double>(mins[a]) - p;
        if (p > maxs[a]) d = p - static_cast<double>(maxs[a]);
        squared += d * d;
        // Including fabs(p) keeps this margin at least as large as the constructor's padding on
        // each axis.
        margin = std::max(
            margin, Margin(light.range, std::max(std::fabs(p), std::fabs(static_cast<double>(maxs[a])))));
        margin = std::max(margin, Margin(light.range, std::fabs(static_cast<double>(mins[a]))));
    }
    const double reach = static_cast<double>(light.range) + margin;
    // Not-a-number anywhere keeps the light.
    return !(squared > reach * reach);
}

void LightGrid::LightsNear(const float mins[3], const float maxs[3], std::vector<int32_t>* found) const {
    found->clear();
    double low[3], high[3];
    for (int a = 0; a < 3; ++a) {
        low[a] = mins[a];
        high[a] = maxs[a];
    }
    CellRange range;
    // A query box too large or too far out for the cells falls back to testing every light.
    const bool inCells = RangeOf(low, high, &range);
    if (!inCells) {
        for (int32_t i = 0; i < static_cast<int32_t>(lights_.size()); ++i)
            if (MayReach(i, mins, maxs)) found->push_back(i);
        return;
    }
    for (int32_t i : everywhere_)
        if (MayReach(i, mins, maxs)) found->push_back(i);
    for (int64_t x = range.low[0]; x <= range.high[0]; ++x)
        for (int64_t y = range.low[1]; y <= range.high[1]; ++y)
            for (int64_t z = range.low[2]; z <= range.high[2]; ++z) {
                const auto cell = cells_.find(Key(x, y, z));
                if (cell == cells_.end()) continue;
                for (int32_t i : cell->second)
                    if (MayReach(i, mins, maxs)) found->push_back(i);
            }
    // A light filed in several overlapped cells is found once per cell; sorting gives ascending
    // order and lets unique drop the repeats.
    std::sort(found->begin(), found->end());
    found->erase(std::unique(found->begin(), found->end()), found->end());
}
