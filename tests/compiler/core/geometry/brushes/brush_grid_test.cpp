// The brush grid finds exactly the brushes whose boxes touch a brush's box,
// as testing every pair does: random boxes of many sizes (a few spanning the
// level, touching ones, not-a-number and empty ones) with a fixed seed.
#include "compiler/core/geometry/brushes/brush_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

struct BrushChain {
    std::vector<std::unique_ptr<Brush>> brushes;
    Brush* head = nullptr;

    void Add(const float mins[3], const float maxs[3]) {
        brushes.push_back(std::make_unique<Brush>());
        Brush* brush = brushes.back().get();
        for (int a = 0; a < 3; ++a) {
            brush->mins[a] = mins[a];
            brush->maxs[a] = maxs[a];
        }
        if (brushes.size() > 1) brushes[brushes.size() - 2]->next = brush;
        if (!head) head = brush;
    }
};

TEST(BrushGridTest, SameBrushesAsEveryPair) {
    std::mt19937 random(44);
    std::uniform_real_distribution<float> where(-2000.0f, 2000.0f);
    std::uniform_int_distribution<int> kind(0, 99);
    BrushChain chain;
    for (int i = 0; i < 600; ++i) {
        float mins[3], maxs[3];
        const int k = kind(random);
        const float size = k < 80 ? 16.0f * (1 + k % 8) : k < 95 ? 400.0f : 5000.0f;
        for (int a = 0; a < 3; ++a) {
            // Grid-aligned corners, so that many boxes touch exactly.
            mins[a] = 16.0f * std::floor(where(random) / 16.0f);
            maxs[a] = mins[a] + size;
        }
        if (k == 99) mins[1] = std::numeric_limits<float>::quiet_NaN();
        if (k == 98) std::swap(mins[2], maxs[2]);  // no corners: inverted
        chain.Add(mins, maxs);
    }
    const BrushGrid grid(chain.head);
    ASSERT_EQ(grid.Brushes().size(), chain.brushes.size());
    size_t pairs = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(chain.brushes.size()); ++i) {
        std::vector<int32_t> expected;
        for (int32_t j = 0; j < static_cast<int32_t>(chain.brushes.size()); ++j)
            if (BoxesTouch(*chain.brushes[static_cast<size_t>(i)], *chain.brushes[static_cast<size_t>(j)]))
                expected.push_back(j);
        EXPECT_EQ(grid.Brushes()[static_cast<size_t>(i)], chain.brushes[static_cast<size_t>(i)].get());
        EXPECT_EQ(grid.BrushesTouching(i), expected) << "brush " << i;
        pairs += expected.size();
    }
    // Far fewer pairs touch than there are pairs.
    EXPECT_LT(pairs, chain.brushes.size() * chain.brushes.size() / 4);
}

TEST(BrushGridTest, TouchingCountsAndEmptyList) {
    const float a0[3] = {0, 0, 0}, a1[3] = {16, 16, 16};
    const float b0[3] = {16, 0, 0}, b1[3] = {32, 16, 16};
    const float c0[3] = {32.5f, 0, 0}, c1[3] = {48, 16, 16};
    BrushChain chain;
    chain.Add(a0, a1);
    chain.Add(b0, b1);
    chain.Add(c0, c1);
    const BrushGrid grid(chain.head);
    EXPECT_EQ(grid.BrushesTouching(0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(grid.BrushesTouching(1), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(grid.BrushesTouching(2), (std::vector<int32_t>{2}));
    EXPECT_TRUE(BrushGrid(nullptr).Brushes().empty());
}

}  // namespace
