#pragma once
// Shared pieces of the portal, outside-fill and output tests: levels made of
// axis-aligned boxes (rooms with walls that overlap at the corners), entities
// placed by hand, the hull-0 steps from the first tree to the final one, and
// a fixture that checks that faces, lists, nodes and portals are all freed.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/geometry/bsp/outside_fill.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/polygons/face_merge.h"
#include "compiler/core/source/entity.h"
#include "tests/compiler/core/bsp_test_support.h"

struct Box {
    std::array<float, 3> mins, maxs;
};

// The blocks of the boxes, numbered from 1 in order.
inline BlockPtr BoxBlocks(const std::vector<Box>& boxes) {
    std::vector<BlockPtr> blocks;
    int32_t n = 1;
    for (const Box& box : boxes) blocks.push_back(BoxBlock(n++, box.mins.data(), box.maxs.data()));
    return ChainBlocks(std::move(blocks));
}

// A closed room: the inside is (lo, hi), the walls are `thick` units thick
// and overlap at the corners.
inline std::vector<Box> RoomBoxes(std::array<float, 3> lo, std::array<float, 3> hi, float thick) {
    const float x0 = lo[0] - thick, y0 = lo[1] - thick, z0 = lo[2] - thick;
    const float x1 = hi[0] + thick, y1 = hi[1] + thick, z1 = hi[2] + thick;
    return {
        {{x0, y0, z0}, {x1, y1, lo[2]}},  // floor
        {{x0, y0, hi[2]}, {x1, y1, z1}},  // ceiling
        {{x0, y0, z0}, {lo[0], y1, z1}},  // west
        {{hi[0], y0, z0}, {x1, y1, z1}},  // east
        {{x0, y0, z0}, {x1, lo[1], z1}},  // south
        {{x0, hi[1], z0}, {x1, y1, z1}},  // north
    };
}

// Owns a tree together with its portals.
class PortalTree {
public:
    PortalTree() = default;
    explicit PortalTree(BspNode* root) : root_(root) {}
    PortalTree(const PortalTree&) = delete;
    PortalTree& operator=(const PortalTree&) = delete;
    ~PortalTree() { Reset(nullptr); }

    void Reset(BspNode* root) {
        if (root_) {
            BspNode::FreePortals(root_);
            FreeBspTree(root_);
        }
        root_ = root;
    }
    BspNode* get() const { return root_; }
    BspNode* operator->() const { return root_; }
    // Hands the tree over (its portals must have been freed).
    BspNode* Release() { return std::exchange(root_, nullptr); }

private:
    BspNode* root_ = nullptr;
};

class PortalTest : public GeometryTest {
protected:
    PortalTest()
        : liveFaces_(LiveFaceCount()),
          liveLists_(LivePlaneFaceListCount()),
          liveNodes_(LiveBspNodeCount()),
          livePortals_(LivePortalCount()) {
        SetTexinfoFlags({0, 0x10});
        ClearEntities();
    }
    ~PortalTest() override {
        ClearEntities();
        EXPECT_EQ(LiveFaceCount(), liveFaces_) << "faces leaked or freed twice";
        EXPECT_EQ(LivePlaneFaceListCount(), liveLists_) << "lists leaked or freed twice";
        EXPECT_EQ(LiveBspNodeCount(), liveNodes_) << "nodes leaked";
        EXPECT_EQ(LivePortalCount(), livePortals_) << "portals leaked";
    }

    // Entity rows: 0 is the level, then one row per origin, with its
    // "origin" pair as the source reader leaves it.
    static void SetEntities(const std::vector<std::array<float, 3>>& origins) {
        ClearEntities();
        gEntityCount = 1 + static_cast<int32_t>(origins.size());
        for (size_t i = 0; i < origins.size(); ++i) {
            Entity& entity = gEntities[i + 1];
            for (int a = 0; a < 3; ++a) entity.origin[a] = origins[i][a];
            AddKeyValue(entity, "origin",
                        std::to_string(origins[i][0]) + " " + std::to_string(origins[i][1]) + " " +
                            std::to_string(origins[i][2]));
        }
    }

    // The first tree of hull 0 (mid-split) of the blocks, portalized.
    static BspNode* FirstTree(const BlockList* brushes) {
        BspNode* root = BuildBspTree(CsgEntityBlocks(brushes, false), true, 0, brushes);
        PortalizeTree(root, 0, brushes);
        return root;
    }

    // The steps of the hull-0 compile from the first tree to the final tree,
    // portalized: fill, recollect, merge, rebuild with the split-counting
    // rule. Returns whether the fill ran.
    static bool FinalTree(const BlockList* brushes, PortalTree* tree) {
        tree->Reset(FirstTree(brushes));
        const bool filled = FillOutside(tree->get(), 0);
        BspNode::FreePortals(tree->get());
        PlaneFaceList* lists = BspNode::RecollectFaces(tree->Release());
        MergePlaneFaces(lists);
        tree->Reset(BuildBspTree(lists, false, 0, brushes));
        PortalizeTree(tree->get(), 0, brushes);
        return filled;
    }

    int32_t liveFaces_, liveLists_, liveNodes_, livePortals_;
};

// Every portal of the tree's leaves (each once: from its nodes[0]).
template <typename Fn>
void ForEachPortal(const BspNode* root, Fn&& fn) {
    ForEachLeaf(root, [&](const BspNode& leaf) {
        for (const Portal* p = leaf.portals; p; p = p->NextIn(&leaf))
            if (p->nodes[0] == &leaf) fn(*p);
    });
}

inline int CountPortals(const BspNode* node) {
    int n = 0;
    for (const Portal* p = node->portals; p; p = p->NextIn(node)) ++n;
    return n;
}
