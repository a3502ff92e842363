/*
 * Checks the lightmap page allocator: each block goes into a free rectangle of a 256 x 256 page,
 * and the unused right and lower parts of that rectangle become new free rectangles. A table of
 * call sequences compares the page, s and t of every block, and the whole free list after each
 * call. Other tests cover the 64-page limit, sizes that fit no page, and how Free and Assign clear
 * the free list. Page lookup is checked to wrap at 256 and to give null past the last page.
 */
#include "compiler/core/lighting/lightmap_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "tests/compiler/core/log_capture.h"

namespace {

using Rect = LightmapPages::FreeRect;

// Expected result of one AllocBlock call; each free rectangle is written as page, s, t, width,
// height.
struct Step {
    int width, height;
    int page, s, t;
    std::vector<Rect> freeAfter;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// In the tie case a 64 x 128 block leaves 128 * 256 - 8,192 = 24,576 unused texels in page 0's
// rectangle and 256 * 128 - 8,192 = 24,576 in page 1's, and it takes page 0's, which is listed
// first; in the waste case an 8 x 8 block goes into the 240 x 8 strip rather than the 256 x 248
// rest.
TEST(LightmapPages, AllocatorTable) {
    const Sequence sequences[] = {
        {"a whole page leaves no free space",
         {{256, 256, 0, 0, 0, {}}, {16, 8, 1, 0, 0, {{1, 16, 0, 240, 8}, {1, 0, 8, 256, 248}}}}},
        {"a small block leaves the right and the lower rest",
         {{16, 8, 0, 0, 0, {{0, 16, 0, 240, 8}, {0, 0, 8, 256, 248}}}}},
        {"an exact fit uses the rectangle up",
         {{16, 8, 0, 0, 0, {{0, 16, 0, 240, 8}, {0, 0, 8, 256, 248}}},
          {240, 8, 0, 16, 0, {{0, 0, 8, 256, 248}}}}},
        {"the least waste wins and the rest goes to the end",
         {{16, 8, 0, 0, 0, {{0, 16, 0, 240, 8}, {0, 0, 8, 256, 248}}},
          {8, 8, 0, 16, 0, {{0, 0, 8, 256, 248}, {0, 24, 0, 232, 8}}}}},
        {"a tie goes to the earlier rectangle",
         {{128, 256, 0, 0, 0, {{0, 128, 0, 128, 256}}},
          {256, 128, 1, 0, 0, {{0, 128, 0, 128, 256}, {1, 0, 128, 256, 128}}},
          {64, 128, 0, 128, 0, {{1, 0, 128, 256, 128}, {0, 192, 0, 64, 128}, {0, 128, 128, 128, 128}}}}},
        {"a block too large for every rectangle starts a page",
         {{200, 200, 0, 0, 0, {{0, 200, 0, 56, 200}, {0, 0, 200, 256, 56}}},
          {100,
           100,
           1,
           0,
           0,
           {{0, 200, 0, 56, 200}, {0, 0, 200, 256, 56}, {1, 100, 0, 156, 100}, {1, 0, 100, 256, 156}}}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        LightmapPages pages;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
            LightmapBlock block = pages.AllocBlock(step.width, step.height);
            EXPECT_EQ(block.page, step.page);
            EXPECT_EQ(block.s, step.s);
            EXPECT_EQ(block.t, step.t);
            // The free list is compared whole and in order, so the place where a split's leftover
            // is appended is checked too.
            EXPECT_EQ(pages.FreeRects(), step.freeAfter);
        }
    }
}

TEST(LightmapPages, SixtyFifthPageIsAnOverrun) {
    LogCapture log;
    LightmapPages pages;
    // A 256 x 256 block fills a page, so after 64 calls no free space is left anywhere.
    for (int i = 0; i < kMaxLightmapPages; ++i) EXPECT_EQ(pages.AllocBlock(256, 256).page, i);
    EXPECT_EQ(pages.Count(), 64);
    try {
        pages.AllocBlock(1, 1);
        FAIL() << "allocated a 65th page";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), "E041: Map size - lightmap space overrun!");
    }
    // The failed allocation must not have added a page.
    EXPECT_EQ(pages.Count(), 64);
}

TEST(LightmapPages, BlocksThatFitNoPageAreRefused) {
    LogCapture log;
    struct Case {
        int width, height;
        const char* message;
    };
    const Case cases[] = {
        {257, 10, "E041: Map size - lightmap block 257 x 10 does not fit a page!"},
        {10, 300, "E041: Map size - lightmap block 10 x 300 does not fit a page!"},
        {0, 5, "E041: Map size - lightmap block 0 x 5 does not fit a page!"},
        {5, -1, "E041: Map size - lightmap block 5 x -1 does not fit a page!"},
    };
    for (const Case& c : cases) {
        LightmapPages pages;
        try {
            pages.AllocBlock(c.width, c.height);
            ADD_FAILURE() << "allocated " << c.width << " x " << c.height;
        } catch (const CriticalErrorException& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        // A refused block leaves neither a page nor a free rectangle behind.
        EXPECT_EQ(pages.Count(), 0);
        EXPECT_TRUE(pages.FreeRects().empty());
    }
}

TEST(LightmapPages, FreeingPagesFreesTheirSpace) {
    LightmapPages pages;
    pages.AllocBlock(16, 8);
    pages.Free();
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_TRUE(pages.FreeRects().empty());
    // The next block starts a new page 0 instead of landing in space of a
    // page that is gone.
    LightmapBlock block = pages.AllocBlock(16, 8);
    EXPECT_EQ(block.page, 0);
    EXPECT_EQ(block.s, 0);
    EXPECT_EQ(block.t, 0);
    EXPECT_EQ(pages.Count(), 1);
    EXPECT_NE(pages.Page(0), nullptr);
}

TEST(LightmapPages, PagesReadFromAFileOfferNoFreeSpace) {
    LightmapPages pages;
    pages.AllocBlock(16, 8);
    std::vector<std::vector<uint8_t>> read(2, std::vector<uint8_t>(kLightmapPageBytes, 9));
    // Assign replaces the page made by AllocBlock and drops its free space, so only the two read
    // pages remain.
    pages.Assign(read);
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_TRUE(pages.FreeRects().empty());
    EXPECT_EQ(pages.Page(1)[0], 9);
    // The next block cannot go into a read page, so it opens page 2 after them.
    EXPECT_EQ(pages.AllocBlock(4, 4).page, 2);
}

TEST(LightmapPages, PageLookupTakesEightBits) {
    LightmapPages pages;
    EXPECT_EQ(pages.Page(0), nullptr);
    pages.AllocBlock(256, 256);
    pages.AllocBlock(256, 256);
    EXPECT_NE(pages.Page(1), nullptr);
    EXPECT_EQ(pages.Page(2), nullptr);
    // Page takes its index modulo 256: 256 gives page 0 and 257 gives page 1.
    EXPECT_EQ(pages.Page(256), pages.Page(0));
    EXPECT_EQ(pages.Page(257), pages.Page(1));
    EXPECT_NE(pages.Page(0), pages.Page(1));
    // A new page is zero-filled.
    EXPECT_EQ(pages.Page(1)[kLightmapPageBytes - 1], 0);
}

}  // namespace
