/*
 * Checks the detail-face stage from the lists it receives through to the leaves it marks. It
 * flattens plane face lists into one array, cuts those faces along their texture grid, and gives
 * them output planes, surfaces and edges. It then marks each open leaf of a tree that a face lies
 * in. The fixture supplies a small quadrant tree and upward detail faces on z = 8 with texture
 * info 2, and each test builds its own faces from these.
 */
#include "compiler/core/geometry/brushes/detail_faces.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/geometry/output/output_vertices_edges.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class DetailFacesTest : public PortalTest {
protected:
    // A tree split on x = 0 and then on y = 0 behind that: leaves x > 0
    // (empty), x < 0 and y > 0 (empty), x < 0 and y < 0 (the given contents).
    BspTreePtr Quadrants(int32_t lastContents) {
        // The front child of each split (children[0]) is an empty leaf. The back side goes on to
        // the y split, so ForEachLeaf visits the leaves in the order x > 0, then x < 0 y > 0, then
        // x < 0 y < 0.
        BspTreePtr root(AllocBspNode());
        root->planeNum = AxialPlane(0, 0);
        BspNode* back = AllocBspNode();
        root->children[0] = AllocBspNode();
        root->children[0]->contents = kContentsEmpty;
        root->children[1] = back;
        back->planeNum = AxialPlane(1, 0);
        back->children[0] = AllocBspNode();
        back->children[0]->contents = kContentsEmpty;
        back->children[1] = AllocBspNode();
        back->children[1]->contents = lastContents;
        // Called last, once every node of the tree is linked and has its plane set.
        BspNode::RemapPlanes(root.get());
        return root;
    }

    // A face on z = 8 over (x0, y0) .. (x1, y1), facing up, with detail
    // texture info 2.
    Face* DetailFace(float x0, float y0, float x1, float y1) {
        return MakeFace(AxialPlane(2, 8), 0, SquareZ(x0, y0, x1, y1, 8, true), 2, -256, -128, 7);
    }
};

TEST_F(DetailFacesTest, GatheringTakesListsAndFacesInOrder) {
    Face* a = DetailFace(0, 0, 8, 8);
    Face* b = DetailFace(8, 0, 16, 8);
    Face* c = MakeFace(AxialPlane(0, 4), 0, {Corner{4, 0, 0}, Corner{4, 0, 8}, Corner{4, 8, 8}}, 2);
    // The count is taken before the lists are made, so finding the same count afterwards shows
    // that GatherFaces frees every list it consumes.
    const int32_t lists = LivePlaneFaceListCount();
    PlaneFaceList* chain = ChainLists({MakeList(a->planeNum, {a, b}), MakeList(c->planeNum, {c})});
    // The faces come out in chain order, and within each list in list order.
    FaceArray array = GatherFaces(chain);
    EXPECT_EQ(LivePlaneFaceListCount(), lists);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0], a);
    EXPECT_EQ(array[1], b);
    EXPECT_EQ(array[2], c);
    // The next links are cleared, so the array is the only thing holding the faces together
    // afterwards.
    for (Face* face : array.faces()) EXPECT_EQ(face->next, nullptr);
    // A null chain gives an empty array rather than an error.
    EXPECT_TRUE(GatherFaces(nullptr).empty());
}

TEST_F(DetailFacesTest, SubdividingCutsEveryFaceAlongItsGrid) {
    // Texture info 2 maps x and -y: a face 500 wide along x is cut at 224
    // and 448, one 100 wide is left whole.
    FaceArray array;
    array.Add(DetailFace(0, 0, 500, 64));
    array.Add(DetailFace(0, 100, 100, 164));
    // The pieces of the wide face take its place ahead of the narrow one, giving 3 + 1 = 4
    // entries.
    SubdivideFaces(&array, 0);
    ASSERT_EQ(array.size(), 4u);
    double area = 0;
    for (Face* face : array.faces()) area += FaceArea(*face);
    // Cutting keeps the area: 32000 for the wide face plus 6400 for the narrow one comes to 38400
    // in all.
    EXPECT_DOUBLE_EQ(area, 500.0 * 64 + 100.0 * 64);
    // The narrow face comes last and whole, because it is never cut.
    EXPECT_DOUBLE_EQ(FaceArea(*array[3]), 100.0 * 64);
}

TEST_F(DetailFacesTest, SurfacesGetOutputPlanes) {
    FaceArray array;
    array.Add(DetailFace(0, 0, 64, 64));
    array.Add(DetailFace(64, 0, 128, 64));
    // With the cache cleared, the z = 8 plane is emitted fresh and gets the index equal to the
    // table size at this point. Both faces then share that one plane.
    ClearOutputPlaneCache();
    const int32_t planes = static_cast<int32_t>(gLevel.geometry.planes.size());
    // The edge state is started before any surface is emitted.
    StartModelEdges();
    EmitFaceSurfaces(array);
    EXPECT_EQ(array[0]->planeNum, planes);
    EXPECT_EQ(array[1]->planeNum, planes);
    ASSERT_EQ(gLevel.geometry.surfaces.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Surface numbers follow the array order, starting at 0.
        EXPECT_EQ(array[i]->surfaceNum, i);
        EXPECT_EQ(gLevel.geometry.surfaces[i].planeNum, planes);
        EXPECT_EQ(gLevel.geometry.surfaces[i].texinfo, 2);
        EXPECT_EQ(gLevel.geometry.surfaces[i].numEdges, 4);
    }
    // The two detail faces share their common side.
    EXPECT_EQ(gLevel.geometry.edges.size(), 8u);
}

TEST_F(DetailFacesTest, AFaceIsMarkedInEveryOpenLeafItLiesIn) {
    struct Row {
        const char* name;
        float x0, y0, x1, y1;
        int32_t lastContents;
        std::vector<int> leaves;  // leaves in tree order that get the face
    };
    const std::vector<Row> rows = {
        {"across x = 0, both empty", -32, 16, 32, 48, kContentsEmpty, {0, 1}},
        {"in all three", -32, -32, 32, 32, kContentsEmpty, {0, 1, 2}},
        {"a solid leaf takes nothing", -32, -32, 32, 32, kContentsSolid, {0, 1}},
        {"solid with flag 0x01 is solid too", -32, -32, -8, -8, kContentsSolid | 0x01, {}},
        {"in one leaf", 8, 8, 32, 32, kContentsEmpty, {0}},
        // Within half a unit of x = 0: the pushed-apart pieces still reach
        // the other side.
        {"touching x = 0", 0, 16, 32, 48, kContentsEmpty, {0}},
        {"reaching 0.25 across x = 0", -0.25f, 16, 32, 48, kContentsEmpty, {0, 1}},
    };
    // Each row builds a new tree and a new face, so no marks carry over from one row to the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BspTreePtr tree = Quadrants(row.lastContents);
        FaceArray array;
        array.Add(DetailFace(row.x0, row.y0, row.x1, row.y1));
        MarkLeafFaces(array, tree.get());
        std::vector<int> marked;
        int index = 0;
        // The index counts leaves in visiting order, matching the leaf numbers given in each row.
        ForEachLeaf(tree.get(), [&](const BspNode& leaf) {
            const bool has = !leaf.markFaces.empty();
            if (has) {
                marked.push_back(index);
                EXPECT_EQ(leaf.markFaces, std::vector<Face*>{array[0]});
                // The detail flag is set on a leaf exactly when the face was marked in it, and a
                // leaf without the face keeps the flag clear.
                EXPECT_TRUE(leaf.contents & kContentsDetail);
            } else {
                EXPECT_FALSE(leaf.contents & kContentsDetail);
            }
            ++index;
        });
        EXPECT_EQ(marked, row.leaves);
        // Marking leaves the face's own front and back contents as they were given.
        EXPECT_EQ(array[0]->contents[0], kContentsEmpty);
        EXPECT_EQ(array[0]->contents[1], kContentsSolid);
    }
}

}  // namespace
