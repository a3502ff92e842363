#include "compiler/core/geometry/bsp/tjunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/geometry/output/output_surfaces.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class TJunctionsTest : public PortalTest {
protected:
    // One inner node on the floor's plane holding the faces (the first one
    // ends up last after fixing, as the list is rebuilt by pushing), with an
    // empty leaf above that marks the floor and a solid leaf below.
    BspTreePtr NodeWithFaces(const std::vector<Face*>& faces) {
        BspTreePtr root(AllocBspNode());
        root->planeNum = AxialPlane(2, 0);
        for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
            (*it)->next = root->faces;
            root->faces = *it;
        }
        for (int s = 0; s < 2; ++s) {
            root->children[s] = AllocBspNode();
            root->children[s]->planeNum = -1;
        }
        root->children[0]->contents = kContentsEmpty;
        root->children[0]->markFaces = {faces.front()};
        root->children[1]->contents = kContentsSolid;
        return root;
    }

    // The floor square from (0, 0) to (size, size) at z = 0, facing up; its
    // side along y = 0 runs from its last corner to its first.
    Face* Floor(float size) {
        return MakeFace(AxialPlane(2, 0), 0, SquareZ(0, 0, size, size, 0, true), 1, -256, -128, 1);
    }

    // A wall face on the plane y = 0 over x = x0 .. x1, z = 0 .. 64, its
    // bottom side on the floor's side.
    Face* Wall(float x0, float x1, int32_t blockNum) {
        return MakeFace(AxialPlane(1, 0), 1,
                        {Corner{x0, 0, 0}, Corner{x1, 0, 0}, Corner{x1, 0, 64}, Corner{x0, 0, 64}}, 1, -256,
                        -128, blockNum);
    }

    // Walls side by side from 0 on, `width` wide.
    std::vector<Face*> FloorAndWalls(float floorSize, int walls, float width) {
        std::vector<Face*> faces{Floor(floorSize)};
        for (int i = 0; i < walls; ++i) faces.push_back(Wall(width * i, width * (i + 1), i + 2));
        return faces;
    }

    BlockList box_ = [] {
        BlockList box;
        for (int a = 0; a < 3; ++a) {
            box.mins[a] = -16;
            box.maxs[a] = 1040;
        }
        return box;
    }();
};

std::vector<Corner> CornersOf(const Face& face) {
    std::vector<Corner> corners;
    for (int i = 0; i < face.numPoints; ++i)
        corners.push_back({face.points[i][0], face.points[i][1], face.points[i][2]});
    return corners;
}

// The floor and every part cut from it, following the chain.
std::vector<const Face*> Chain(const Face* face) {
    std::vector<const Face*> chain;
    for (; face; face = face->nodeCopy) chain.push_back(face);
    return chain;
}

// Whether a polygon is convex (allowing corners in line) seen from +z.
bool ConvexFromAbove(const Face& face) {
    for (int i = 0; i < face.numPoints; ++i) {
        const float* a = face.points[i];
        const float* b = face.points[(i + 1) % face.numPoints];
        const float* c = face.points[(i + 2) % face.numPoints];
        const double cross = double(b[0] - a[0]) * (c[1] - b[1]) - double(b[1] - a[1]) * (c[0] - b[0]);
        if (cross > 1e-3) return false;  // clockwise seen from above: no left turns
    }
    return true;
}

TEST_F(TJunctionsTest, FloorTouchedByThreeWallCornersGainsThreeCorners) {
    std::vector<Face*> faces = FloorAndWalls(256, 3, 64);
    BspTreePtr root = NodeWithFaces(faces);
    FixTJunctions(root.get(), &box_);

    // Inserted one by one before the floor's first corner, each next to the
    // last one inserted.
    EXPECT_EQ(CornersOf(*faces[0]),
              (std::vector<Corner>{
                  {192, 0, 0}, {128, 0, 0}, {64, 0, 0}, {0, 0, 0}, {0, 256, 0}, {256, 256, 0}, {256, 0, 0}}));
    EXPECT_EQ(faces[0]->nodeCopy, nullptr);
    for (size_t i = 1; i < faces.size(); ++i) EXPECT_EQ(faces[i]->numPoints, 4);
    // The node's list is rebuilt by pushing: reversed.
    std::vector<Face*> list;
    for (Face* f = root->faces; f; f = f->next) list.push_back(f);
    EXPECT_EQ(list, std::vector<Face*>(faces.rbegin(), faces.rend()));
    EXPECT_EQ(capture_.text(), "");
}

TEST_F(TJunctionsTest, NoCornerIsInsertedWithNoTJunc) {
    gOptions.noTJunc = true;
    std::vector<Face*> faces = FloorAndWalls(256, 3, 64);
    BspTreePtr root = NodeWithFaces(faces);
    FixTJunctions(root.get(), &box_);
    EXPECT_EQ(CornersOf(*faces[0]),
              (std::vector<Corner>{{0, 0, 0}, {0, 256, 0}, {256, 256, 0}, {256, 0, 0}}));
    std::vector<Face*> list;
    for (Face* f = root->faces; f; f = f->next) list.push_back(f);
    EXPECT_EQ(list, faces) << "the list is left alone";
}

// The same in a tree built from blocks: a floor slab with three walls
// standing beside it, their bottoms on the slab's top edge.
TEST_F(TJunctionsTest, FloorOfABuiltTreeGainsTheWallCorners) {
    SetTexinfoFlags({0, 0, 0});
    gOptions.subdivide = 1024;  // no texture-grid cuts in the slab's top
    for (bool noTJunc : {false, true}) {
        SCOPED_TRACE(noTJunc ? "-notjunc" : "fixed");
        ClearWorkingPlanes();
        gOptions.noTJunc = noTJunc;
        std::vector<BlockPtr> list;
        const float slab[2][3] = {{0, 0, -16}, {256, 256, 0}};
        list.push_back(BoxBlock(1, slab[0], slab[1]));
        for (int i = 0; i < 3; ++i) {
            // Touching walls with different textures, so that their faces
            // are not merged into one.
            const float mins[3] = {64.0f * i, -16, 0}, maxs[3] = {64.0f * (i + 1), 0, 64};
            list.push_back(BoxBlock(2 + i, mins, maxs, 1 + i));
        }
        BlockPtr blocks = ChainBlocks(std::move(list));
        BlockListPtr brushes = BuildBrushes(blocks.get());
        BspTreePtr tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), false, 0, brushes.get()));
        FixTJunctions(tree.get(), brushes.get());

        std::set<float> edgeCorners;
        ForEachInnerNode(tree.get(), [&](const BspNode& node) {
            for (const Face* f = node.faces; f; f = f->next) {
                const Plane& plane = WorkingPlane(f->planeNum);
                if (plane.type != kPlaneZ || plane.dist != 0 || f->planeSide != 0) continue;
                for (int i = 0; i < f->numPoints; ++i)
                    if (f->points[i][1] == 0) edgeCorners.insert(f->points[i][0]);
            }
        });
        if (noTJunc)
            EXPECT_EQ(edgeCorners, (std::set<float>{0, 256}));
        else
            EXPECT_EQ(edgeCorners, (std::set<float>{0, 64, 128, 192, 256}));
    }
}

TEST_F(TJunctionsTest, FaceWithThirtyCornersBecomesAChainThatIsAllEmitted) {
    std::vector<Face*> faces = FloorAndWalls(256, 26, 8);
    BspTreePtr root = NodeWithFaces(faces);
    FixTJunctions(root.get(), &box_);

    const std::vector<const Face*> chain = Chain(faces[0]);
    ASSERT_EQ(chain.size(), 2u);
    // The rest kept by the floor, and the part cut off first.
    EXPECT_EQ(CornersOf(*chain[0]),
              (std::vector<Corner>{{200, 0, 0}, {0, 256, 0}, {256, 256, 0}, {256, 0, 0}, {208, 0, 0}}));
    EXPECT_EQ(chain[1]->numPoints, 27);
    EXPECT_EQ(CornersOf(*chain[1]).front(), (Corner{200, 0, 0}));
    EXPECT_EQ(CornersOf(*chain[1]).back(), (Corner{0, 256, 0}));
    double area = 0;
    std::set<float> edgeCorners;
    for (const Face* part : chain) {
        EXPECT_LE(part->numPoints, kMaxTJunctionCorners);
        EXPECT_TRUE(ConvexFromAbove(*part));
        EXPECT_EQ(part->planeNum, faces[0]->planeNum);
        EXPECT_EQ(part->texinfo, faces[0]->texinfo);
        area += FaceArea(*part);
        for (int i = 0; i < part->numPoints; ++i)
            if (part->points[i][1] == 0) edgeCorners.insert(part->points[i][0]);
    }
    EXPECT_DOUBLE_EQ(area, 256.0 * 256.0);
    EXPECT_EQ(edgeCorners.size(), 28u);  // 0 .. 208 by 8, and 256

    // Every part is on the node and becomes a surface.
    int onNode = 0;
    for (const Face* f = root->faces; f; f = f->next) ++onNode;
    EXPECT_EQ(onNode, 28);
    BspNode::RemapPlanes(root.get());
    BspNode::EmitSurfaces(root.get());
    EXPECT_EQ(gLevel.geometry.surfaces.size(), 28u);
    EXPECT_EQ(root->numSurfaces, 28);
    for (const Face* part : chain) {
        ASSERT_GE(part->surfaceNum, 0);
        EXPECT_EQ(gLevel.geometry.surfaces[part->surfaceNum].numEdges, part->numPoints);
    }
    // The leaf that marks the floor reaches every part through the chain.
    ASSERT_EQ(root->children[0]->markFaces.size(), 1u);
    EXPECT_EQ(Chain(root->children[0]->markFaces[0]), chain);
}

// Far more corners than the work face of the old compiler could hold: the
// face being fixed grows, and the chain still ends in parts that fit.
TEST_F(TJunctionsTest, AFaceNeedingSevenHundredCornersIsCutIntoFittingParts) {
    std::vector<Face*> faces = FloorAndWalls(1024, 700, 1);
    BspTreePtr root = NodeWithFaces(faces);
    FixTJunctions(root.get(), &box_);

    const std::vector<const Face*> chain = Chain(faces[0]);
    EXPECT_GT(chain.size(), 25u);
    double area = 0;
    std::set<float> edgeCorners;
    for (const Face* part : chain) {
        EXPECT_LE(part->numPoints, kMaxTJunctionCorners);
        EXPECT_GE(part->numPoints, 3);
        EXPECT_TRUE(ConvexFromAbove(*part));
        area += FaceArea(*part);
        for (int i = 0; i < part->numPoints; ++i)
            if (part->points[i][1] == 0) edgeCorners.insert(part->points[i][0]);
    }
    EXPECT_DOUBLE_EQ(area, 1024.0 * 1024.0);
    EXPECT_EQ(edgeCorners.size(), 702u);  // 0 .. 700 and 1024

    BspNode::RemapPlanes(root.get());
    BspNode::EmitSurfaces(root.get());
    EXPECT_EQ(gLevel.geometry.surfaces.size(), chain.size() + 700);
}

TEST_F(TJunctionsTest, AFaceThatIsAlreadyAPartCannotBeCutAgain) {
    std::vector<Face*> faces = FloorAndWalls(256, 26, 8);
    Face other;
    faces[0]->nodeCopy = &other;
    BspTreePtr root = NodeWithFaces(faces);
    EXPECT_EQ(CriticalMessageOf([&] { FixTJunctions(root.get(), &box_); }), "E104");
    // The face is still the node's, unchanged.
    bool found = false;
    for (Face* f = root->faces; f; f = f->next) found |= f == faces[0];
    EXPECT_TRUE(found);
    EXPECT_EQ(faces[0]->numPoints, 4);
    faces[0]->nodeCopy = nullptr;
}

TEST_F(TJunctionsTest, NullSidesOfNodeFacesNameTheirBlock) {
    Face* floor = Floor(64);
    Face* sliver =
        MakeFace(AxialPlane(2, 0), 0, {Corner{8, 8, 0}, Corner{8, 8, 0}, Corner{16, 8, 0}}, 1, -256, -128, 5);
    BspTreePtr root = NodeWithFaces({floor, sliver});
    FixTJunctions(root.get(), &box_);
    EXPECT_EQ(capture_.text(), " \nWARNING W201: block 4 - null length edge!");
    EXPECT_EQ(WarningCount.load(), 0);
}

}  // namespace
