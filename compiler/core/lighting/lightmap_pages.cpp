/*
 * Packs lightmap blocks onto fixed-size pages by best fit over free rectangles, splitting each
 * rectangle it uses into a right and a lower remainder.
 */
#include "compiler/core/lighting/lightmap_pages.h"

#include <utility>

#include "compiler/core/common/critical_error.h"

LightmapBlock LightmapPages::AllocBlock(int width, int height) {
    // Remainders would otherwise describe space outside the page, and the
    // lighting stage would write the block past the page's end.
    if (width < 1 || height < 1 || width > kLightmapPageSide || height > kLightmapPageSide)
        CriticalError("E041: Map size - lightmap block %d x %d does not fit a page!", width, height);

    int best = -1;
    int bestWaste = 0;
    for (size_t i = 0; i < free_.size(); ++i) {
        const FreeRect& rect = free_[i];
        if (rect.width < width || rect.height < height) continue;
        // A 4 x 3 block in a 10 x 8 rectangle wastes (10 - 4) x 3 + (8 - 3) x 10 = 68; the strict
        // < keeps the earlier rectangle on a tie.
        int waste = (rect.width - width) * height + (rect.height - height) * rect.width;
        if (best < 0 || waste < bestWaste) {
            best = static_cast<int>(i);
            bestWaste = waste;
        }
    }

    FreeRect chosen;
    if (best < 0) {
        if (Count() >= kMaxLightmapPages) CriticalError("E041: Map size - lightmap space overrun!");
        pages_.emplace_back(kLightmapPageBytes, uint8_t{0});
        chosen = FreeRect{Count() - 1, 0, 0, kLightmapPageSide, kLightmapPageSide};
    } else {
        chosen = free_[static_cast<size_t>(best)];
        free_.erase(free_.begin() + best);
    }

    // That block leaves a 6 x 3 rectangle to its right and a 10 x 5 one below spanning the full
    // width, so the two never overlap.
    if (chosen.width - width > 0)
        free_.push_back(FreeRect{chosen.page, chosen.x + width, chosen.y, chosen.width - width, height});
    if (chosen.height - height > 0)
        free_.push_back(
            FreeRect{chosen.page, chosen.x, chosen.y + height, chosen.width, chosen.height - height});

    return LightmapBlock{static_cast<uint8_t>(chosen.page), static_cast<uint8_t>(chosen.x),
                         static_cast<uint8_t>(chosen.y)};
}

uint8_t* LightmapPages::Page(int n) {
    // Only the low 8 bits count, as in LightmapBlock's byte-wide page: 257 gives page 1, and -1
    // gives 255.
    int index = n & 0xff;
    return index < Count() ? pages_[static_cast<size_t>(index)].data() : nullptr;
}

const uint8_t* LightmapPages::Page(int n) const {
    int index = n & 0xff;
    return index < Count() ? pages_[static_cast<size_t>(index)].data() : nullptr;
}

void LightmapPages::Free() {
    pages_.clear();
    free_.clear();
}

void LightmapPages::Assign(std::vector<std::vector<uint8_t>> pages) {
    pages_ = std::move(pages);
    // The old free list described the previous pages, so it is cleared.
    free_.clear();
}
