/*
 * Checks the core of CBlockObj: creation through the factory, and building from vertices and index
 * rings in reader order. FinishGeometry must pack texture records and derive missing planes from
 * those rings, and must refuse blocks it cannot hold while keeping the old records. Other tests
 * cover edges and face queries, iteration over faces, numbering in a tree, deep copies, attribute
 * copies and world copies, and texture checks. They also cover property pages and the shared
 * static page for multiple selections, ownership of edit handles in gLevelState, pending
 * texture-lock updates, and points kept per face. TearDown clears the model callbacks and the
 * static multi-block page because both outlive each test.
 */
#include "level/blocks/block_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/blocks/block_pages.h"
#include "level/math/angles.h"
#include "level/objects/edit_handles.h"
#include "level/services/model_callbacks.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/math_expect.h"
#include "tests/level/test_level_objects.h"

namespace {

// The static multi-block page holds raw block pointers, so it is emptied after each test;
// otherwise the next test would start with a stale list.
class BlockObjectTest : public LevelStateTest {
protected:
    void TearDown() override {
        ModelCallbacks = ModelCallbackSet();
        CBlockObj::multiBlockPage.ClearBlocks();
        LevelStateTest::TearDown();
    }
};

// The corners of 0..64 in the order a reader would add them, and the six
// faces as index lists, each clockwise seen from outside.
void AddCubeByFaces(CBlockObj& block, bool withPlanes) {
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z, so corner 6 is (0, 64, 64).
    for (int i = 0; i < 8; ++i)
        block.AddVertex((i & 1) ? 64.0f : 0.0f, (i & 2) ? 64.0f : 0.0f, (i & 4) ? 64.0f : 0.0f);
    // The rings are ordered x = 0, x = 64, y = 0, y = 64, z = 0, z = 64. This is why face 3 is the
    // +y face and face 5 the top face in the tests below.
    const int32_t rings[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // When withPlanes is false, each face gets a null plane, so FinishGeometry has to derive the
    // planes.
    const std::vector<CPlane> planes = BoxPlanes(CVec3(0, 0, 0), CVec3(64, 64, 64));
    for (int f = 0; f < 6; ++f)
        block.AddFace(4, rings[f], withPlanes ? &planes[size_t(f)] : nullptr, nullptr);
}

// Reads the word-th 4-byte word of the packed records. memcpy avoids reading a float through a
// misaligned or differently typed pointer.
float RecordFloat(const CFaceTextureRecords& records, size_t word) {
    float value;
    std::memcpy(&value, static_cast<const uint8_t*>(records.Data()) + 4 * word, 4);
    return value;
}

uint32_t RecordWord(const CFaceTextureRecords& records, size_t word) {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(records.Data()) + 4 * word, 4);
    return value;
}

}  // namespace

TEST_F(BlockObjectTest, NewBlockAndFactory) {
    // The live count rises by one when a block is created and falls back when it is destroyed.
    const int32_t live = CBlockObj::liveCount;
    std::unique_ptr<CLevelObj> made(CLevelObj::Create(OBJ_BLOCK));
    ASSERT_NE(made, nullptr);
    auto* block = dynamic_cast<CBlockObj*>(made.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CBlockObj::liveCount, live + 1);
    EXPECT_EQ(block->type, OBJ_BLOCK);
    EXPECT_STREQ(block->name, "Block");
    EXPECT_TRUE(block->faces.empty());
    EXPECT_TRUE(block->vertices.empty());
    EXPECT_EQ(block->blockFlags, 0u);
    EXPECT_EQ(block->GetPropertyName(), nullptr);
    EXPECT_EQ(block->selectedFace, -1);
    EXPECT_EQ(block->blockIndex, -1);
    EXPECT_EQ(block->pendingUpdates, 0u);
    EXPECT_TRUE(block->textureRecords.Empty());
    made.reset();
    EXPECT_EQ(CBlockObj::liveCount, live);
}

TEST_F(BlockObjectTest, ReaderStyleBuildFinishesIntoTextureRecords) {
    CBlockObj block;
    AddCubeByFaces(block, false);
    // The flag is set directly, and textureLock only follows it once FinishGeometry runs.
    block.blockFlags = kBlockTextureLock;
    EXPECT_EQ(block.textureLock, 0);
    ASSERT_EQ(block.FinishGeometry(), 1);
    EXPECT_EQ(block.textureLock, 1);

    // 28 bytes a face and 8 a corner.
    ASSERT_EQ(block.textureRecords.SizeBytes(), 28u * 6 + 8u * 24);
    for (size_t f = 0; f < 6; ++f) {
        // Each face record takes 7 + 8 = 15 words. Its header reads three zeros, two 1.0 floats, a
        // zero and then the corner count 4.
        const size_t at = f * (7 + 8);
        EXPECT_EQ(RecordWord(block.textureRecords, at + 0), 0u);
        EXPECT_EQ(RecordWord(block.textureRecords, at + 1), 0u);
        EXPECT_EQ(RecordWord(block.textureRecords, at + 2), 0u);
        EXPECT_EQ(RecordFloat(block.textureRecords, at + 3), 1.0f);
        EXPECT_EQ(RecordFloat(block.textureRecords, at + 4), 1.0f);
        EXPECT_EQ(RecordWord(block.textureRecords, at + 5), 0u);
        EXPECT_EQ(RecordWord(block.textureRecords, at + 6), 4u);
    }
    // Planes left empty by the reader come from the rings.
    const std::vector<CPlane> expected = BoxPlanes(CVec3(0, 0, 0), CVec3(64, 64, 64));
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_VEC_NEAR(block.planes[f].normal, expected[f].normal, 1e-6f) << f;
        EXPECT_NEAR(block.planes[f].d, expected[f].d, 1e-3f) << f;
    }
    EXPECT_TRUE(FaceRingsFollowPlanes(block));
    EXPECT_STREQ(block.surfaces[3].textureName, "");
    // A new face has an empty texture name and the default albedo 50.
    EXPECT_EQ(block.surfaces[3].albedo, 50.0f);
}

// Each case spoils a cube that finished correctly. FinishGeometry must then return 0 and leave the
// earlier records in place.
TEST_F(BlockObjectTest, FinishGeometryRefusesWhatTheBlockCannotHold) {
    struct Case {
        std::string what;
        void (*spoil)(CBlockObj&);
    };
    const Case cases[] = {
        {"three faces",
         [](CBlockObj& b) {
             // The comma expressions pop the faces, planes and surfaces together, so the arrays
             // stay the same length and only the face count is at fault.
             b.faces.pop_back(), b.planes.pop_back(), b.surfaces.pop_back();
             b.faces.pop_back(), b.planes.pop_back(), b.surfaces.pop_back();
             b.faces.pop_back(), b.planes.pop_back(), b.surfaces.pop_back();
         }},
        {"three vertices", [](CBlockObj& b) { b.vertices.resize(3); }},
        {"face of two corners",
         [](CBlockObj& b) {
             const int32_t two[2] = {0, 1};
             b.AddFace(2, two, nullptr, nullptr);
         }},
        {"index past the vertices", [](CBlockObj& b) { b.faces[2].GetEdge(1)->first = 8; }},
        {"negative index", [](CBlockObj& b) { b.faces[4].GetEdge(3)->second = -3; }},
        {"33 corners on a face",
         [](CBlockObj& b) {
             std::vector<int32_t> ring(33);
             for (int i = 0; i < 33; ++i) ring[size_t(i)] = i % 8;
             b.AddFace(33, ring.data(), nullptr, nullptr);
         }},
        {"65 faces",
         [](CBlockObj& b) {
             const int32_t tri[3] = {0, 1, 2};
             while (b.faces.size() < 65) b.AddFace(3, tri, nullptr, nullptr);
         }},
        {"a plane short", [](CBlockObj& b) { b.planes.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlockObj block;
        AddCubeByFaces(block, true);
        ASSERT_EQ(block.FinishGeometry(), 1);
        const size_t size = block.textureRecords.SizeBytes();
        c.spoil(block);
        EXPECT_EQ(block.FinishGeometry(), 0);
        EXPECT_EQ(block.textureRecords.SizeBytes(), size);  // the old records stay
    }
}

TEST_F(BlockObjectTest, FacePlaneTooSmallToTellStaysZero) {
    CBlockObj block;
    AddCubeByFaces(block, true);
    // A sliver face whose longest edge is shorter than 1.
    block.AddVertex(0, 0, 0.5f);
    block.AddVertex(0.5f, 0, 0);
    const int32_t sliver[3] = {0, 8, 9};
    block.AddFace(3, sliver, nullptr, nullptr);
    ASSERT_EQ(block.FinishGeometry(), 1);
    EXPECT_EQ(block.planes[6].normal, CVec3(0, 0, 0));
}

TEST_F(BlockObjectTest, EdgesComeFromTheFaceRings) {
    CBlockObj block;
    AddCubeByFaces(block, true);
    ASSERT_EQ(block.FinishGeometry(), 1);
    block.Update(CMat4(), kRebuildEdges);
    // The 24 ring sides of the cube share into 12 edges, each listed once.
    ASSERT_EQ(block.edges.size(), 12u);
    // The first face gives the first four edges as its ring runs.
    EXPECT_EQ(block.edges[0].v[0], 0);
    EXPECT_EQ(block.edges[0].v[1], 2);
    EXPECT_EQ(block.edges[3].v[0], 4);
    EXPECT_EQ(block.edges[3].v[1], 0);
    // No pair of edges may repeat, in either direction.
    for (size_t i = 0; i < block.edges.size(); ++i)
        for (size_t j = i + 1; j < block.edges.size(); ++j) {
            const MeshEdge& a = block.edges[i];
            const MeshEdge& b = block.edges[j];
            EXPECT_FALSE((a.v[0] == b.v[0] && a.v[1] == b.v[1]) || (a.v[0] == b.v[1] && a.v[1] == b.v[0]));
        }

    // A face naming a vertex that does not exist gives no edge to it.
    block.faces[0].GetEdge(0)->first = 40;
    block.ComputeEdges();
    for (const MeshEdge& e : block.edges) {
        EXPECT_LT(e.v[0], 8);
        EXPECT_LT(e.v[1], 8);
    }
}

TEST_F(BlockObjectTest, FaceVerticesComeInRingOrder) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    int count = 0;
    const int32_t* list = nullptr;
    ASSERT_EQ(block->GetFaceVertices(5, count, list), 1);
    ASSERT_EQ(count, 4);
    // The list is the ring's first index of each side, in ring order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], block->faces[5].GetEdge(i)->first);
    // An index outside 0..5 returns 0.
    EXPECT_EQ(block->GetFaceVertices(6, count, list), 0);
    EXPECT_EQ(block->GetFaceVertices(-1, count, list), 0);
}

TEST_F(BlockObjectTest, GetFaceHandsOutPolygonAndSurface) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    CFacePoly* polygon = nullptr;
    int second = 7;
    CSurface* surface = nullptr;
    ASSERT_EQ(block->GetFace(2, &polygon, &second, &surface), 1);
    EXPECT_EQ(polygon, &block->faces[2]);
    // The second output is set to 0 for a block face.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(surface, &block->surfaces[2]);

    CFacePoly* untouched = nullptr;
    second = 7;
    // An out-of-range index returns 0 and leaves every output as it was. The surface pointer may
    // be null.
    EXPECT_EQ(block->GetFace(6, &untouched, &second, nullptr), 0);
    EXPECT_EQ(block->GetFace(-1, &untouched, &second, nullptr), 0);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(second, 7);
}

TEST_F(BlockObjectTest, ForEachFaceListsEveryFaceAndStops) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    block->blockFlags = kBlockDetail;
    struct Seen {
        std::vector<std::vector<int32_t>> lists;
        std::vector<std::string> names;
        int stopAfter = 100;
        int faces = 6;
    } seen;
    // The list holds its length at list[0], followed by that many vertex indices. A nonzero return
    // asks for the next face.
    auto visit = [](int vertexCount, int faceCount, const RenderVertex* vertices, const int32_t* list,
                    CPlane plane, const CSurface& surface, uint32_t flags, void* user) -> int {
        auto& s = *static_cast<Seen*>(user);
        EXPECT_EQ(vertexCount, 8);
        EXPECT_EQ(faceCount, s.faces);
        EXPECT_NE(vertices, nullptr);
        EXPECT_EQ(flags, kBlockDetail);
        EXPECT_FLOAT_EQ(plane.normal.Length(), 1.0f);
        s.lists.emplace_back(list + 1, list + 1 + list[0]);
        s.names.emplace_back(surface.textureName);
        // The visitor keeps going while fewer than stopAfter faces have been seen; it stops after
        // the second when stopAfter is 2.
        return int(s.lists.size()) < s.stopAfter;
    };
    // ForEachFace returns 1 when every face was visited and 0 when the visitor stopped it.
    EXPECT_EQ(block->ForEachFace(visit, &seen), 1);
    ASSERT_EQ(seen.lists.size(), 6u);
    EXPECT_EQ(seen.lists[1], block->faces[1].Vertices());
    EXPECT_EQ(seen.names[4], "tex4");

    Seen stopped;
    stopped.stopAfter = 2;
    EXPECT_EQ(block->ForEachFace(visit, &stopped), 0);
    EXPECT_EQ(stopped.lists.size(), 2u);

    // A face that does not fit the list is not handed out.
    std::vector<int32_t> ring(40, 0);
    block->AddFace(40, ring.data(), nullptr, nullptr);
    Seen tooBig;
    tooBig.faces = 7;
    EXPECT_EQ(block->ForEachFace(visit, &tooBig), 0);
    EXPECT_EQ(tooBig.lists.size(), 6u);
}

TEST_F(BlockObjectTest, NumberingGivesBlocksTheirOwnCount) {
    CGroupObj root;
    root.type = OBJ_ROOT;
    auto* first = new CBlockObj;
    auto* group = new CGroupObj;
    auto* second = new CBlockObj;
    auto* third = new CBlockObj;
    root.AppendChild(first);
    root.AppendChild(group);
    group->AppendChild(second);
    group->AppendChild(new TestLeaf(OBJ_MESH));
    root.AppendChild(third);
    // Renumber counts every node depth first: root 0, first 1, group 2, second 3, the mesh 4,
    // third 5, so 6 in all. blockIndex counts only blocks in that same order: 0, 1, 2.
    EXPECT_EQ(root.Renumber(), 6);
    EXPECT_EQ(first->blockIndex, 0);
    EXPECT_EQ(second->blockIndex, 1);
    EXPECT_EQ(third->blockIndex, 2);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(third->index, 5);
}

// Clone copies geometry, records, flags and placement. The property name is a separate copy, and
// pendingUpdates is not carried over.
TEST_F(BlockObjectTest, AssignAndCloneCopyDeeply) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    block->SetName("crate");
    block->blockFlags = kBlockPassable | kBlockTextureLock;
    block->SetPropertyName("wood");
    block->textureLock = 1;
    block->position.Set(5, 6, 7);
    block->pendingUpdates = kPendingTextureLock;

    std::unique_ptr<CLevelObj> made(block->Clone());
    auto* copy = dynamic_cast<CBlockObj*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "crate");
    EXPECT_EQ(copy->blockFlags, kBlockPassable | kBlockTextureLock);
    ASSERT_NE(copy->GetPropertyName(), nullptr);
    EXPECT_STREQ(copy->GetPropertyName(), "wood");
    EXPECT_NE(copy->GetPropertyName(), block->GetPropertyName());
    EXPECT_EQ(copy->textureLock, 1);
    EXPECT_EQ(copy->position, CVec3(5, 6, 7));
    EXPECT_EQ(copy->pendingUpdates, 0u);
    EXPECT_EQ(copy->faces.size(), 6u);
    EXPECT_EQ(copy->vertices.size(), 8u);
    EXPECT_EQ(copy->textureRecords.SizeBytes(), block->textureRecords.SizeBytes());
    EXPECT_EQ(std::memcmp(copy->textureRecords.Data(), block->textureRecords.Data(),
                          block->textureRecords.SizeBytes()),
              0);

    // Changing the copy's ring and texture leaves the source untouched.
    copy->faces[0].GetEdge(0)->first = 3;
    copy->surfaces[0].SetTexture("other");
    EXPECT_NE(block->faces[0].GetEdge(0)->first, 3);
    EXPECT_STREQ(block->surfaces[0].textureName, "tex0");

    CBlockObj target;
    // CopyFrom accepts a block and returns 1. A non-block returns 0 and leaves the target as it
    // was, and assigning a block to itself keeps its faces.
    EXPECT_EQ(target.CopyFrom(block.get()), 1);
    EXPECT_EQ(target.faces.size(), 6u);
    TestLeaf leaf;
    EXPECT_EQ(target.CopyFrom(&leaf), 0);
    EXPECT_EQ(target.faces.size(), 6u);
    EXPECT_EQ(target.type, OBJ_BLOCK);
    target.Assign(target);
    EXPECT_EQ(target.faces.size(), 6u);
}

TEST_F(BlockObjectTest, CopyAttributesLeavesTheGeometryBehind) {
    std::unique_ptr<CBlockObj> source(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    source->SetName("wall");
    source->blockFlags = kBlockInvisible;
    source->SetPropertyName("props");
    source->colorIndex = 44;
    std::unique_ptr<CBlockObj> piece(MakeBoxBlock(CVec3(0, 0, 0), CVec3(8, 8, 8)));
    // CopyAttributes empties the geometry and texture records, then takes the name, colour, flags
    // and property name.
    piece->CopyAttributes(source.get());
    EXPECT_TRUE(piece->faces.empty());
    EXPECT_TRUE(piece->planes.empty());
    EXPECT_TRUE(piece->surfaces.empty());
    EXPECT_TRUE(piece->vertices.empty());
    EXPECT_TRUE(piece->textureRecords.Empty());
    EXPECT_STREQ(piece->name, "wall");
    EXPECT_EQ(piece->colorIndex, 44);
    EXPECT_EQ(piece->blockFlags, kBlockInvisible);
    EXPECT_STREQ(piece->GetPropertyName(), "props");

    // A null source clears the property name but keeps the flags.
    piece->CopyAttributes(nullptr);
    EXPECT_EQ(piece->GetPropertyName(), nullptr);
    EXPECT_EQ(piece->blockFlags, kBlockInvisible);
}

TEST_F(BlockObjectTest, WorldCopyBakesThePlacement) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(-32, -32, -32), CVec3(32, 32, 32)));
    block->SetPosition(CVec3(100, 0, 0), 0);
    block->SetRotation(CVec3(kHalfPi, 0, 0), 0);  // heading a quarter turn: +y goes to +x
    block->SetScale(CVec3(2, 1, 1), 0);
    block->Update(CMat4(), 0);

    // The world copy has its vertices baked through the world matrix and an identity placement.
    std::unique_ptr<CLevelObj> made(block->CreateWorldCopy());
    auto* copy = dynamic_cast<CBlockObj*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position, CVec3(0, 0, 0));
    EXPECT_EQ(copy->rotation, CVec3(0, 0, 0));
    EXPECT_EQ(copy->scale, CVec3(1, 1, 1));
    for (size_t i = 0; i < copy->vertices.size(); ++i) {
        CVec3 world;
        block->worldMatrix.TransformPointTo(world, block->vertices[i].pos);
        EXPECT_VEC_NEAR(copy->vertices[i].pos, world, 1e-3f);
    }
    // The +y face now faces +x, 32 from the centre at x = 100.
    EXPECT_VEC_NEAR(copy->planes[3].normal, CVec3(1, 0, 0), 1e-4f);
    // The +y face at local y = 32 is not scaled by the x scale. After the quarter turn it faces
    // +x, at 100 + 32 = 132.
    EXPECT_NEAR(copy->planes[3].d, 132.0f, 1e-2f);
    copy->Update(CMat4(), kRebuildEdges);
    EXPECT_TRUE(FaceRingsFollowPlanes(*copy));

    CBlockObj empty;
    // A block with no geometry gives no world copy.
    EXPECT_EQ(empty.CreateWorldCopy(), nullptr);
}

TEST_F(BlockObjectTest, TexturedAndFoundChecks) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    EXPECT_TRUE(block->AllFacesTextured());
    // Without a document no texture is found.
    EXPECT_FALSE(block->AllTexturesFound());

    CLevelDocument document;
    // Only names beginning "tex" are found, and all of them share one entry. The entry is static
    // so the pointer stays valid after the lambda returns.
    ModelCallbacks.FindTexture = [](const char* name) -> const ITextureEntry* {
        struct Entry : ITextureEntry {
            int32_t GetTextureWidth() const override { return 64; }
            int32_t GetTextureHeight() const override { return 64; }
            const uint8_t* GetDisplayBytes() const override { return nullptr; }
            uint32_t GetRendererHandle() const override { return 1; }
        };
        static Entry entry;
        return std::strncmp(name, "tex", 3) == 0 ? &entry : nullptr;
    };
    EXPECT_TRUE(block->AllTexturesFound());
    block->surfaces[1].SetTexture("missing");
    EXPECT_FALSE(block->AllTexturesFound());
    block->surfaces[1].SetTexture("");
    EXPECT_TRUE(block->AllTexturesFound());  // untextured faces are not looked up
    // Emptying face 1's name keeps the texture check passing but fails the check that every face
    // is textured.
    EXPECT_FALSE(block->AllFacesTextured());
}

TEST_F(BlockObjectTest, SinglePagesAndTheMultipleSelectionPage) {
    std::unique_ptr<CBlockObj> a(MakeBoxBlock(CVec3(0, 0, 0), CVec3(8, 8, 8)));
    std::unique_ptr<CBlockObj> b(MakeBoxBlock(CVec3(0, 0, 0), CVec3(8, 8, 8)));

    PropertyPageList single;
    // A single selection gets four pages. The static surface page's two sub-pages are filled on
    // first use and are not added to again.
    EXPECT_EQ(a->GetPropertyPages(single, 0), 4);
    EXPECT_EQ(std::vector<std::string>(single.names.begin(), single.names.end()),
              (std::vector<std::string>{"properties", "surface", "position", "object"}));
    EXPECT_EQ(single.ids, (std::vector<int>{198, 203, 211, 150}));
    const PropertyPageList& sub = CBlockObj::surfacesPage.subPages;
    ASSERT_EQ(sub.Count(), 2);
    EXPECT_STREQ(sub.names[0], "texture");
    EXPECT_EQ(sub.ids[0], 205);
    EXPECT_STREQ(sub.names[1], "flags");
    EXPECT_EQ(sub.ids[1], 206);
    b->GetPropertyPages(single, 0);
    EXPECT_EQ(sub.Count(), 2);  // filled once

    PropertyPageList multiple;
    // In a multiple selection, the first block of a new list returns 1 and adds the one shared
    // page. Each later block returns 0 and only joins the page's block list.
    EXPECT_EQ(a->GetPropertyPages(multiple, 1), 1);
    EXPECT_EQ(b->GetPropertyPages(multiple, 1), 0);
    ASSERT_EQ(multiple.Count(), 1);
    EXPECT_STREQ(multiple.names[0], "<blocks>");
    EXPECT_EQ(multiple.ids[0], 217);
    EXPECT_EQ(CBlockObj::multiBlockPage.blocks, (std::vector<CBlockObj*>{a.get(), b.get()}));

    // A new multiple selection starts the list again; a deleted block leaves it.
    PropertyPageList again;
    // A new list starts the shared block list afresh, in the new order. A destroyed block removes
    // itself from that list.
    EXPECT_EQ(b->GetPropertyPages(again, 1), 1);
    EXPECT_EQ(a->GetPropertyPages(again, 1), 0);
    EXPECT_EQ(CBlockObj::multiBlockPage.blocks, (std::vector<CBlockObj*>{b.get(), a.get()}));
    b.reset();
    EXPECT_EQ(CBlockObj::multiBlockPage.blocks, (std::vector<CBlockObj*>{a.get()}));
}

TEST_F(BlockObjectTest, EditHandlesBelongToTheBlockAndGoWithIt) {
    auto* block = MakeBoxBlock(CVec3(0, 0, 0), CVec3(8, 8, 8));
    // The handles go into gLevelState and point back to the block, starting in mode 0.
    CEditHandles* handles = block->CreateEditHandles();
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(gLevelState.editHandles, handles);
    EXPECT_EQ(handles->object, block);
    EXPECT_EQ(handles->type, OBJ_BLOCK);
    EXPECT_EQ(handles->mode, 0);

    std::unique_ptr<CBlockObj> other(MakeBoxBlock(CVec3(0, 0, 0), CVec3(8, 8, 8)));
    CEditHandles* second = other->CreateEditHandles();
    EXPECT_EQ(gLevelState.editHandles, second);
    delete block;  // not the owner of the current handles: they stay
    EXPECT_EQ(gLevelState.editHandles, second);
    // Destroying the block that owns the current handles clears them from gLevelState.
    other.reset();
    EXPECT_EQ(gLevelState.editHandles, nullptr);
}

TEST_F(BlockObjectTest, PlacementChangesMarkTheTextureLock) {
    for (int which = 0; which < 3; ++which) {
        CBlockObj block;
        if (which == 0) block.SetPosition(CVec3(1, 2, 3), 0);
        if (which == 1) block.SetRotation(CVec3(0.5f, 0, 0), 0);
        if (which == 2) block.SetScale(CVec3(2, 2, 2), 1);
        // Setting the position, rotation or scale each marks a pending texture-lock update, and
        // the next Update clears it.
        EXPECT_EQ(block.pendingUpdates, kPendingTextureLock) << which;
        block.Update(CMat4(), 0);
        EXPECT_EQ(block.pendingUpdates, 0u) << which;
    }
}

// The points a face was read as stay with it, through copies, for as long
// as its plane is the plane they make.
TEST_F(BlockObjectTest, FacesKeepThePointsTheyWereReadAsWhileTheirPlaneStands) {
    // All three points lie on z = 64, so their plane is the top face's plane.
    const CVec3 read[3] = {CVec3(0, 0, 64), CVec3(0, 500, 64), CVec3(500, 0, 64)};
    CPlane top;
    top.FromPoints(read[0], read[1], read[2]);
    CBlockObj block;
    AddCubeByFaces(block, true);
    block.planes[5] = top;
    ASSERT_EQ(block.FinishGeometry(), 1);
    CVec3 out[3];
    // A face has no read points until they are set. Setting them on the missing face 6 is ignored.
    EXPECT_FALSE(block.GetFaceReadPoints(5, out));
    block.SetFaceReadPoints(5, read);
    block.SetFaceReadPoints(6, read);  // no such face
    ASSERT_TRUE(block.GetFaceReadPoints(5, out));
    EXPECT_EQ(out[1], read[1]);
    EXPECT_FALSE(block.GetFaceReadPoints(4, out));
    EXPECT_FALSE(block.GetFaceReadPoints(6, out));

    // The clone keeps the read points.
    std::unique_ptr<CLevelObj> made(block.Clone());
    auto* copy = dynamic_cast<CBlockObj*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetFaceReadPoints(5, out));

    // A face moved has another plane: its points are no longer its own.
    block.Update(CMat4(), kRebuildEdges | kRebuildNormals);
    ASSERT_EQ(block.MoveFace(5, CVec3(32, 32, 80)), 1);
    int message = 0;
    // After the move, face 5's plane no longer passes through its read points, so they are no
    // longer reported. The clone, which did not move, still reports them.
    ASSERT_EQ(block.CheckGeometry(&message), 1);
    EXPECT_FALSE(block.GetFaceReadPoints(5, out));
    EXPECT_TRUE(copy->GetFaceReadPoints(5, out));
}
