#pragma once
// The lines one drawing call has put on the surface so far, by their end
// pixels, so that a line drawn a second time can be skipped. Emptied per call
// in time proportional to the call's lines; no allocation once it is large
// enough.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace byx {

class LineSet {
public:
    // Empty, with room for at least the number of lines.
    void Reset(int lines);
    // False when the line from (ends[0], ends[1]) to (ends[2], ends[3]) is
    // in the set already; else adds it. The direction counts: the pixels of a
    // line depend on the end it starts from.
    bool Insert(const int (&ends)[4]);

private:
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> stamps_;  // a slot is taken when its stamp is the current one
    uint32_t stamp_ = 0;
    size_t mask_ = 0;
};

}  // namespace byx
