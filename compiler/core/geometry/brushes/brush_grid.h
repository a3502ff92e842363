#pragma once
// The brushes of a list in a grid of their boxes, to find the brushes whose
// boxes touch a given one without testing every pair. Each brush is entered
// in the cells its box covers; the brushes of the cells a box covers are a
// superset of those whose boxes touch it (the cell of a coordinate never
// decreases as the coordinate grows), and BrushesTouching tests them exactly.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compiler/core/geometry/brushes/brush.h"

class BrushGrid {
public:
    // The brushes of the list, numbered in list order from 0.
    explicit BrushGrid(const Brush* brushes);

    const std::vector<const Brush*>& Brushes() const { return brushes_; }
    // The numbers of the brushes whose boxes overlap brush i's box on all
    // three axes (touching counts), ascending, brush i itself included.
    std::vector<int32_t> BrushesTouching(int32_t i) const;

private:
    struct CellRange {
        int64_t low[3], high[3];
    };
    CellRange RangeOf(const Brush& brush) const;
    // Whether a range is small enough to be entered cell by cell.
    static bool Fits(const CellRange& range);
    static uint64_t Key(int64_t x, int64_t y, int64_t z);

    std::vector<const Brush*> brushes_;
    double cellSize_ = 1.0;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
    // Brushes too large for the cells, tested against every brush.
    std::vector<int32_t> large_;
};

// Whether the boxes overlap on all three axes (touching counts).
bool BoxesTouch(const Brush& a, const Brush& b);
