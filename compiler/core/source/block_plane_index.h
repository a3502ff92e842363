#pragma once
// The blocks of one reading by their face planes, for the duplicate-block
// check: two blocks are duplicates when their faces pair off by exactly equal
// planes, that is when the sorted lists of their planes are equal. Looking a
// block up costs a hash of its planes instead of a walk over every block read
// before it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SourceBlock;

class BlockPlaneIndex {
public:
    // A block's planes (normal x, y, z, dist), sorted, with -0 taken as 0 so
    // that sorting agrees with the exact comparison of the check.
    using Planes = std::vector<std::array<float, 4>>;

    // The sorted planes of the block; false when a plane holds a value that
    // equals nothing (not-a-number), so that no block can pair with it.
    static bool PlanesOf(const SourceBlock& block, Planes* planes);

    // The position (in the order added) of the first block added with the
    // same planes, or -1.
    int32_t Find(const Planes& planes) const;
    // Adds the planes of the block at the position given.
    void Add(Planes planes, int32_t position);
    void Clear();

private:
    static uint64_t Hash(const Planes& planes);

    std::unordered_map<uint64_t, std::vector<int32_t>> byHash_;
    std::unordered_map<int32_t, Planes> planesAt_;
};
