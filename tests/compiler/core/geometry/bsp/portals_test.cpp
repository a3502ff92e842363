#include "compiler/core/geometry/bsp/portals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class PortalsTest : public PortalTest {};

double WindingArea(const Winding& w) {
    double s[3] = {0, 0, 0};
    for (int i = 0; i < w.numPoints; ++i) {
        const double* p = w.points[i];
        const double* q = w.points[(i + 1) % w.numPoints];
        s[0] += p[1] * q[2] - p[2] * q[1];
        s[1] += p[2] * q[0] - p[0] * q[2];
        s[2] += p[0] * q[1] - p[1] * q[0];
    }
    return 0.5 * std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
}

void WindingCentre(const Winding& w, float out[3]) {
    for (int a = 0; a < 3; ++a) {
        double sum = 0;
        for (int i = 0; i < w.numPoints; ++i) sum += w.points[i][a];
        out[a] = static_cast<float>(sum / w.numPoints);
    }
}

// The leaf holding a point, found here by walking the tree.
const BspNode* LeafAt(const BspNode* node, const float p[3]) {
    while (!node->IsLeaf()) {
        const Plane& plane = WorkingPlane(node->planeNum);
        node = node->children[DotProduct(plane.normal, p) - plane.dist > 0 ? 0 : 1];
    }
    return node;
}

// Every portal of the tree lies on its plane, is listed by both its nodes,
// and has nodes[0] in front of it and nodes[1] behind it.
void CheckPortals(const BspNode* root) {
    std::vector<const Portal*> all;
    for (const Portal* p = OutsideNode()->portals; p; p = p->NextIn(OutsideNode())) all.push_back(p);
    ForEachPortal(root, [&](const Portal& p) { all.push_back(&p); });
    for (const Portal* p : all) {
        ASSERT_NE(p->winding, nullptr);
        const Plane& plane = WorkingPlane(p->planeNum);
        for (int i = 0; i < p->winding->numPoints; ++i)
            EXPECT_NEAR(PlaneDistance(plane, p->winding->points[i]), 0.0, 0.01);
        for (int s = 0; s < 2; ++s) {
            const BspNode* node = p->nodes[s];
            ASSERT_NE(node, nullptr);
            bool listed = false;
            for (const Portal* q = node->portals; q; q = q->NextIn(node)) listed |= q == p;
            EXPECT_TRUE(listed);
            if (node == OutsideNode()) continue;
            float c[3];
            WindingCentre(*p->winding, c);
            VecMA(c, s == 0 ? 0.5f : -0.5f, plane.normal, c);
            EXPECT_EQ(LeafAt(root, c), node);
        }
    }
}

TEST_F(PortalsTest, ListsAreThreadedThroughThePortals) {
    BspNode a, b, c;
    Portal* p1 = AllocPortal();
    Portal* p2 = AllocPortal();
    AddPortalToNodes(p1, &a, &b);
    AddPortalToNodes(p2, &c, &a);
    EXPECT_EQ(a.portals, p2);
    EXPECT_EQ(p2->NextIn(&a), p1);
    EXPECT_EQ(p1->NextIn(&a), nullptr);
    EXPECT_EQ(p1->OtherSide(&a), &b);
    EXPECT_EQ(p2->OtherSide(&a), &c);

    EXPECT_EQ(CriticalMessageOf([&] { AddPortalToNodes(p1, &a, &c); }), "E071");
    RemovePortalFromNode(p1, &a);
    EXPECT_EQ(a.portals, p2);
    EXPECT_EQ(p2->next[1], nullptr);
    EXPECT_EQ(p1->nodes[0], nullptr);
    EXPECT_EQ(p1->nodes[1], &b);
    EXPECT_EQ(CriticalMessageOf([&] { RemovePortalFromNode(p1, &a); }), "E072");

    // A list holding a portal that does not name the node.
    BspNode d;
    d.portals = p1;
    EXPECT_EQ(CriticalMessageOf([&] { RemovePortalFromNode(p2, &d); }), "E073");
    d.portals = nullptr;

    RemovePortalFromNode(p1, &b);
    RemovePortalFromNode(p2, &a);
    RemovePortalFromNode(p2, &c);
    EXPECT_EQ(b.portals, nullptr);
    EXPECT_EQ(c.portals, nullptr);
    FreePortal(p1);
    FreePortal(p2);
}

TEST_F(PortalsTest, ALeafRootGetsTheSixBoxPortals) {
    const float mins[3] = {0, 0, 0}, maxs[3] = {64, 32, 16};
    BlockList box;
    for (int a = 0; a < 3; ++a) {
        box.mins[a] = mins[a];
        box.maxs[a] = maxs[a];
    }
    PortalTree tree(AllocBspNode());
    tree->contents = kContentsEmpty;
    PortalizeTree(tree.get(), 0, &box);

    EXPECT_EQ(CountPortals(tree.get()), 6);
    EXPECT_EQ(CountPortals(OutsideNode()), 6);
    // The box widened by 24: 112 x 80 x 64.
    std::map<int, double> areaByAxis;
    for (const Portal* p = OutsideNode()->portals; p; p = p->NextIn(OutsideNode())) {
        const Plane& plane = WorkingPlane(p->planeNum);
        const int axis = AxialPlaneAxis(plane.type);
        ASSERT_GE(axis, 0);
        areaByAxis[axis] += WindingArea(*p->winding);
        // The root is on the inner side: in front of the plane at the
        // minimum, behind it at the maximum.
        const bool atMinimum = plane.dist == mins[axis] - 24.0f;
        EXPECT_TRUE(atMinimum || plane.dist == maxs[axis] + 24.0f);
        EXPECT_EQ(p->nodes[atMinimum ? 0 : 1], tree.get());
        EXPECT_EQ(p->nodes[atMinimum ? 1 : 0], OutsideNode());
    }
    EXPECT_DOUBLE_EQ(areaByAxis[0], 2 * 80.0 * 64.0);
    EXPECT_DOUBLE_EQ(areaByAxis[1], 2 * 112.0 * 64.0);
    EXPECT_DOUBLE_EQ(areaByAxis[2], 2 * 112.0 * 80.0);
    // The last one made heads the outside node's list: the top of the box.
    const Plane& top = WorkingPlane(OutsideNode()->portals->planeNum);
    EXPECT_EQ(top.type, kPlaneZ);
    EXPECT_EQ(top.dist, 40.0f);
    CheckPortals(tree.get());

    const int32_t live = LivePortalCount();
    BspNode::FreePortals(tree.get());
    EXPECT_EQ(LivePortalCount(), live - 6);
    EXPECT_EQ(OutsideNode()->portals, nullptr);
    EXPECT_EQ(tree->portals, nullptr);
}

TEST_F(PortalsTest, CubeTreePortals) {
    BlockPtr block =
        BoxBlock(1, std::array<float, 3>{0, 0, 0}.data(), std::array<float, 3>{64, 64, 64}.data());
    BlockListPtr brushes = BuildBrushes(block.get());
    for (bool midSplit : {true, false}) {
        SCOPED_TRACE(midSplit ? "mid-split" : "split-counting");
        PortalTree tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), midSplit, 0, brushes.get()));
        PortalizeTree(tree.get(), 0, brushes.get());
        EXPECT_EQ(ProgressCount.load(), 6);
        EXPECT_EQ(ProgressTotal.load(), 2 * WorkingPlaneCount());
        CheckPortals(tree.get());

        // The solid cube's leaf has one portal per side, each the whole side.
        int solid = 0;
        ForEachLeaf(tree.get(), [&](const BspNode& leaf) {
            if (leaf.contents != kContentsSolid) return;
            ++solid;
            EXPECT_EQ(CountPortals(&leaf), 6);
            for (const Portal* p = leaf.portals; p; p = p->NextIn(&leaf))
                EXPECT_DOUBLE_EQ(WindingArea(*p->winding), 64.0 * 64.0);
        });
        EXPECT_EQ(solid, 1);
        // The outside node still covers the whole box, in pieces.
        double outsideArea = 0;
        for (const Portal* p = OutsideNode()->portals; p; p = p->NextIn(OutsideNode()))
            outsideArea += WindingArea(*p->winding);
        EXPECT_NEAR(outsideArea, 6 * 112.0 * 112.0, 1e-6);
    }
}

// A tree portalized only for the outside fill gets the same portals in the
// same lists, but the portals between two leaves go without their windings.
TEST_F(PortalsTest, AFillTreeHasTheSamePortalsWithoutWindings) {
    BlockPtr blocks = BoxBlocks(RoomBoxes({0, 0, 0}, {256, 192, 128}, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    std::vector<std::vector<int32_t>> lists[2];  // each leaf's portal planes, leaves in tree order
    int windings[2] = {0, 0};
    for (int keep = 0; keep < 2; ++keep) {
        PortalTree tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), true, 0, brushes.get()));
        PortalizeTree(tree.get(), 0, brushes.get(), keep == 1 ? nullptr : KeepNoWinding);
        ForEachLeaf(tree.get(), [&](const BspNode& leaf) {
            std::vector<int32_t> planes;
            for (const Portal* p = leaf.portals; p; p = p->NextIn(&leaf)) {
                planes.push_back(p->planeNum);
                if (p->winding) ++windings[keep];
            }
            lists[keep].push_back(planes);
        });
    }
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_GT(lists[0].size(), 1u);
    EXPECT_EQ(windings[0], 0);
    EXPECT_GT(windings[1], 0);
}

// A tree split on x = 0 while the level's box lies far from it: the split's
// portal square is cut away entirely by the box portals.
TEST_F(PortalsTest, APortalThatVanishesLogs177) {
    BlockList box;
    for (int a = 0; a < 3; ++a) {
        box.mins[a] = 100;
        box.maxs[a] = 200;
    }
    auto makeTree = [] {
        BspNode* root = AllocBspNode();
        root->planeNum = AxialPlane(0, 0);
        for (int s = 0; s < 2; ++s) {
            root->children[s] = AllocBspNode();
            root->children[s]->contents = kContentsEmpty;
            root->children[s]->planeNum = -1;
        }
        return root;
    };
    for (int hull : {0, 0, 1}) {
        PortalTree tree(makeTree());
        PortalizeTree(tree.get(), hull, &box);
        // Only the box portals, all on the front child (x > 0).
        EXPECT_EQ(CountPortals(tree->children[0]), 6);
        EXPECT_EQ(CountPortals(tree->children[1]), 0);
    }
    EXPECT_EQ(capture_.text(),
              " \nWARNING 177: Can't create portal!"
              " \nWARNING 177: Can't create portal!");
    EXPECT_EQ(WarningCount.load(), 3);

    capture_.sink().Clear();
    gOptions.verbose = true;
    PortalTree tree(makeTree());
    PortalizeTree(tree.get(), 0, &box);
    EXPECT_EQ(capture_.text(), " \nWARNING 177: Can't create portal!");
}

TEST_F(PortalsTest, PortalListsThatDoNotNameTheNodeAreCriticalErrors) {
    BlockList box;
    for (int a = 0; a < 3; ++a) {
        box.mins[a] = -64;
        box.maxs[a] = 64;
    }
    BspNode x, y;
    Portal* stranger = AllocPortal();
    stranger->planeNum = AxialPlane(1, 0);
    stranger->nodes[0] = &x;
    stranger->nodes[1] = &y;

    PortalTree tree(AllocBspNode());
    tree->planeNum = AxialPlane(0, 0);
    for (int s = 0; s < 2; ++s) {
        tree->children[s] = AllocBspNode();
        tree->children[s]->contents = kContentsEmpty;
    }
    // Cutting the node's own portal walks its list first.
    tree->portals = stranger;
    EXPECT_EQ(CriticalMessageOf([&] { CutNodePortals(tree.get(), 0); }), "E076");

    // When the node's portal has vanished the walk stops early, and the
    // stranger is met while the node's portals are handed to its children.
    BspNode z;
    Portal* far = AllocPortal();
    far->planeNum = AxialPlane(0, 32);  // keeps x > 32: nothing of x = 0 is left
    far->winding = BaseWindingForPlane(WorkingPlane(far->planeNum).normal, 32);
    tree->portals = nullptr;
    AddPortalToNodes(far, tree.get(), &z);
    far->next[0] = stranger;
    EXPECT_EQ(CriticalMessageOf([&] { CutNodePortals(tree.get(), 0); }), "E077");
    EXPECT_EQ(tree->portals, stranger);
    tree->portals = nullptr;
    FreePortal(stranger);
    // `far` went to the front child; freeing the tree's portals unlinks it
    // from z as well.
    BspNode::FreePortals(tree.get());
    EXPECT_EQ(z.portals, nullptr);
}

}  // namespace
