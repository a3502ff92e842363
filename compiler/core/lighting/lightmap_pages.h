#pragma once
// The 24-bit lightmap pages of the level (lump 16) and the allocator that
// places lightmap blocks on them: best fit over a list of free rectangles,
// with a new page whenever no rectangle is large enough.
#include <cstdint>
#include <vector>

#include "compiler/core/lvc/lvc_format.h"

// Where a block went: its page and the position of its first texel there.
struct LightmapBlock {
    uint8_t page = 0;
    uint8_t s = 0;
    uint8_t t = 0;
};

class LightmapPages {
public:
    struct FreeRect {
        int page = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const FreeRect&) const = default;
    };

    // Places a width x height block: among the free rectangles that can hold
    // it, the one with the least waste ((width - w) x h + (height - h) x width),
    // the earlier one on a tie; none fits: a new page (the critical error
    // "E041: Map size - lightmap space overrun!" beyond 64 pages). The parts of
    // the rectangle the block leaves free (right, then below) join the list.
    // A block that cannot fit on any page is refused with a critical error
    // rather than written past its page.
    LightmapBlock AllocBlock(int width, int height);

    // Page n (taken as 8 bits), or null when there is no such page.
    uint8_t* Page(int n);
    const uint8_t* Page(int n) const;
    int Count() const { return static_cast<int>(pages_.size()); }

    // Drops every page together with the free space on them.
    void Free();
    // Takes pages read from a file (each kLightmapPageBytes long). Their free
    // space is not known, so it is not offered again: new blocks go to new
    // pages.
    void Assign(std::vector<std::vector<uint8_t>> pages);

    const std::vector<FreeRect>& FreeRects() const { return free_; }

private:
    std::vector<std::vector<uint8_t>> pages_;
    std::vector<FreeRect> free_;  // in the order the rectangles were freed
};
