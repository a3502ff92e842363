#pragma once
// The edge lines of one T-junction run: every side of every face of a tree
// lies on a line (a canonical direction and the point on it nearest the
// origin), and each line keeps the sorted positions t of all the corners met
// on it. A corner of one face that lies inside a side of another shows up as
// a position strictly between that side's ends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/core/geometry/polygons/point_hash.h"

// Normalises d and turns it so that its first component (x, then y, then z)
// beyond 0.001 in size is positive; components passed on the way are set to
// 0. A vector with no such component becomes (0, 0, 1) and the result is
// false (degenerate).
bool CanonicalVector(float d[3]);

class EdgeLineTable {
public:
    static constexpr int32_t kMaxLines = 524288;
    static constexpr int32_t kMaxPoints = 1048576;
    static constexpr int32_t kHashCells = 1024;
    // The position that ends every line's list.
    static constexpr float kEndPosition = 9999999.0f;

    // An empty table hashing line origins over the box from -m to +m, where
    // m per axis is the larger of |mins| and |maxs|. The limits are the
    // compiler's unless a test asks for smaller ones.
    EdgeLineTable(const float mins[3], const float maxs[3], int32_t maxLines = kMaxLines,
                  int32_t maxPoints = kMaxPoints);

    // The block number that warnings name (0: none known).
    void SetCurrentBlock(int32_t blockNum) { currentBlock_ = blockNum; }

    // The line of the side p1 -> p2, made when new ("E101: Map size - too
    // many edges!" beyond the line limit), and the positions of p1 and p2 on it,
    // ordered so that *t1 <= *t2. A side of length 0 logs W201 (with the
    // current block number minus 1) or, with no block number, W202, the
    // first time in the run unless -verbose, and gets the direction (0, 0, 1).
    int32_t FindEdge(const float p1[3], const float p2[3], float* t1, float* t2);

    // Adds position t to the line unless a position within 0.01 is there
    // ("E103: Map size - too many edge vertices!" beyond the point limit).
    void AddVert(int32_t line, float t);

    // FindEdge, then AddVert for both ends.
    void AddEdge(const float p1[3], const float p2[3]);

    // The first position of the line that is not below `from` (in double, as
    // the comparisons of the fixing code are), or kEndPosition.
    float FirstPositionFrom(int32_t line, double from) const;

    // The point at position t of the line: origin + t x direction.
    void PointAt(int32_t line, float t, float out[3]) const;

    const float* Direction(int32_t line) const { return lines_[static_cast<size_t>(line)].direction; }
    const float* Origin(int32_t line) const { return lines_[static_cast<size_t>(line)].origin; }
    const std::vector<float>& Positions(int32_t line) const {
        return lines_[static_cast<size_t>(line)].positions;
    }
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    int32_t PointCount() const { return pointCount_; }

private:
    struct Line {
        int32_t next;  // next line of the hash cell, -1 at the end
        float direction[3];
        float origin[3];
        std::vector<float> positions;  // ascending
    };

    PointHashGrid grid_;
    std::vector<int32_t> cellHeads_;
    std::vector<Line> lines_;
    int32_t pointCount_ = 0;
    int32_t currentBlock_ = 0;
    int32_t maxLines_;
    int32_t maxPoints_;
};
