/*
 * Takes the brushes in list order, sets the cell size from the median of their largest box sides,
 * and enters each brush's number in every cell its box covers, or in large_ when that span is too
 * big or unusable. BrushesTouching gathers candidates from large_ and the brush's own cells, keeps
 * those BoxesTouch accepts and returns them ascending without repeats, the order CutBrush in
 * csg.cpp walks to take cutters in list order.
 */
#include "compiler/core/geometry/brushes/brush_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A brush covering more cells than this is kept apart instead.
constexpr int64_t kMaxCellsPerBrush = 4096;

}  // namespace

// The comparisons are strict, so boxes that meet at one coordinate, a.maxs x 10 and b.mins x 10,
// touch; a not-a-number coordinate fails both tests and never separates an axis.
bool BoxesTouch(const Brush& a, const Brush& b) {
    for (int i = 0; i < 3; ++i)
        if (a.mins[i] > b.maxs[i] || a.maxs[i] < b.mins[i]) return false;
    return true;
}

BrushGrid::BrushGrid(const Brush* brushes) {
    for (const Brush* b = brushes; b; b = b->next) brushes_.push_back(b);
    if (brushes_.empty()) return;

    // Cells about twice the size of a typical brush: most brushes cover a
    // few cells, and a cell holds a few brushes.
    std::vector<float> extents;
    extents.reserve(brushes_.size());
    for (const Brush* b : brushes_) {
        float extent = 0.0f;
        for (int a = 0; a < 3; ++a) extent = std::max(extent, b->maxs[a] - b->mins[a]);
        // A non-finite extent counts as 0 so the median stays a number.
        extents.push_back(std::isfinite(extent) ? extent : 0.0f);
    }
    // Puts the median at the middle index: with extents 8, 40 and 100 it is 40, giving 80-unit
    // cells; brushes with tiny extents still get 16-unit cells.
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2),
                     extents.end());
    cellSize_ = std::max(16.0, 2.0 * static_cast<double>(extents[extents.size() / 2]));

    for (int32_t i = 0; i < static_cast<int32_t>(brushes_.size()); ++i) {
        const CellRange range = RangeOf(*brushes_[static_cast<size_t>(i)]);
        if (!Fits(range)) {
            large_.push_back(i);
            continue;
        }
        // With 80-unit cells a box from x -10 to 90 gives floor(-0.125) = -1 and floor(1.125) = 1,
        // so three cells on that axis.
        for (int64_t x = range.low[0]; x <= range.high[0]; ++x)
            for (int64_t y = range.low[1]; y <= range.high[1]; ++y)
                for (int64_t z = range.low[2]; z <= range.high[2]; ++z) cells_[Key(x, y, z)].push_back(i);
    }
}

BrushGrid::CellRange BrushGrid::RangeOf(const Brush& brush) const {
    CellRange range;
    for (int a = 0; a < 3; ++a) {
        // Out-of-range values (no corners, not-a-number) land in the large
        // list through a span the check refuses.
        const double low = std::floor(static_cast<double>(brush.mins[a]) / cellSize_);
        const double high = std::floor(static_cast<double>(brush.maxs[a]) / cellSize_);
        // The 1e15 limit keeps the casts to int64_t in range.
        const bool usable =
            std::isfinite(low) && std::isfinite(high) && std::fabs(low) < 1e15 && std::fabs(high) < 1e15;
        range.low[a] = usable ? static_cast<int64_t>(low) : 0;
        range.high[a] = usable ? static_cast<int64_t>(high) : -1;
    }
    return range;
}

bool BrushGrid::Fits(const CellRange& range) {
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        const int64_t span = range.high[a] - range.low[a] + 1;
        // Each span is checked before it is multiplied in, so the product stays at most 4096 and
        // cannot overflow; 16 by 16 by 16 fits, 16 by 16 by 17 does not.
        if (span < 1 || span > kMaxCellsPerBrush || cells * span > kMaxCellsPerBrush) return false;
        cells *= span;
    }
    return true;
}

uint64_t BrushGrid::Key(int64_t x, int64_t y, int64_t z) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Different cells can share a key; their lists then merge, which only adds candidates that the
    // exact BoxesTouch test removes.
    for (int64_t v : {x, y, z}) h = (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
    return h;
}

std::vector<int32_t> BrushGrid::BrushesTouching(int32_t i) const {
    const Brush& brush = *brushes_[static_cast<size_t>(i)];
    std::vector<int32_t> found;
    auto consider = [&](int32_t j) {
        if (BoxesTouch(brush, *brushes_[static_cast<size_t>(j)])) found.push_back(j);
    };
    for (int32_t j : large_) consider(j);
    const CellRange range = RangeOf(brush);
    if (!Fits(range)) {
        // A large brush looks at every brush.
        found.clear();
        for (int32_t j = 0; j < static_cast<int32_t>(brushes_.size()); ++j) consider(j);
        return found;
    }
    for (int64_t x = range.low[0]; x <= range.high[0]; ++x)
        for (int64_t y = range.low[1]; y <= range.high[1]; ++y)
            for (int64_t z = range.low[2]; z <= range.high[2]; ++z) {
                const auto cell = cells_.find(Key(x, y, z));
                if (cell == cells_.end()) continue;
                for (int32_t j : cell->second) consider(j);
            }
    // A brush entered in several cells, or also in large_, is found more than once; sorting and
    // removing repeats leaves each number once, ascending.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
