/*
 * Builds the edge lines of a T-junction run. FindEdge reduces each face side to a unit canonical
 * direction and the point on its line nearest the origin, and finds a matching line through a hash
 * of those points over x and y. AddVert keeps each line's positions sorted, merging any within
 * 0.01. FirstPositionFrom and PointAt read those positions back, so they see only the corners
 * added so far.
 */
#include "compiler/core/geometry/bsp/tjunction_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"

namespace {

float LargerMagnitude(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

void ReportNullEdge(int32_t block) {
    // W201 and W202 share their first occurrence; neither counts.
    if (block != 0)
        Warning(WarningKind{.code = "W201", .flag = "W201"}, " \nWARNING W201: block %d - null length edge!",
                block - 1);
    else
        Warning(WarningKind{.code = "W202", .flag = "W201"}, " \nWARNING W202: null length edge!");
}

}  // namespace

// Example: (0, -3, 4) normalises to (0, -0.6, 0.8); x is 0, and y is negative, so y and z flip,
// giving (0, 0.6, -0.8).
bool CanonicalVector(float d[3]) {
    VecNormalize(d);
    for (int a = 0; a < 3; ++a) {
        if (d[a] > 0.001) return true;
        if (d[a] < -0.001) {
            for (int b = a; b < 3; ++b) d[b] = -d[b];
            return true;
        }
        d[a] = 0.0f;
    }
    d[0] = d[1] = 0.0f;
    d[2] = 1.0f;
    return false;
}

// The grid covers x and y only, so lines that differ only in z share a cell and are told apart by
// the comparison in FindEdge.
EdgeLineTable::EdgeLineTable(const float mins[3], const float maxs[3], int32_t maxLines, int32_t maxPoints)
    : grid_(kHashCells, -LargerMagnitude(mins[0], maxs[0]), -LargerMagnitude(mins[1], maxs[1]),
            2.0f * LargerMagnitude(mins[0], maxs[0]), 2.0f * LargerMagnitude(mins[1], maxs[1])),
      cellHeads_(kHashCells, -1),
      maxLines_(maxLines),
      maxPoints_(maxPoints) {}

int32_t EdgeLineTable::FindEdge(const float p1[3], const float p2[3], float* t1, float* t2) {
    float d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    if (!CanonicalVector(d)) ReportNullEdge(currentBlock_);
    *t1 = DotProduct(p1, d);
    *t2 = DotProduct(p2, d);
    float origin[3];
    // Since d is unit length, p1 - t1·d is the foot of the perpendicular from the world origin
    // onto the line, so every side on the same line gives the same origin.
    VecMA(p1, -*t1, d, origin);
    // The swap comes after origin, which needs p1's own t1.
    if (*t1 > *t2) std::swap(*t1, *t2);

    const int32_t cell = grid_.Cell(origin[0], origin[1]);
    for (int32_t i = cellHeads_[cell]; i != -1; i = lines_[static_cast<size_t>(i)].next) {
        const Line& line = lines_[static_cast<size_t>(i)];
        // A match must agree within 0.001 in origin and in direction; a close origin that hashes
        // to a neighbouring cell is not found, and a second line is made.
        if (VecEqualEps(line.origin, origin, 0.001) && VecEqualEps(line.direction, d, 0.001)) return i;
    }

    if (LineCount() >= maxLines_) CriticalError("E101: Map size - too many edges!");
    Line line{cellHeads_[cell], {d[0], d[1], d[2]}, {origin[0], origin[1], origin[2]}, {}};
    lines_.push_back(std::move(line));
    // The new line becomes the head of its cell's chain.
    cellHeads_[cell] = LineCount() - 1;
    return cellHeads_[cell];
}

void EdgeLineTable::AddVert(int32_t lineNum, float t) {
    std::vector<float>& positions = lines_[static_cast<size_t>(lineNum)].positions;
    // The first position that is within 0.01 of t or beyond it: in a sorted
    // list the walk from the start stops there.
    auto stop = std::partition_point(positions.begin(), positions.end(), [t](float p) {
        // True while p is more than 0.01 below t, which keeps the predicate partitioned on the
        // ascending list.
        return !(std::fabs(static_cast<double>(p) - t) < 0.01 || p > t);
    });
    // A near-duplicate is neither inserted nor counted against the limit.
    if (stop != positions.end() && std::fabs(static_cast<double>(*stop) - t) < 0.01) return;
    if (pointCount_ >= maxPoints_) CriticalError("E103: Map size - too many edge vertices!");
    positions.insert(stop, t);
    ++pointCount_;
}

void EdgeLineTable::AddEdge(const float p1[3], const float p2[3]) {
    float t1, t2;
    const int32_t line = FindEdge(p1, p2, &t1, &t2);
    AddVert(line, t1);
    AddVert(line, t2);
}

float EdgeLineTable::FirstPositionFrom(int32_t lineNum, double from) const {
    const std::vector<float>& positions = lines_[static_cast<size_t>(lineNum)].positions;
    auto it = std::partition_point(positions.begin(), positions.end(), [from](float p) { return p < from; });
    return it == positions.end() ? kEndPosition : *it;
}

void EdgeLineTable::PointAt(int32_t lineNum, float t, float out[3]) const {
    const Line& line = lines_[static_cast<size_t>(lineNum)];
    VecMA(line.origin, t, line.direction, out);
}
