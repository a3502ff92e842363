// Path entities: nodes, their cleaning, inserting and deleting through the
// picked edit handle, baking, the world box and drawing the nodes.

#include "level/entities/path_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/math/angles.h"
#include "level/objects/edit_handles.h"
#include "level/entities/light_entity.h"
#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

using PathEntity = LevelStateTest;

std::vector<CVec3> Nodes(const CPathEntity& path) {
    std::vector<CVec3> out;
    for (const RenderVertex& n : path.nodes) out.push_back(n.pos);
    return out;
}

// Update runs after the nodes are added, so nodeMatrix and the world box match them.
std::unique_ptr<CPathEntity> MakePath(const std::vector<CVec3>& nodes) {
    auto path = std::make_unique<CPathEntity>();
    for (const CVec3& p : nodes) path->AddNode(p);
    path->Update(CMat4(), 0);
    return path;
}

// Vertex handles of the path with the node picked.
CEditHandles* PickNode(CPathEntity& path, int node) {
    // Handles come from the path and are built in vertex mode; the inserts and deletes work only
    // through a picked vertex handle.
    CEditHandles* handles = path.CreateEditHandles();
    handles->Build(kEditVertexMove);
    handles->picked = node;
    return handles;
}

TEST_F(PathEntity, NodesAreItsVertices) {
    CPathEntity path;
    EXPECT_EQ(path.GetNodeCount(), 0);
    // AddNode returns the new node count.
    EXPECT_EQ(path.AddNode(CVec3(0, 0, 0)), 1);
    EXPECT_EQ(path.AddNode(CVec3(5, 0, 0)), 2);
    EXPECT_EQ(path.GetVertexCount(), 2);
    ASSERT_NE(path.GetVertex(1), nullptr);
    EXPECT_EQ(path.GetVertex(1)->pos, CVec3(5, 0, 0));
    // Indices outside 0..count-1 give null, and MoveVertex returns 0 for them.
    EXPECT_EQ(path.GetVertex(2), nullptr);
    EXPECT_EQ(path.GetVertex(-1), nullptr);
    EXPECT_EQ(*path.GetNode(1), CVec3(5, 0, 0));
    EXPECT_EQ(path.GetNode(2), nullptr);
    EXPECT_EQ(path.MoveVertex(1, CVec3(6, 1, 0)), 1);
    EXPECT_EQ(*path.GetNode(1), CVec3(6, 1, 0));
    EXPECT_EQ(path.MoveVertex(2, CVec3()), 0);
    EXPECT_EQ(path.MoveVertex(-1, CVec3()), 0);
    // A new path has a parameter of 0 and an identity node matrix.
    EXPECT_EQ(path.pathParameter, 0.0f);
    EXPECT_EQ(path.nodeMatrix, CMat4());
}

TEST_F(PathEntity, CheckGeometryDropsRepeatedNodesAndKeepsTheFirstAtTheOrigin) {
    // The second node lies 0.004 from the first and is dropped as a repeat.
    auto path = MakePath({{0, 0, 0}, {0, 0, 0.004f}, {10, 0, 0}});
    EXPECT_EQ(path->CheckGeometry(nullptr), 1);
    EXPECT_EQ(Nodes(*path), (std::vector<CVec3>{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(path->position, CVec3());

    // Runs of repeats collapse to one node; a first node off the origin
    // moves the entity instead.
    auto moved = MakePath({{2, 0, 0}, {2.003f, 0, 0}, {2.004f, 0.001f, 0}, {2, 5, 0}, {2, 5, 0.01f}});
    // Moving and rotating the entity shows that the shift of the first node to the origin is made
    // in world space, through the rotation.
    moved->SetPosition(CVec3(100, 0, 0), 0);
    moved->SetRotation(CVec3(kHalfPi, 0, 0), 0);
    moved->Update(CMat4(), 0);
    std::vector<CVec3> worldBefore = {{}, {}};
    moved->nodeMatrix.TransformPointTo(worldBefore[0], CVec3(2, 0, 0));
    moved->nodeMatrix.TransformPointTo(worldBefore[1], CVec3(2, 5, 0.01f));
    // (2.003, 0, 0) and (2.004, 0.001, 0) fold into (2, 0, 0). (2, 5, 0.01) is 0.01 from (2, 5, 0)
    // and is kept, leaving 3 nodes once the first one is moved to the origin.
    EXPECT_EQ(moved->CheckGeometry(nullptr), 1);
    ASSERT_EQ(moved->GetNodeCount(), 3);
    EXPECT_EQ(*moved->GetNode(0), CVec3());
    CVec3 w;
    moved->nodeMatrix.TransformPointTo(w, *moved->GetNode(0));
    EXPECT_TRUE(VecNear(w, worldBefore[0], 1e-4f));
    moved->nodeMatrix.TransformPointTo(w, *moved->GetNode(2));
    EXPECT_TRUE(VecNear(w, worldBefore[1], 1e-4f));
}

TEST_F(PathEntity, InsertAndDeleteThroughThePickedHandle) {
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});

    // The last node: its copy is appended and picked.
    PickNode(*path, 2);
    // InsertPoint returns 1, and the new copy's handles are set up again in
    // gLevelState.editHandles.
    EXPECT_EQ(path->InsertPoint(0), 1);
    EXPECT_EQ(Nodes(*path), (std::vector<CVec3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}}));
    CEditHandles* handles = gLevelState.editHandles;
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handles->object, path.get());
    EXPECT_EQ(handles->mode, kEditVertexMove);
    EXPECT_EQ(handles->count, 4);
    EXPECT_EQ(handles->picked, 3);

    // A middle node: the copy follows it.
    handles->picked = 1;
    EXPECT_EQ(path->InsertPoint(0), 1);
    EXPECT_EQ(Nodes(*path),
              (std::vector<CVec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}}));
    EXPECT_EQ(gLevelState.editHandles->picked, 2);

    // Deleting the picked node cleans the path; the pick stays or steps back.
    gLevelState.editHandles->picked = 0;
    // The nodes were (0,0,0), (10,0,0), (10,0,0), (10,10,0), (10,10,0). Dropping the first and
    // shifting by -(10,0,0) gives (0,0,0) and (0,10,0) once repeats go, and the position becomes
    // (10,0,0).
    EXPECT_EQ(path->DeletePoint(0), 1);
    // The old node 1 is the first now: the path moved onto it, repeats dropped.
    EXPECT_EQ(Nodes(*path), (std::vector<CVec3>{{0, 0, 0}, {0, 10, 0}}));
    EXPECT_EQ(path->position, CVec3(10, 0, 0));
    EXPECT_EQ(gLevelState.editHandles->count, 2);
    EXPECT_EQ(gLevelState.editHandles->picked, 0);
    gLevelState.editHandles->picked = 1;
    // Deleting the last node makes the pick step back from 1 to 0.
    EXPECT_EQ(path->DeletePoint(0), 1);
    EXPECT_EQ(path->GetNodeCount(), 1);
    EXPECT_EQ(gLevelState.editHandles->picked, 0);

    // One node always stays.
    EXPECT_EQ(path->DeletePoint(0), 0);
    EXPECT_EQ(path->GetNodeCount(), 1);
}

TEST_F(PathEntity, NodeEditsNeedThisPathsPickedVertexHandle) {
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}});
    auto other = MakePath({{0, 0, 0}, {5, 0, 0}});

    // Each refusal returns 0 and leaves both node lists unchanged.
    EXPECT_EQ(path->InsertPoint(0), 0);  // no handles
    PickNode(*other, 0);
    EXPECT_EQ(path->InsertPoint(0), 0);  // another path's
    CEditHandles* handles = PickNode(*path, -1);
    EXPECT_EQ(path->InsertPoint(0), 0);  // nothing picked
    EXPECT_EQ(path->DeletePoint(0), 0);
    handles->picked = 2;
    EXPECT_EQ(path->InsertPoint(0), 0);  // past the nodes
    handles->picked = 0;
    handles->mode = kEditEdgeMove;
    EXPECT_EQ(path->InsertPoint(0), 0);  // edge handles
    EXPECT_EQ(path->DeletePoint(0), 0);
    EXPECT_EQ(path->GetNodeCount(), 2);
    // The global handles are destroyed so they do not point at this path after it is freed.
    DestroyEditHandles();
}

TEST_F(PathEntity, UpdateKeepsTheScaleForTheNodesAndTheWorldBox) {
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}, {0, 20, -4}});
    path->SetPosition(CVec3(100, 0, 0), 0);
    path->SetScale(CVec3(2, 2, 2), 0);
    // Only the node matrix takes the scale of 2; the icon's world matrix stays unscaled.
    path->Update(CMat4(), 0);
    // The icon is not scaled, the nodes are.
    EXPECT_EQ(path->worldMatrix.m[0][0], 1.0f);
    EXPECT_EQ(path->nodeMatrix.m[0][0], 2.0f);
    // The nodes span x 0..10, y 0..20 and z -4..0. Doubled and moved by 100 in x, that is x
    // 100..120, y 0..40 and z -8..0.
    EXPECT_EQ(path->worldBoxMin, CVec3(100, 0, -8));
    EXPECT_EQ(path->worldBoxMax, CVec3(120, 40, 0));
    CVec3 lo, hi, extent;
    path->GetWorldBox(lo, hi);
    EXPECT_EQ(lo, CVec3(100, 0, -8));
    EXPECT_EQ(hi, CVec3(120, 40, 0));
    // The extent is the box's size: 120 - 100, 40 - 0 and 0 - (-8).
    EXPECT_EQ(path->GetWorldExtent(extent), CVec3(20, 40, 8));

    // One node: the icon's box in the world.
    auto single = MakePath({{0, 0, 0}});
    // A single node has no span, so the box is the ±8 icon cube around z 50, giving 42..58.
    single->SetPosition(CVec3(0, 0, 50), 1);
    single->Update(CMat4(), 0);
    EXPECT_EQ(single->worldBoxMin, CVec3(-8, -8, 42));
    EXPECT_EQ(single->worldBoxMax, CVec3(8, 8, 58));
}

TEST_F(PathEntity, BakingMovesRotationAndScaleIntoTheNodes) {
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}});
    path->SetPosition(CVec3(5, 0, 0), 0);
    path->SetRotation(CVec3(kHalfPi, 0, 0), 0);
    path->SetScale(CVec3(3, 3, 3), 0);
    path->Update(CMat4(), 0);
    CVec3 endBefore;
    path->nodeMatrix.TransformPointTo(endBefore, CVec3(10, 0, 0));
    // Baking folds rotation and scale into the nodes and keeps the position: node (10, 0, 0) is
    // scaled to 30 and rotated to (0, -30, 0), at the same world point as before.
    path->BakeTransform(0);
    EXPECT_EQ(path->rotation, CVec3());
    EXPECT_EQ(path->scale, CVec3(1, 1, 1));
    EXPECT_EQ(path->position, CVec3(5, 0, 0));
    EXPECT_EQ(*path->GetNode(0), CVec3());
    CVec3 endAfter;
    path->nodeMatrix.TransformPointTo(endAfter, *path->GetNode(1));
    EXPECT_TRUE(VecNear(endAfter, endBefore, 1e-4f));
    EXPECT_TRUE(VecNear(*path->GetNode(1), CVec3(0, -30, 0), 1e-4f));

    // A single node: only the rotation follows the world matrix.
    auto single = MakePath({{0, 0, 0}});
    single->SetRotation(CVec3(0.25f, 0, 0), 1);
    single->BakeTransform(0);
    EXPECT_NEAR(single->rotation.x, 0.25f, 1e-5f);
}

TEST_F(PathEntity, ClonesCopyNodesAndParameter) {
    auto path = MakePath({{0, 0, 0}, {3, 4, 5}});
    path->SetEntityName("route_path_010");
    path->pathParameter = 2.5f;
    std::unique_ptr<CLevelObj> copy(path->Clone());
    auto* clone = dynamic_cast<CPathEntity*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetEntityName(), "route_path_010");
    EXPECT_EQ(clone->pathParameter, 2.5f);
    EXPECT_EQ(Nodes(*clone), Nodes(*path));
    // The clone owns its own nodes, so moving one leaves the original unchanged.
    clone->MoveVertex(1, CVec3(9, 9, 9));
    EXPECT_EQ(*path->GetNode(1), CVec3(3, 4, 5));
}

TEST_F(PathEntity, DrawWorldDrawsTheNodesAfterTheIcon) {
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    path->colorIndex = 9;
    RecordingRenderer r;
    path->DrawWorld(r);
    const std::vector<std::string> texts = r.Texts();
    // The last 8 calls are the node pass: the node matrix, the path colour, the three lines
    // between the nodes (the last joining the first and last nodes), then one point of size 3 per
    // node.
    const std::vector<std::string> tail(texts.end() - 8, texts.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SetWorldMatrix(matrix)", "SetColor(9)",
                                              "DrawLine((0 0 0), (10 0 0))", "DrawLine((10 0 0), (10 10 0))",
                                              "DrawLine((0 0 0), (10 10 0))", "DrawPoint((0 0 0), 3)",
                                              "DrawPoint((10 0 0), 3)", "DrawPoint((10 10 0), 3)"}));
    // Just before the nodes the icon is drawn, as the 8-vertex cube.
    EXPECT_EQ(texts[texts.size() - 9], "DrawEdges(8, 24, vertices[8], indices[24])");

    // Highlighted: the nodes keep the highlight colour.
    r.Clear();
    path->flags = kObjHighlight;
    path->DrawWorld(r);
    int colours = 0;
    for (const RendererCall& c : r.calls) colours += c.name == "SetColor";
    // While highlighted, the single SetColor is the highlight colour 128, set first; the node pass
    // sets no colour of its own.
    EXPECT_EQ(colours, 1);  // only the highlight itself
    EXPECT_EQ(r.calls.front().Text(), "SetColor(128)");
}

}  // namespace
