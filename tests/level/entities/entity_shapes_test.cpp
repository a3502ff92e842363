// Entity icon shapes: the built-in cube, registering named shapes, the
// shapes of the entity kinds, and clearing the registry.

#include "level/entities/entity_shapes.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/entities/entity_factory.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "tests/level/test_level_objects.h"

namespace {

// Every test gets a fresh shape registry: TearDown empties it, so shapes registered in one test
// cannot make a later test's registration of the same name return null.
class EntityShapes : public LevelStateTest {
protected:
    void TearDown() override {
        // The registry is cleared before the base fixture tears down, so every kind falls back to
        // the cube before the shared level state is reset.
        CEntityShape::ClearAll();
        LevelStateTest::TearDown();
    }
};

// Owns the vertex and edge arrays, so that Register can pass raw pointers into them that stay
// valid for the whole call.
struct ShapeData {
    std::vector<RenderVertex> vertices;
    std::vector<MeshEdge> edges;
};

// A triangle of three vertices and three edges at height z.
ShapeData Triangle(float z, float size = 10.0f) {
    ShapeData d;
    for (const CVec3& p : {CVec3(0, 0, z), CVec3(size, 0, z), CVec3(0, size, z)}) {
        RenderVertex v;
        v.pos = p;
        v.normal.Set(7, 7, 7);  // not read
        // Gives u a non-zero value, so the test at the registered shape's u of 0 shows that only
        // positions are copied from the records.
        v.u = 9;
        d.vertices.push_back(v);
    }
    // Edge i joins vertex i to (i + 1) % 3, giving 0-1, 1-2 and 2-0; every index stays below 3, so
    // the shape passes the registry's index check.
    for (int i = 0; i < 3; ++i) {
        MeshEdge e;
        e.v[0] = uint16_t(i);
        e.v[1] = uint16_t((i + 1) % 3);
        d.edges.push_back(e);
    }
    return d;
}

// Passes the counts as int because Register takes int; the ShapeData must outlive the call.
CEntityShape* Register(const char* name, const ShapeData& d) {
    return CEntityShape::Register(name, int(d.vertices.size()), int(d.edges.size()), d.vertices.data(),
                                  d.edges.data());
}

// The cube's first four edges close the top face (vertices 0..3 at z 8), the next four the bottom
// face (4..7), and the last four join vertex i to i + 4; it has one segment covering all 12 edges
// and no triangles.
TEST_F(EntityShapes, TheDefaultShapeIsACubeOfHalfSizeEight) {
    const CEntityShape& cube = CEntityShape::DefaultShape();
    ASSERT_EQ(cube.vertices.size(), 8u);
    EXPECT_EQ(cube.vertices[0].pos, CVec3(8, 8, 8));
    EXPECT_EQ(cube.vertices[2].pos, CVec3(-8, -8, 8));
    EXPECT_EQ(cube.vertices[7].pos, CVec3(8, -8, -8));
    // The edges are copied into pairs so the whole ordered list can be compared in one check.
    std::vector<std::pair<int, int>> edges;
    for (const MeshEdge& e : cube.edges) edges.emplace_back(e.v[0], e.v[1]);
    EXPECT_EQ(
        edges,
        (std::vector<std::pair<int, int>>{
            {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    EXPECT_EQ(cube.boxMin, CVec3(-8, -8, -8));
    EXPECT_EQ(cube.boxMax, CVec3(8, 8, 8));
    EXPECT_NE(cube.boxMesh, nullptr);
    ASSERT_EQ(cube.segments.size(), 1u);
    EXPECT_EQ(cube.segments[0].edgeCount, 12);
    EXPECT_EQ(cube.triangles.size(), 0u);
    // With nothing registered, each of these kinds resolves to the address of the one default
    // cube, not to a copy of it.
    for (EntityShapeKind kind : {EntityShapeKind::kLight, EntityShapeKind::kPlayer, EntityShapeKind::kSound,
                                 EntityShapeKind::kMdl, EntityShapeKind::kPath})
        EXPECT_EQ(CEntityShape::KindShape(kind), &cube);
}

TEST_F(EntityShapes, KindNamesBecomeTheKindsShapesAndTheFirstRegistrationWins) {
    const ShapeData small = Triangle(5);
    CEntityShape* light = Register("Light", small);
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->shapeName, "Light");
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kLight), light);
    // Registering "Light" re-points only the light kind; the sound kind still gets the cube.
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kSound), &CEntityShape::DefaultShape());

    // The same name in any case is ignored.
    EXPECT_EQ(Register("LIGHT", Triangle(1, 50)), nullptr);
    EXPECT_EQ(Register("light", Triangle(1, 50)), nullptr);
    // The rejected duplicates add nothing to the count and do not replace the first registration.
    EXPECT_EQ(CEntityShape::RegisteredCount(), 1);
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kLight), light);

    // Another name is kept but used by no kind.
    CEntityShape* tree = Register("tree", small);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(CEntityShape::RegisteredCount(), 2);
    // Registered is indexed in registration order: index 0 is "Light" and index 1 is "tree".
    EXPECT_EQ(CEntityShape::Registered(1), tree);
    // Find matches names regardless of case, as the duplicate check does.
    EXPECT_EQ(CEntityShape::Find("TREE"), tree);
    for (EntityShapeKind kind :
         {EntityShapeKind::kPlayer, EntityShapeKind::kSound, EntityShapeKind::kMdl, EntityShapeKind::kPath})
        EXPECT_EQ(CEntityShape::KindShape(kind), &CEntityShape::DefaultShape());

    // New entities take their kind's shape; a plain entity always the cube.
    CLevelObj* newLight = MakeEntityObject(OBJ_LIGHT);
    // OBJ_ENTITY has no kind shape, so the plain entity gets the cube even while other shapes are
    // registered.
    CLevelObj* plain = MakeEntityObject(OBJ_ENTITY);
    EXPECT_EQ(static_cast<CEntityObj*>(newLight)->iconShape, light);
    EXPECT_EQ(static_cast<CEntityObj*>(plain)->iconShape, &CEntityShape::DefaultShape());
    // MakeEntityObject hands back a raw pointer that the test owns and must delete.
    delete newLight;
    delete plain;
}

TEST_F(EntityShapes, ARegisteredShapeIsBuiltLikeTheCube) {
    const ShapeData d = Triangle(3, 10);
    CEntityShape* shape = Register("mdl", d);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->vertices.size(), 3u);
    // Only the positions are taken from the records.
    EXPECT_EQ(shape->vertices[1].pos, CVec3(10, 0, 3));
    EXPECT_EQ(shape->vertices[1].u, 0.0f);
    EXPECT_EQ(shape->edges.size(), 3u);
    EXPECT_EQ(shape->segments.size(), 1u);
    // Flat: the box is 8 high, centred on the shape's plane.
    EXPECT_EQ(shape->boxMin, CVec3(0, 0, -1));
    EXPECT_EQ(shape->boxMax, CVec3(10, 10, 7));
    EXPECT_NE(shape->boxMesh, nullptr);
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kMdl), shape);

    // A thin extent below 4 grows to 8 minus itself.
    ShapeData thin = Triangle(0, 3);
    CEntityShape* narrow = Register("narrow", thin);
    ASSERT_NE(narrow, nullptr);
    // Triangle(0, 3) spans 0..3 in x and y: an extent of 3 becomes 8 - 3 = 5 around the centre
    // 1.5, giving -1..4. The flat z extent of 0 becomes 8 around 0, giving -4..4.
    EXPECT_EQ(narrow->boxMin, CVec3(-1, -1, -4));
    EXPECT_EQ(narrow->boxMax, CVec3(4, 4, 4));
}

TEST_F(EntityShapes, NamesAreCutTo15Characters) {
    // The 26-letter name is stored as its first 15 letters.
    CEntityShape* shape = Register("abcdefghijklmnopqrstuvwxyz", Triangle(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->shapeName, "abcdefghijklmno");
    // A longer name with the same 15 first characters is the same name.
    EXPECT_EQ(Register("ABCDEFGHIJKLMNOxyz", Triangle(0)), nullptr);
    // The cut name is what duplicates are checked against, so only the first registration counts.
    EXPECT_EQ(CEntityShape::RegisteredCount(), 1);
}

TEST_F(EntityShapes, IncompleteOrInconsistentShapesAreIgnored) {
    const ShapeData d = Triangle(0);
    // Rejected in turn: a null name, zero vertices, zero edges, a negative vertex count and a null
    // vertex array.
    EXPECT_EQ(CEntityShape::Register(nullptr, 3, 3, d.vertices.data(), d.edges.data()), nullptr);
    EXPECT_EQ(CEntityShape::Register("path", 0, 3, d.vertices.data(), d.edges.data()), nullptr);
    EXPECT_EQ(CEntityShape::Register("path", 3, 0, d.vertices.data(), d.edges.data()), nullptr);
    EXPECT_EQ(CEntityShape::Register("path", -1, 3, d.vertices.data(), d.edges.data()), nullptr);
    EXPECT_EQ(CEntityShape::Register("path", 3, 3, nullptr, d.edges.data()), nullptr);
    // An edge naming a vertex the shape does not have.
    ShapeData bad = d;
    // Vertex index 3 lies outside a shape with only vertices 0..2.
    bad.edges[2].v[1] = 3;
    EXPECT_EQ(Register("path", bad), nullptr);
    // None of the failed attempts left an entry, so the path kind keeps the cube.
    EXPECT_EQ(CEntityShape::RegisteredCount(), 0);
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kPath), &CEntityShape::DefaultShape());
}

TEST_F(EntityShapes, ClearAllGivesEveryKindTheCubeAgain) {
    ASSERT_NE(Register("light", Triangle(0)), nullptr);
    ASSERT_NE(Register("player", Triangle(0)), nullptr);
    ASSERT_NE(Register("extra", Triangle(0)), nullptr);
    // Each registered shape owns a box mesh, so clearing three shapes should lower the live mesh
    // count by exactly three.
    const int32_t liveMeshes = CMeshObj::liveCount;
    CEntityShape::ClearAll();
    EXPECT_EQ(CEntityShape::RegisteredCount(), 0);
    EXPECT_EQ(CMeshObj::liveCount, liveMeshes - 3);
    EXPECT_EQ(CEntityShape::Find("light"), nullptr);
    // A light built after the clear takes the cube, so an entity takes its kind's current shape
    // when it is created.
    CLightEntity light;
    EXPECT_EQ(light.iconShape, &CEntityShape::DefaultShape());
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kPlayer), &CEntityShape::DefaultShape());
    // The names can be registered again.
    EXPECT_NE(Register("light", Triangle(0)), nullptr);
}

}  // namespace
