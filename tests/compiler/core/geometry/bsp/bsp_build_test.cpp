/*
 * Tests building the BSP tree from the plane face lists that CSG produces. It covers the full cube
 * path from block to tree, and how DividePlane and DivideNodeBounds split lists and boxes at a
 * node. It also covers how LinkConvexFaces settles a leaf's contents and mark faces, along with
 * the errors, warnings and progress output of the build. The fixture records the live counts of
 * faces, lists and nodes when it is built and compares them when it is destroyed. Every test must
 * therefore hand all it allocates back, through the owning pointers or through the calls that
 * consume it.
 */
#include "compiler/core/geometry/bsp/bsp_build.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

class BspBuildTest : public GeometryTest {
protected:
    // Texture infos: 1 plain, 2 detail.
    BspBuildTest()
        : liveFaces_(LiveFaceCount()), liveLists_(LivePlaneFaceListCount()), liveNodes_(LiveBspNodeCount()) {
        SetTexinfoFlags({0, 0x10});
    }
    // Runs after the test body, so any list, face or node a test fails to release shows up here,
    // as does one released twice.
    ~BspBuildTest() override {
        EXPECT_EQ(LiveFaceCount(), liveFaces_) << "faces leaked or freed twice";
        EXPECT_EQ(LivePlaneFaceListCount(), liveLists_) << "lists leaked or freed twice";
        EXPECT_EQ(LiveBspNodeCount(), liveNodes_) << "nodes leaked";
    }

    // The tree of one solid cube from 0 to 64.
    BspTreePtr CubeTree(bool midSplit) {
        BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
        BlockListPtr brushes = BuildBrushes(block.get());
        PlaneFaceList* lists = CsgEntityBlocks(brushes.get(), false);
        // The tree takes ownership of the lists that CsgEntityBlocks returns. The brush list
        // supplies the bounds.
        return BspTreePtr(BuildBspTree(lists, midSplit, 0, brushes.get()));
    }

    // Captured in the constructor, before the test body allocates anything.
    int32_t liveFaces_, liveLists_, liveNodes_;
};

int CountInner(const BspNode* node) {
    int n = 0;
    ForEachInnerNode(node, [&](const BspNode&) { ++n; });
    return n;
}
int CountLeaves(const BspNode* node) {
    int n = 0;
    ForEachLeaf(node, [&](const BspNode&) { ++n; });
    return n;
}

TEST_F(BspBuildTest, CubeTreeHasSixNodesAndSevenLeaves) {
    for (bool midSplit : {true, false}) {
        SCOPED_TRACE(midSplit ? "mid-split" : "split-counting");
        BspTreePtr tree = CubeTree(midSplit);
        EXPECT_EQ(CountInner(tree.get()), 6);
        EXPECT_EQ(CountLeaves(tree.get()), 7);
        // One progress step is counted per inner node. The total is twice the count, as in the
        // 300-node test below.
        EXPECT_EQ(ProgressCount.load(), 6);
        EXPECT_EQ(ProgressTotal.load(), 12);
        for (int a = 0; a < 3; ++a) {
            // The root box is the cube's 0..64 grown by 24 on every side, giving -24 and 88.
            EXPECT_EQ(tree->mins[a], -24.0f);
            EXPECT_EQ(tree->maxs[a], 88.0f);
        }

        // A chain: every inner node keeps its one face, and the child on the
        // face's outer side is an empty leaf holding it; the other side goes
        // on into the cube, which ends as a solid leaf without faces.
        std::set<int32_t> planes;
        const BspNode* node = tree.get();
        for (int depth = 0; depth < 6; ++depth) {
            ASSERT_FALSE(node->IsLeaf()) << depth;
            planes.insert(node->planeNum);
            ASSERT_NE(node->faces, nullptr);
            const Face& face = *node->faces;
            EXPECT_EQ(face.next, nullptr);
            EXPECT_EQ(face.planeNum, node->planeNum);
            EXPECT_DOUBLE_EQ(FaceArea(face), 64.0 * 64.0);
            // The face's planeSide picks the child on its outer side, and xor 1 gives the other
            // child.
            const BspNode* outer = node->children[face.planeSide];
            const BspNode* inner = node->children[face.planeSide ^ 1];
            ASSERT_TRUE(outer->IsLeaf());
            EXPECT_EQ(outer->contents, kContentsEmpty);
            EXPECT_EQ(outer->planeNum, -1);
            ASSERT_EQ(outer->markFaces.size(), 1u);
            EXPECT_EQ(outer->markFaces[0], node->faces);

            // The children's boxes are the node's, cut at the plane.
            const Plane& plane = WorkingPlane(node->planeNum);
            // The plane type is used directly as an axis index, which holds only for axial planes
            // of types 0 to 2.
            const int axis = plane.type;
            ASSERT_GE(axis, 0);
            ASSERT_LE(axis, 2);
            // The front child starts at the plane and the back child ends at it. Each keeps the
            // parent's other end on that axis.
            EXPECT_EQ(node->children[0]->mins[axis], plane.dist);
            EXPECT_EQ(node->children[1]->maxs[axis], plane.dist);
            EXPECT_EQ(node->children[0]->maxs[axis], node->maxs[axis]);
            EXPECT_EQ(node->children[1]->mins[axis], node->mins[axis]);
            // The walk goes on into the cube, reaching the next split.
            node = inner;
        }
        ASSERT_TRUE(node->IsLeaf());
        EXPECT_EQ(node->contents, kContentsSolid);
        EXPECT_TRUE(node->markFaces.empty());
        // Six distinct planes means each side of the cube split the tree exactly once.
        EXPECT_EQ(planes.size(), 6u);
        // The inside leaf's box is the cube.
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(node->mins[a], 0.0f);
            EXPECT_EQ(node->maxs[a], 64.0f);
        }
    }
}

TEST_F(BspBuildTest, DividePlaneTable) {
    const int32_t z0 = AxialPlane(2, 0), z64 = AxialPlane(2, 64);
    const Plane splitZ0 = WorkingPlane(z0), splitZ64 = WorkingPlane(z64),
                splitX32 = WorkingPlane(AxialPlane(0, 32));
    PlaneFaceList *front = nullptr, *back = nullptr;

    // Parallel planes go whole to one side.
    PlaneFaceList* high = MakeList(z64, {MakeFace(z64, 0, SquareZ(0, 0, 64, 64, 64, true))});
    // The z = 64 list lies wholly in front of z = 0, so it goes to the front unchanged.
    DividePlane(high, splitZ0, &front, &back);
    EXPECT_EQ(front, high);
    EXPECT_EQ(back, nullptr);
    FreePlaneFaceLists(high);
    PlaneFaceList* low = MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 64, 64, 0, true))});
    DividePlane(low, splitZ64, &front, &back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back, low);
    // A list on a different plane from the split is not flagged as lying on the node.
    EXPECT_FALSE(low->onNode);
    FreePlaneFaceLists(low);

    // On the node: the faces facing back go to a copy.
    Face* up = MakeFace(z0, 0, SquareZ(0, 0, 64, 64, 0, true));
    Face* down = MakeFace(z0, 1, SquareZ(0, 0, 32, 32, 0, false));
    PlaneFaceList* on = MakeList(z0, {up, down});
    // The up-facing face stays in the original list as the front list. The down-facing one moves
    // to a new list on the same plane, and both lists are flagged onNode.
    DividePlane(on, splitZ0, &front, &back);
    // Owning both results lets them be freed even when an assertion below returns early.
    PlaneFaceListsPtr f(front), b(back);
    ASSERT_EQ(front, on);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(front->onNode);
    EXPECT_TRUE(back->onNode);
    EXPECT_EQ(front->faces, up);
    EXPECT_EQ(up->next, nullptr);
    EXPECT_EQ(back->faces, down);
    EXPECT_EQ(back->planeNum, z0);
    f.reset();
    b.reset();

    // On the node with only back-facing faces: no front list.
    PlaneFaceList* onlyDown = MakeList(z0, {MakeFace(z0, 1, SquareZ(0, 0, 64, 64, 0, false))});
    // Counted before the split. The emptied original is freed and one back list is made, so the
    // net count is unchanged.
    const int32_t listsBefore = LivePlaneFaceListCount();
    DividePlane(onlyDown, splitZ0, &front, &back);
    PlaneFaceListsPtr b2(back);
    EXPECT_EQ(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(LivePlaneFaceListCount(), listsBefore) << "the emptied list is freed";

    // Crossing: the list keeps the front fragments, a copy takes the back.
    PlaneFaceList* crossing = MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 64, 64, 0, true)),
                                            MakeFace(z0, 0, SquareZ(40, 0, 64, 16, 0, true))});
    // The first face spans x = 32 and splits, sending one piece to each side. The second face (x
    // 40..64) is wholly in front, so the front list ends with 2 faces and the back list with 1.
    DividePlane(crossing, splitX32, &front, &back);
    PlaneFaceListsPtr f3(front), b3(back);
    ASSERT_EQ(front, crossing);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(front->onNode);
    int frontFaces = 0, backFaces = 0;
    for (const Face* face = front->faces; face; face = face->next) ++frontFaces;
    for (const Face* face = back->faces; face; face = face->next) ++backFaces;
    EXPECT_EQ(frontFaces, 2);
    EXPECT_EQ(backFaces, 1);
    // Each list's bounds are recomputed from its own pieces.
    EXPECT_EQ(front->mins[0], 32.0f);
    EXPECT_EQ(front->maxs[0], 64.0f);
    EXPECT_EQ(back->mins[0], 0.0f);
    EXPECT_EQ(back->maxs[0], 32.0f);

    // Wholly on one side: the list itself, no copy.
    PlaneFaceList* beside = MakeList(z0, {MakeFace(z0, 0, SquareZ(40, 0, 64, 16, 0, true))});
    // A list wholly on one side is passed through as it is, and no copy is allocated.
    DividePlane(beside, splitX32, &front, &back);
    PlaneFaceListsPtr f4(front);
    EXPECT_EQ(front, beside);
    EXPECT_EQ(back, nullptr);

    // Every fragment vanished: the list comes back behind, without faces.
    PlaneFaceList* sliver =
        MakeList(z0, {MakeFace(z0, 0, {Corner{31, 0, 0}, Corner{33, 0, 0}, Corner{33, 0.0005f, 0}})});
    DividePlane(sliver, splitX32, &front, &back);
    PlaneFaceListsPtr b5(back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back, sliver);
    EXPECT_EQ(back->faces, nullptr);
}

TEST_F(BspBuildTest, NodeBoundsAreCutAtAxialPlanesOnly) {
    BspTreePtr node(AllocBspNode());
    node->children[0] = AllocBspNode();
    node->children[1] = AllocBspNode();
    for (int a = 0; a < 3; ++a) {
        node->mins[a] = -100;
        node->maxs[a] = 100;
    }
    Plane y10;
    y10.normal[1] = 1;
    y10.dist = 10;
    y10.type = kPlaneY;
    // An axial plane cuts the children's boxes only on its own axis. Here the front child keeps y
    // ≥ 10 and the back child y ≤ 10.
    DivideNodeBounds(node.get(), y10);
    EXPECT_EQ(node->children[0]->mins[1], 10.0f);
    EXPECT_EQ(node->children[0]->maxs[1], 100.0f);
    EXPECT_EQ(node->children[1]->mins[1], -100.0f);
    EXPECT_EQ(node->children[1]->maxs[1], 10.0f);
    EXPECT_EQ(node->children[1]->maxs[0], 100.0f);

    // -y = -10 is y = 10 with the front below it.
    Plane negY10;
    negY10.normal[1] = -1;
    negY10.dist = -10;
    negY10.type = kPlaneNegY;
    DivideNodeBounds(node.get(), negY10);
    EXPECT_EQ(node->children[0]->mins[1], -100.0f);
    EXPECT_EQ(node->children[0]->maxs[1], 10.0f);
    EXPECT_EQ(node->children[1]->mins[1], 10.0f);
    EXPECT_EQ(node->children[1]->maxs[1], 100.0f);

    // A plane that is not axial leaves both children with the parent's full box, replacing the
    // cuts made above.
    DivideNodeBounds(node.get(), PlaneThrough(1, 1, 0, 0, 0, 0));
    for (int side = 0; side < 2; ++side)
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(node->children[side]->mins[a], -100.0f);
            EXPECT_EQ(node->children[side]->maxs[a], 100.0f);
        }
}

// One face of a leaf-table row: its texture info, its front contents, and its block number, where
// -2 marks a temporary face in these rows.
struct LeafFace {
    int32_t texinfo;
    int32_t front;
    int32_t blockNum = 1;
    bool onNode = true;  // has a node copy
};

// One leaf-table row. It gives the face lists, the leaf contents and mark count expected, and
// whether W064 should be logged.
struct LeafRow {
    const char* name;
    std::vector<std::vector<LeafFace>> lists;
    int32_t contents;
    size_t marks;
    bool w064 = false;
};

// Only faces with texture info 1 decide the contents. Faces that disagree give -128 with W064, and
// a leaf with no such face at all is solid.
TEST_F(BspBuildTest, LeafContentsAndMarkFacesTable) {
    const std::vector<LeafRow> rows = {
        {"one empty face", {{{1, -256}}}, -256, 1},
        {"two agreeing lists", {{{1, -256}}, {{1, -256}, {1, -256}}}, -256, 3},
        {"disagreeing faces", {{{1, -256}}, {{1, -126}}}, -128, 2, true},
        {"a detail face does not set the contents", {{{2, -126}}, {{1, -256}}}, -256, 2},
        {"nor does it disagree", {{{1, -256}}, {{2, -126}}}, -256, 2},
        {"detail faces only: solid", {{{2, -256}}}, -128, 1},
        {"no lists: solid", {}, -128, 0},
        {"a temporary face carries its contents", {{{1, -128, -2}}}, -128, 0},
        {"an empty temporary face", {{{1, -256, -2}}}, -256, 0},
        {"a face never on a node is not marked", {{{1, -256}, {2, -256, 1, false}}}, -256, 1},
    };
    const int32_t z0 = AxialPlane(2, 0);
    for (const LeafRow& row : rows) {
        SCOPED_TRACE(row.name);
        ResetWarnings();
        capture_.sink().Clear();
        std::vector<PlaneFaceList*> lists;
        FaceListPtr copies;
        std::vector<Face*> expectedMarks;
        for (const auto& faces : row.lists) {
            std::vector<Face*> made;
            for (const LeafFace& spec : faces) {
                // Every face gets the same square on z = 0, with -128 as its back contents.
                Face* face = MakeFace(z0, 0, SquareZ(0, 0, 64, 64, 0, true), spec.texinfo, spec.front, -128,
                                      spec.blockNum);
                if (spec.onNode) {
                    // The copy stands in for the face kept on a node. Marks refer to these copies,
                    // not to the leaf faces themselves.
                    Face* copy = MakeFace(z0, 0, SquareZ(0, 0, 64, 64, 0, true));
                    // Copies are pushed onto an owning chain so they are freed when each row ends.
                    copy->next = copies.release();
                    copies.reset(copy);
                    face->nodeCopy = copy;
                    // Temporary faces are never marked, even when they have a node copy.
                    if (spec.blockNum != -2) expectedMarks.push_back(copy);
                }
                made.push_back(face);
            }
            lists.push_back(MakeList(z0, made));
        }
        BspTreePtr leaf(AllocBspNode());
        // The lists are not freed afterwards, so the fixture's leak check shows that
        // LinkConvexFaces frees them and their faces.
        LinkConvexFaces(ChainLists(lists), leaf.get());
        EXPECT_EQ(leaf->contents, row.contents);
        EXPECT_EQ(leaf->planeNum, -1);
        EXPECT_EQ(leaf->faces, nullptr);
        EXPECT_EQ(leaf->markFaces.size(), row.marks);
        // Identities are compared only when the count matched, so that a count failure does not
        // also fail on the list comparison.
        if (row.marks == expectedMarks.size()) {
            EXPECT_EQ(leaf->markFaces, expectedMarks);
        }
        EXPECT_EQ(capture_.text().find("W064") != std::string::npos, row.w064);
        if (row.w064) {
            EXPECT_EQ(capture_.text(), " \nWARNING W064: Block with inconsistent surfaces\n");
        }
    }
}

TEST_F(BspBuildTest, LeafErrors) {
    const int32_t z0 = AxialPlane(2, 0);
    // A temporary face beside a real one.
    PlaneFaceList* lists =
        ChainLists({MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 8, 8, 0, true), 1, -128, -256, -2)}),
                    MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 8, 8, 0, true))})});
    BspTreePtr leaf(AllocBspNode());
    // A temporary face is accepted only when there is no real face beside it in the leaf.
    EXPECT_EQ(CriticalMessageOf([&] { LinkConvexFaces(lists, leaf.get()); }),
              "E065a: Invalid temporary face");

    // Contents above 0.
    PlaneFaceList* bad = MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 8, 8, 0, true))});
    // Face contents above 0 are rejected with E065.
    bad->faces->contents[0] = 3;
    EXPECT_EQ(CriticalMessageOf([&] { LinkConvexFaces(bad, leaf.get()); }), "E065");
}

TEST_F(BspBuildTest, W064IsShownOncePerRunUnlessVerbose) {
    const int32_t z0 = AxialPlane(2, 0);
    auto inconsistentLeaf = [&] {
        PlaneFaceList* lists = MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 8, 8, 0, true), 1, -256),
                                             MakeFace(z0, 0, SquareZ(0, 0, 8, 8, 0, true), 1, -126)});
        BspTreePtr leaf(AllocBspNode());
        LinkConvexFaces(lists, leaf.get());
        EXPECT_EQ(leaf->contents, kContentsSolid);
    };
    inconsistentLeaf();
    inconsistentLeaf();
    // The second inconsistent leaf logs nothing more, so W064 appears once per run.
    EXPECT_EQ(capture_.text(), " \nWARNING W064: Block with inconsistent surfaces\n");
    // W064 is shown without adding to the warning count.
    EXPECT_EQ(WarningCount.load(), 0) << "not counted";
    // With verbose on, W064 is logged again for every leaf that has it.
    gOptions.verbose = true;
    inconsistentLeaf();
    EXPECT_EQ(capture_.text(),
              " \nWARNING W064: Block with inconsistent surfaces\n"
              " \nWARNING W064: Block with inconsistent surfaces\n");
}

TEST_F(BspBuildTest, ListWithoutFacesAfterASplitIsACriticalError) {
    // The floor sliver is split off first (it cuts nothing), then x = 0
    // divides it into two fragments that both collapse.
    const int32_t z0 = AxialPlane(2, 0), x0 = AxialPlane(0, 0);
    PlaneFaceList* lists = ChainLists(
        {MakeList(
             x0, {MakeFace(x0, 0, {Corner{0, 1, 1}, Corner{0, 10, 1}, Corner{0, 10, 10}, Corner{0, 1, 10}})}),
         MakeList(z0, {MakeFace(z0, 0, {Corner{-1, 0, 0}, Corner{1, 0, 0}, Corner{1, 0.0005f, 0}})})});
    // The box stands in for the brush list and supplies the root bounds.
    BlockList box;
    for (int a = 0; a < 3; ++a) {
        box.mins[a] = -1;
        box.maxs[a] = 10;
    }
    EXPECT_EQ(CriticalMessageOf([&] { BspTreePtr tree(BuildBspTree(lists, false, 1, &box)); }), "E066");
}

TEST_F(BspBuildTest, RecollectedFacesBuildTheFinalTree) {
    BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
    BlockListPtr brushes = BuildBrushes(block.get());
    const int32_t nodesBefore = LiveBspNodeCount();
    BspNode* first = BuildBspTree(CsgEntityBlocks(brushes.get(), false), true, 0, brushes.get());
    // The outside fill would clear the faces of solid leaves like this.
    first->faces->numPoints = 0;
    PlaneFaceListsPtr lists(BspNode::RecollectFaces(first));
    // The node count returns to where it was, so RecollectFaces frees the whole first tree as it
    // gathers the faces.
    EXPECT_EQ(LiveBspNodeCount(), nodesBefore);
    // Five of the cube's six faces remain, each in its own list, with node copies and onNode flags
    // cleared.
    EXPECT_EQ(CountPlaneFaceLists(lists.get()), 5);
    int faces = 0;
    ForEachFace(lists.get(), [&](const PlaneFaceList& list, const Face& face) {
        ++faces;
        EXPECT_EQ(face.planeNum, list.planeNum);
        EXPECT_EQ(face.nodeCopy, nullptr);
        EXPECT_FALSE(list.onNode);
    });
    EXPECT_EQ(faces, 5);

    // The rebuilt tree has one inner node per remaining face, plus one more leaf than inner nodes.
    BspTreePtr second(BuildBspTree(lists.release(), false, 0, brushes.get()));
    EXPECT_EQ(CountInner(second.get()), 5);
    EXPECT_EQ(CountLeaves(second.get()), 6);
}

TEST_F(BspBuildTest, ProgressDotEveryThreeHundredNodes) {
    std::vector<PlaneFaceList*> lists;
    // 300 parallel planes 8 apart, from x = 0 to x = 2392, each give one inner node.
    for (int i = 0; i < 300; ++i) {
        float x = 8.0f * i;
        int32_t plane = AxialPlane(0, x);
        lists.push_back(MakeList(
            plane,
            {MakeFace(plane, 0, {Corner{x, 0, 0}, Corner{x, 64, 0}, Corner{x, 64, 64}, Corner{x, 0, 64}})}));
    }
    BlockList box;
    box.mins[0] = box.mins[1] = box.mins[2] = 0;
    box.maxs[0] = 2400;
    box.maxs[1] = box.maxs[2] = 64;
    BspTreePtr tree(BuildBspTree(ChainLists(lists), true, 1, &box));
    EXPECT_EQ(ProgressCount.load(), 300);
    EXPECT_EQ(ProgressTotal.load(), 600);
    // One dot is printed for the 300 nodes built.
    EXPECT_EQ(capture_.text(), ".");
    EXPECT_EQ(CountInner(tree.get()), 300);
}

TEST_F(BspBuildTest, ManySubdivisionsLogW066) {
    gOptions.subdivide = 24;  // cuts every 8 units
    const int32_t z0 = AxialPlane(2, 0);
    BlockList box;
    box.mins[0] = box.mins[1] = box.mins[2] = 0;
    box.maxs[0] = 80032;
    box.maxs[1] = 8;
    box.maxs[2] = 0;
    auto build = [&] {
        PlaneFaceList* list = MakeList(z0, {MakeFace(z0, 0, SquareZ(0, 0, 80032, 8, 0, true))});
        BspTreePtr tree(BuildBspTree(list, true, 0, &box));
        size_t marks = 0;
        ForEachLeaf(tree.get(), [&](const BspNode& leaf) { marks += leaf.markFaces.size(); });
        EXPECT_EQ(marks, 10002u);
    };
    build();
    // The parenthesised number is part of the message.
    EXPECT_EQ(capture_.text(), " \nWARNING W066 (10001): Surfaces too big for Shaded mode!\n");
    build();
    // Unlike W064, W066 is logged on every build that hits it, and it is not counted either.
    EXPECT_EQ(capture_.text(),
              " \nWARNING W066 (10001): Surfaces too big for Shaded mode!\n"
              " \nWARNING W066 (10001): Surfaces too big for Shaded mode!\n")
        << "every time";
    EXPECT_EQ(WarningCount.load(), 0);
    capture_.sink().Clear();
    // quiet silences W066 entirely.
    gOptions.quiet = true;
    build();
    EXPECT_EQ(capture_.text(), "");
}

}  // namespace
