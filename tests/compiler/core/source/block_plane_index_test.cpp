// Blocks by their face planes: the same planes in any order find the earlier
// block; a plane that differs in any value, a different face count, or a
// not-a-number plane does not; -0 and 0 are the same value.
#include "compiler/core/source/block_plane_index.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "compiler/core/source/source_block.h"

namespace {

using PlaneValues = std::array<float, 4>;

// A block whose faces lie on the planes, in the given order.
struct TestBlock {
    std::vector<std::unique_ptr<BlockFace>> faces;
    SourceBlock block;

    explicit TestBlock(const std::vector<PlaneValues>& planes) {
        for (auto it = planes.rbegin(); it != planes.rend(); ++it) {
            faces.push_back(std::make_unique<BlockFace>());
            BlockFace* face = faces.back().get();
            for (int a = 0; a < 3; ++a) face->plane.normal[a] = (*it)[static_cast<size_t>(a)];
            face->plane.dist = (*it)[3];
            face->next = block.faces;
            block.faces = face;
        }
    }
    ~TestBlock() { block.faces = nullptr; }
};

const std::vector<PlaneValues> kCube = {{1, 0, 0, 64}, {-1, 0, 0, 0}, {0, 1, 0, 64},
                                        {0, -1, 0, 0}, {0, 0, 1, 64}, {0, 0, -1, 0}};

TEST(BlockPlaneIndexTest, FindsTheFirstBlockWithTheSamePlanes) {
    BlockPlaneIndex index;
    BlockPlaneIndex::Planes planes;
    ASSERT_TRUE(BlockPlaneIndex::PlanesOf(TestBlock(kCube).block, &planes));
    EXPECT_EQ(index.Find(planes), -1);
    index.Add(planes, 0);
    index.Add(planes, 1);

    std::vector<PlaneValues> shuffled(kCube.rbegin(), kCube.rend());
    shuffled[0][3] = -0.0f;  // the -z face at -0
    ASSERT_TRUE(BlockPlaneIndex::PlanesOf(TestBlock(shuffled).block, &planes));
    EXPECT_EQ(index.Find(planes), 0);

    struct Row {
        const char* name;
        std::vector<PlaneValues> planes;
    };
    std::vector<PlaneValues> moved = kCube, fewer = kCube, more = kCube;
    moved[0][3] = 64.0001f;
    fewer.pop_back();
    more.push_back({0, 0, 1, 64});
    for (const Row& row :
         {Row{"a plane moved", moved}, Row{"one face fewer", fewer}, Row{"a face repeated", more}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(BlockPlaneIndex::PlanesOf(TestBlock(row.planes).block, &planes));
        EXPECT_EQ(index.Find(planes), -1);
    }

    std::vector<PlaneValues> nan = kCube;
    nan[2][1] = std::nanf("");
    EXPECT_FALSE(BlockPlaneIndex::PlanesOf(TestBlock(nan).block, &planes));

    index.Clear();
    ASSERT_TRUE(BlockPlaneIndex::PlanesOf(TestBlock(kCube).block, &planes));
    EXPECT_EQ(index.Find(planes), -1);
}

}  // namespace
