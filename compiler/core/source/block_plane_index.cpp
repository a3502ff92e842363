/*
 * Indexes blocks by their sorted face-plane lists so that exact duplicates are found quickly.
 * PlanesOf builds the key and Hash folds its float bits. Add files a position under that hash and
 * keeps the planes by position. Find compares whole plane lists within the hash's bucket, so a
 * hash collision never gives a false match.
 */
#include "compiler/core/source/block_plane_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "compiler/core/source/source_block.h"

bool BlockPlaneIndex::PlanesOf(const SourceBlock& block, Planes* planes) {
    planes->clear();
    for (const BlockFace* face = block.faces; face; face = face->next) {
        std::array<float, 4> plane = {face->plane.normal[0], face->plane.normal[1], face->plane.normal[2],
                                      face->plane.dist};
        for (float& value : plane) {
            // The planes may be left partly filled on this path; the caller should use them only
            // on true.
            if (std::isnan(value)) return false;
            // The hash works on bit patterns, where -0 and +0 differ, so both are made +0 before
            // sorting and hashing.
            if (value == 0.0f) value = 0.0f;  // -0 compares equal to 0
        }
        planes->push_back(plane);
    }
    // Sorting makes the key independent of the order the faces were read.
    std::sort(planes->begin(), planes->end());
    return true;
}

uint64_t BlockPlaneIndex::Hash(const Planes& planes) {
    // An FNV-style hash over each float's 32-bit pattern.
    uint64_t hash = 1469598103934665603ull;
    for (const std::array<float, 4>& plane : planes) {
        for (float value : plane) {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    // The plane count is mixed in last.
    return hash ^ planes.size();
}

int32_t BlockPlaneIndex::Find(const Planes& planes) const {
    const auto found = byHash_.find(Hash(planes));
    if (found == byHash_.end()) return -1;
    // A bucket holds every position whose planes share the hash; in the order added, the first one
    // with equal planes wins.
    for (int32_t position : found->second)
        if (planesAt_.at(position) == planes) return position;
    return -1;
}

void BlockPlaneIndex::Add(Planes planes, int32_t position) {
    byHash_[Hash(planes)].push_back(position);
    planesAt_.emplace(position, std::move(planes));
}

void BlockPlaneIndex::Clear() {
    byHash_.clear();
    planesAt_.clear();
}
