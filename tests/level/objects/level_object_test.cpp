// The level-object base: construction, serial ids, flags, copying, the
// default of every virtual operation, vertex and edge moves, hit testing,
// normalising and the two pages of every object.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "level/objects/edit_handles.h"
#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

// An object with nothing but the three operations every class must give.
class PlainObj : public CLevelObj {
public:
    // Exercises the level-object base class through PlainObj, a subclass that supplies only
    // Update, Draw and DrawWorld. Its Update counts calls, records the parent matrix and flags it
    // got, and rebuilds the world matrix from that parent. Each test runs under the LevelStateTest
    // fixture and reads or sets the shared gLevelState, whose serial counter, live object count
    // and edit-handle list outlive any one object. Box-shaped TestLeaf objects from the test
    // helpers cover hit testing and normalising, and a RecordingRenderer shows that the default
    // operations draw nothing.
    int updates = 0;
    CMat4 lastParent;
    int lastFlags = -1;
    // The counters let later tests tell whether a base operation called Update. The world matrix
    // is rebuilt here, so Refresh and the visitors see a real transform.
    void Update(const CMat4& parentMatrix, int updateFlags) override {
        ++updates;
        lastParent = parentMatrix;
        lastFlags = updateFlags;
        UpdateWorldMatrix(parentMatrix);
    }
    void Draw(IViewRenderer&, const CMat4&) override {}
    void DrawWorld(IViewRenderer&) override {}
};

using LevelObject = LevelStateTest;

// The colour indices start at 255, 128 and 32 and the scale at one. CopyObject and ResetFrom tests
// below rely on these defaults to see which fields were not copied.
TEST_F(LevelObject, NewObjectDefaults) {
    PlainObj o;
    EXPECT_EQ(o.name[0], '\0');
    EXPECT_EQ(o.type, 0u);
    EXPECT_EQ(o.treeItem, nullptr);
    EXPECT_EQ(o.index, -1);
    EXPECT_EQ(o.textureLock, 0);
    EXPECT_EQ(o.changed, 0);
    EXPECT_EQ(o.flags, 0u);
    EXPECT_EQ(o.parent, nullptr);
    EXPECT_EQ(o.colorIndex, 255);
    EXPECT_EQ(o.faceColorIndex, 128);
    EXPECT_EQ(o.axesColorIndex, 32);
    EXPECT_VEC_NEAR(o.scale, CVec3(1, 1, 1), 0.0f);
}

// Forty objects span every residue of serial % 15, so at least one shade must differ from the
// first object's.
TEST_F(LevelObject, ShadesAreAGreyFromTheSerialId) {
    std::vector<std::unique_ptr<PlainObj>> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(std::make_unique<PlainObj>());
    bool differ = false;
    for (const auto& o : objects) {
        // The expected shade is computed here the same way for each serial. Serial 7 gives 7*2+1 =
        // 15, and adding 17 five times gives 100, the first value inside 100..180. The sum is kept
        // in uint8_t, so it wraps at 256 like the stored shade would.
        uint8_t v = uint8_t((uint32_t(o->serial) % 15) * 2 + 1);
        while (v < 100 || v > 180) v = uint8_t(v + 17);
        // Every entry of shades gets the same grey, not one value per entry.
        for (uint8_t s : o->shades) EXPECT_EQ(s, v);
        EXPECT_GE(o->shades[0], 100);
        EXPECT_LE(o->shades[0], 180);
        differ = differ || o->shades[0] != objects.front()->shades[0];
    }
    EXPECT_TRUE(differ);
}

// The flat-shaded views draw objects in their shades: an object made with
// the same serial id at another address must get the same ones.
TEST_F(LevelObject, ShadesDoNotDependOnTheAddress) {
    // Each buffer has 64 spare bytes, so the second object can be placed one alignment step in
    // without running past its storage.
    alignas(PlainObj) unsigned char storage[2][sizeof(PlainObj) + 64];
    std::vector<uint8_t> shades[2];
    // The counter is restored before each construction so both objects get the same serial and
    // only their address differs.
    const int32_t counter = gLevelState.serialCounter;
    for (int i = 0; i < 2; ++i) {
        // Addresses one alignment step apart lie in different residues of 15.
        gLevelState.serialCounter = counter;
        // Placement new needs the explicit destructor call below; it also keeps
        // gLevelState.objectCount balanced for later tests.
        auto* o = new (storage[i] + alignof(PlainObj) * size_t(i)) PlainObj;
        shades[i].assign(std::begin(o->shades), std::end(o->shades));
        o->~PlainObj();
    }
    EXPECT_EQ(shades[0], shades[1]);
}

TEST_F(LevelObject, SerialIdsOnlyGrow) {
    // objectCount counts live objects and falls again on destruction, while serial comes from a
    // counter that is never decremented.
    const int32_t liveBefore = gLevelState.objectCount;
    auto a = std::make_unique<PlainObj>();
    auto b = std::make_unique<PlainObj>();
    EXPECT_EQ(b->serial, a->serial + 1);
    EXPECT_EQ(gLevelState.objectCount, liveBefore + 2);
    const int32_t last = b->serial;
    // Freeing the two newest objects does not hand their serials back: c still gets last + 1.
    b.reset();
    a.reset();
    EXPECT_EQ(gLevelState.objectCount, liveBefore);
    PlainObj c;
    EXPECT_EQ(c.serial, last + 1);
    // Not even a reset of the level state gives an id again.
    ResetLevelModelState();
    // ResetLevelModelState leaves the serial counter alone, so d gets last + 2.
    PlainObj d;
    EXPECT_EQ(d.serial, last + 2);
}

TEST_F(LevelObject, SetFlagsRespectsTheLock) {
    struct Case {
        uint32_t before, value, mask;
        int result;
        uint32_t after;
    };
    // Each row is flags before, the value and mask passed, the expected return and the flags
    // after. Once 0x200000 is set, a call whose mask leaves that bit out returns 0 and changes
    // nothing, as in rows four and five. Putting 0x200000 in the mask lets the change through, as
    // in row six, which clears both bits.
    const Case cases[] = {
        {0x0, 0x10000, 0x10000, 1, 0x10000},
        {0x10005, 0x0, 0x10000, 1, 0x5},
        {0x1, 0x2, 0x0, 1, 0x3},  // a value bit outside the mask is still set
        {0x200000, 0x10000, 0x10000, 0, 0x200000},
        {0x210000, 0x0, 0x10000, 0, 0x210000},
        {0x210000, 0x0, 0x210000, 1, 0x0},
        {0x200000, 0x200000, 0x200000, 1, 0x200000},
        {0x0, 0x200000, 0x200000, 1, 0x200000},
    };
    for (const Case& c : cases) {
        PlainObj o;
        o.flags = c.before;
        // Each case uses a fresh object, so a refused change cannot leak into the next row.
        EXPECT_EQ(o.SetFlags(c.value, c.mask), c.result) << std::hex << c.before << " " << c.mask;
        EXPECT_EQ(o.flags, c.after) << std::hex << c.before << " " << c.mask;
    }
}

TEST_F(LevelObject, AssignIndexRestartsOnlyWithBitZeroClear) {
    PlainObj a, b;
    int numbering = 0;
    // AssignIndex returns 1 for the one object it numbered and sets bit zero of the shared
    // numbering word.
    EXPECT_EQ(a.AssignIndex(numbering), 1);
    EXPECT_EQ(numbering & 1, 1);
    // With bit zero already set the count carries on, so b gets index 1 instead of starting again
    // at 0.
    EXPECT_EQ(b.AssignIndex(numbering), 1);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(b.index, 1);
    // Renumber starts a fresh numbering for b alone, giving index 0 and a count of 1.
    EXPECT_EQ(b.Renumber(), 1);
    EXPECT_EQ(b.index, 0);
}

TEST_F(LevelObject, CopyObjectAndResetFrom) {
    PlainObj source;
    source.SetName("source");
    source.type = OBJ_LIGHT;
    source.textureLock = 1;
    std::memset(source.shades, 7, sizeof source.shades);
    source.colorIndex = 42;
    source.faceColorIndex = 1;
    source.flags = 0x10000;
    source.position.Set(1, 2, 3);
    source.vertices.resize(3);

    PlainObj copy;
    // CopyObject returns the target so calls can chain. The checks below split the copied fields
    // from those the copy keeps: faceColorIndex, flags and its own serial.
    EXPECT_EQ(copy.CopyObject(source), &copy);
    EXPECT_STREQ(copy.name, "source");
    EXPECT_EQ(copy.type, OBJ_LIGHT);
    EXPECT_EQ(copy.textureLock, 1);
    EXPECT_EQ(copy.shades[5], 7);
    EXPECT_EQ(copy.colorIndex, 42);
    EXPECT_EQ(copy.faceColorIndex, 128);  // not copied
    EXPECT_EQ(copy.flags, 0u);            // not copied
    EXPECT_NE(copy.serial, source.serial);
    EXPECT_EQ(copy.vertices.size(), 3u);
    EXPECT_VEC_NEAR(copy.position, CVec3(1, 2, 3), 0.0f);

    PlainObj other;
    // CopyFrom returns 1 after copying and 0 for a null source.
    EXPECT_EQ(other.CopyFrom(&source), 1);
    EXPECT_STREQ(other.name, "source");
    EXPECT_EQ(other.CopyFrom(nullptr), 0);

    PlainObj reset;
    reset.textureLock = 0;
    reset.vertices.resize(5);
    // ResetFrom empties the vertex array and zeroes the position before taking the source's name,
    // type and colour. Unlike CopyObject it keeps the target's own textureLock.
    reset.ResetFrom(&source);
    EXPECT_TRUE(reset.vertices.empty());
    EXPECT_VEC_NEAR(reset.position, CVec3(), 0.0f);
    EXPECT_STREQ(reset.name, "source");
    EXPECT_EQ(reset.type, OBJ_LIGHT);
    EXPECT_EQ(reset.colorIndex, 42);
    EXPECT_EQ(reset.textureLock, 0);  // not copied

    // A null source leaves the object exactly as it was.
    reset.ResetFrom(nullptr);
    EXPECT_STREQ(reset.name, "source");
}

TEST_F(LevelObject, SetNameKeeps19Characters) {
    PlainObj o;
    // The name buffer keeps 19 characters plus the terminator, so the 26-letter input stops at
    // 's'.
    o.SetName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(o.name, "abcdefghijklmnopqrs");
    // A null name empties the buffer instead of keeping the old one.
    o.SetName(nullptr);
    EXPECT_STREQ(o.name, "");
}

TEST_F(LevelObject, DefaultOperations) {
    PlainObj o;
    o.type = OBJ_MESH;
    o.vertices.resize(2);
    o.edges.resize(1);
    RecordingRenderer renderer;

    int count = 7;
    const int32_t* list = nullptr;
    // The base class has no faces, so GetFaceVertices returns 0. The count and list arguments are
    // not checked afterwards.
    EXPECT_EQ(o.GetFaceVertices(0, count, list), 0);
    EXPECT_EQ(o.RefreshTextures(1), 0);
    EXPECT_EQ(o.GetVertexCount(), 2);
    EXPECT_EQ(o.GetEdgeCount(), 1);
    // GetVertex and GetEdge index straight into the arrays and return null for anything outside
    // 0..size-1, negatives included.
    EXPECT_EQ(o.GetVertex(1), &o.vertices[1]);
    EXPECT_EQ(o.GetVertex(2), nullptr);
    EXPECT_EQ(o.GetVertex(-1), nullptr);
    EXPECT_EQ(o.GetEdge(0), &o.edges[0]);
    EXPECT_EQ(o.GetEdge(1), nullptr);
    // The add operations return 0 and do not grow the arrays, as the size check after
    // FinishGeometry shows.
    EXPECT_EQ(o.AddVertex(1, 2, 3), 0);
    EXPECT_EQ(o.AddTriangle(0, 1, 2, -1, -1, -1), 0);
    const int32_t face[3] = {0, 1, 2};
    EXPECT_EQ(o.AddFace(3, face, nullptr, nullptr), 0);
    EXPECT_EQ(o.FinishGeometry(), 1);
    EXPECT_EQ(o.vertices.size(), 2u);
    // CountKind counts the object when its type matches the kind under the mask. A zero mask with
    // kind 0 matches any type, so it counts 1.
    EXPECT_EQ(o.CountKind(OBJ_MESH, 0xFFFF0000), 1);
    EXPECT_EQ(o.CountKind(OBJ_GROUP, 0xFFFF0000), 0);
    EXPECT_EQ(o.CountKind(0, 0), 1);
    // Across kinds 0 to 14, only kind 1 is editable or can begin an edit on a plain object.
    for (int kind = 0; kind <= 14; ++kind) {
        EXPECT_EQ(o.CanEdit(kind), kind == 1 ? 1 : 0) << kind;
        EXPECT_EQ(o.BeginEdit(kind), kind == 1 ? 1 : 0) << kind;
    }
    EXPECT_EQ(o.Clone(), nullptr);
    EXPECT_EQ(o.InsertPoint(0), 0);
    EXPECT_EQ(o.DeletePoint(0), 0);
    EXPECT_EQ(o.GetPosition(), &o.position);
    EXPECT_EQ(o.GetRotation(), &o.rotation);
    EXPECT_EQ(o.GetScale(), &o.scale);
    int message = -5;
    // CheckGeometry reports success and writes no message, so -5 survives; a null message pointer
    // is accepted too.
    EXPECT_EQ(o.CheckGeometry(&message), 1);
    EXPECT_EQ(message, -5);
    EXPECT_EQ(o.CheckGeometry(nullptr), 1);
    EXPECT_EQ(o.MoveFace(0, CVec3(1, 1, 1)), 0);
    EXPECT_EQ(o.MakeHollow(16.0f), nullptr);
    CGroupObj* pieces = reinterpret_cast<CGroupObj*>(&o);
    EXPECT_EQ(o.Subtract(&o, &pieces), 0);
    EXPECT_EQ(o.CreateWorldCopy(), nullptr);
    EXPECT_EQ(o.SelectFace(0), 0);
    EXPECT_EQ(o.GetFaceCount(), 0);
    EXPECT_EQ(o.SetFaceTexture("stone", -1), 0);
    EXPECT_EQ(o.SetFaceMapping(1, 2, 3, 4, 5, -1), 0);
    EXPECT_EQ(o.SetFaceShading(1, 2, 3, -1), 0);
    EXPECT_EQ(o.GetFaceSurface(-1), nullptr);
    int xo = 9, yo = 9;
    float xs = 9, ys = 9, rot = 9;
    // The mapping getter overwrites every output with its default, so the 9s planted beforehand
    // must all change: offsets 0, scales 1, rotation 0.
    o.GetFaceMapping(xo, yo, xs, ys, rot, -1);
    EXPECT_EQ(xo, 0);
    EXPECT_EQ(yo, 0);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(ys, 1.0f);
    EXPECT_EQ(rot, 0.0f);
    float ambient = 9, albedo = 9;
    int faceFlags = 9;
    // The shading getter gives ambient 0, albedo 50 and no face flags.
    o.GetFaceShading(ambient, albedo, faceFlags, -1);
    EXPECT_EQ(ambient, 0.0f);
    EXPECT_EQ(albedo, 50.0f);
    EXPECT_EQ(faceFlags, 0);
    EXPECT_EQ(o.HasMixedTextures(), 0);
    EXPECT_EQ(o.GetTextureCount(), 0);
    EXPECT_EQ(o.GetTextureName(0), nullptr);

    // The transform operations without geometry of their own do nothing.
    o.rotation.Set(1, 0, 0);
    o.scale.Set(2, 2, 2);
    // Each operation runs with both flag values, 0 and 1, so neither variant may touch rotation,
    // scale or call Update.
    for (int flag : {0, 1}) {
        o.BakeTransform(flag);
        o.Recenter(flag);
        o.BakeLocalTransform(flag);
        o.BakeWorldTransform(flag);
    }
    EXPECT_VEC_NEAR(o.rotation, CVec3(1, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(o.scale, CVec3(2, 2, 2), 0.0f);
    // updates staying 0 proves none of the bake or recentre paths refreshed the object.
    EXPECT_EQ(o.updates, 0);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(LevelObject, TextureLockStoresZeroOrOne) {
    PlainObj o;
    EXPECT_EQ(o.GetTextureLock(), 0);
    // Any nonzero request, negatives included, is stored as 1, and the call returns the stored
    // value.
    EXPECT_EQ(o.SetTextureLock(5), 1);
    EXPECT_EQ(o.GetTextureLock(), 1);
    EXPECT_EQ(o.SetTextureLock(-1), 1);
    EXPECT_EQ(o.SetTextureLock(0), 0);
    EXPECT_EQ(o.textureLock, 0);
}

TEST_F(LevelObject, CreateEditHandlesDropsTheCurrentList) {
    PlainObj o;
    // The constructor copies the object's type into the handle list and starts with nothing picked
    // (-1).
    gLevelState.editHandles = new CEditHandles(&o);
    EXPECT_EQ(gLevelState.editHandles->type, o.type);
    EXPECT_EQ(gLevelState.editHandles->picked, -1);
    // The base object has no handles to offer, so it frees the current list, clears the global
    // pointer and returns null.
    EXPECT_EQ(o.CreateEditHandles(), nullptr);
    EXPECT_EQ(gLevelState.editHandles, nullptr);  // freed, not leaked (the sanitizer checks)
    // DestroyEditHandles is called again with the list already gone and must leave it null.
    DestroyEditHandles();
    EXPECT_EQ(gLevelState.editHandles, nullptr);
}

TEST_F(LevelObject, ParentMatrixAndRefresh) {
    PlainObj parent, child;
    // An object without a parent gets the identity matrix.
    EXPECT_TRUE(child.GetParentMatrix() == CMat4());
    parent.position.Set(5, 0, 0);
    parent.UpdateWorldMatrix(CMat4());
    child.parent = &parent;
    // With a parent, GetParentMatrix returns a reference to the parent's own worldMatrix, not a
    // copy; the address comparison checks this.
    EXPECT_EQ(&child.GetParentMatrix(), &parent.worldMatrix);
    // Refresh passes the parent's world matrix and the flags straight to Update, so lastFlags is 6
    // and the child's world matrix picks up the parent's x of 5.
    child.Refresh(6);
    EXPECT_EQ(child.updates, 1);
    EXPECT_EQ(child.lastFlags, 6);
    EXPECT_TRUE(child.lastParent == parent.worldMatrix);
    CMat4 world;
    child.GetWorldMatrix(world);
    EXPECT_EQ(world.m[3][0], 5.0f);
}

TEST_F(LevelObject, VisitorsSeeTheObjectOnce) {
    PlainObj o;
    o.position.Set(0, 3, 0);
    o.UpdateWorldMatrix(CMat4());
    struct Seen {
        std::vector<CLevelObj*> objects;
        std::vector<float> worldY;
        int answer = 1;
    } seen;
    // A leaf object visits only itself, and a nonzero answer from the callback makes ForEach
    // return 1.
    EXPECT_EQ(o.ForEach(
                  [](CLevelObj* object, void* user) {
                      auto* s = static_cast<Seen*>(user);
                      s->objects.push_back(object);
                      return s->answer;
                  },
                  &seen),
              1);
    seen.answer = 7;
    // An answer of 7 still gives 1, so any nonzero answer is reported as 1.
    EXPECT_EQ(o.ForEach([](CLevelObj*, void* user) { return static_cast<Seen*>(user)->answer; }, &seen), 1);
    seen.answer = 0;
    // A zero answer makes ForEach return 0.
    EXPECT_EQ(o.ForEach([](CLevelObj*, void* user) { return static_cast<Seen*>(user)->answer; }, &seen), 0);
    // Only the first callback stored the object, so one entry means each of the three calls made
    // exactly one visit.
    ASSERT_EQ(seen.objects.size(), 1u);
    EXPECT_EQ(seen.objects[0], &o);

    auto matrixVisit = [](CLevelObj*, const CMat4& m, void* user) {
        static_cast<Seen*>(user)->worldY.push_back(m.m[3][1]);
        return 1;
    };
    // The translation of 100 in y is passed in but must not show up: both matrix visitors receive
    // the object's own world matrix, whose y is 3.
    CMat4 ignored;
    ignored.Translation(0, 100, 0);
    EXPECT_EQ(o.ForEachWithMatrix(matrixVisit, &seen, ignored), 1);
    EXPECT_EQ(o.ForEachWorld(matrixVisit, &seen), 1);
    EXPECT_EQ(seen.worldY, (std::vector<float>{3.0f, 3.0f}));
}

TEST_F(LevelObject, MoveVertexAndEdge) {
    PlainObj o;
    o.vertices.resize(3);
    o.vertices[0].pos.Set(0, 0, 0);
    o.vertices[1].pos.Set(2, 0, 0);
    o.vertices[2].pos.Set(0, 2, 0);

    // Indices outside 0..2 are refused with 0.
    EXPECT_EQ(o.MoveVertex(3, CVec3(1, 1, 1)), 0);
    EXPECT_EQ(o.MoveVertex(-1, CVec3(1, 1, 1)), 0);
    // Moving a vertex onto its current position reports 0, so callers can tell a real change by
    // the 1.
    EXPECT_EQ(o.MoveVertex(2, CVec3(0, 2, 0)), 0);  // already there
    EXPECT_EQ(o.MoveVertex(2, CVec3(0, 3, 0)), 1);
    EXPECT_VEC_NEAR(o.vertices[2].pos, CVec3(0, 3, 0), 0.0f);

    EXPECT_EQ(o.MoveEdge(0, 3, CVec3()), 0);
    EXPECT_EQ(o.MoveEdge(-1, 1, CVec3()), 0);
    // The edge midpoint is the average of its ends, (0,0,0) and (2,0,0), which is (1,0,0), so
    // asking for (1,0,0) changes nothing.
    EXPECT_EQ(o.MoveEdge(0, 1, CVec3(1, 0, 0)), 0);  // midpoint already there
    // The target (1,5,1) minus the midpoint (1,0,0) gives the offset (0,5,1), which is added to
    // both ends. Vertex 2 is not part of the edge and stays at (0,3,0).
    EXPECT_EQ(o.MoveEdge(0, 1, CVec3(1, 5, 1)), 1);
    EXPECT_VEC_NEAR(o.vertices[0].pos, CVec3(0, 5, 1), 0.0f);
    EXPECT_VEC_NEAR(o.vertices[1].pos, CVec3(2, 5, 1), 0.0f);
    EXPECT_VEC_NEAR(o.vertices[2].pos, CVec3(0, 3, 0), 0.0f);
}

TEST_F(LevelObject, HitTestMeasuresFromTheOrigin) {
    TestLeaf* leaf = MakeBoxLeaf(CVec3(-1, -1, -1), CVec3(1, 1, 1));
    std::unique_ptr<TestLeaf> owner(leaf);
    const float r = leaf->radius;  // sqrt(3)
    CLine3 ray;
    float distance = -1.0f;

    // Passing r + 0.2 from the origin: no hit.
    ray.Set(CVec3(r + 0.2f, -10, 0), CVec3(0, 1, 0));
    // The vertical ray at x = r + 0.2 never comes within the radius of the origin, so it misses
    // before any face is tested.
    EXPECT_EQ(leaf->HitTest(ray, -100, 100, distance), 0);
    // Passing inside the sphere but outside the box: without a box mesh that
    // counts as a hit and the distance is left alone.
    ray.Set(CVec3(1.5f, -10, 0), CVec3(0, 1, 0));
    // At x = 1.5 the ray is inside the radius of about 1.732 but outside the box. With no mesh the
    // sphere test alone decides, and distance keeps its -1.
    EXPECT_EQ(leaf->HitTest(ray, -100, 100, distance), 1);
    EXPECT_EQ(distance, -1.0f);
    // With the box mesh the faces decide.
    leaf->BuildBoxMesh();
    // Now the faces are tested and the same ray misses the box.
    EXPECT_EQ(leaf->HitTest(ray, -100, 100, distance), 0);
    ray.Set(CVec3(0.5f, -10, 0), CVec3(0, 1, 0));
    // Starting at y = -10 and going up, the ray meets the face at y = -1 after 9 units.
    EXPECT_EQ(leaf->HitTest(ray, -100, 100, distance), 1);
    EXPECT_NEAR(distance, 9.0f, 1e-4f);
    // The hit at 9 lies beyond the upper limit of 5, so it does not count.
    EXPECT_EQ(leaf->HitTest(ray, -100, 5, distance), 0);

    // The test is made from the origin, not from the centroid.
    TestLeaf* off = MakeBoxLeaf(CVec3(9, -1, -1), CVec3(11, 1, 1));
    std::unique_ptr<TestLeaf> offOwner(off);
    ray.Set(CVec3(10, -10, 0), CVec3(0, 1, 0));
    // This vertical ray runs through the centre of the box at x = 10, yet is reported as a miss,
    // because its closest approach to the origin is 10.
    EXPECT_EQ(off->HitTest(ray, -100, 100, distance), 0);
}

TEST_F(LevelObject, NormalizeBakesRotationAndScaleAndKeepsThePlace) {
    std::unique_ptr<TestLeaf> leaf(MakeBoxLeaf(CVec3(-1, -2, -3), CVec3(4, 5, 6), CVec3(7, 8, 9)));
    leaf->rotation.Set(0.7f, 0.3f, -0.4f);
    leaf->scale.Set(2.0f, 0.5f, 3.0f);
    // Update fills the world matrix, which WorldVertices needs to give the positions before
    // normalising.
    leaf->Update(CMat4(), 0);
    const std::vector<CVec3> before = WorldVertices(leaf.get());

    // After Normalize the rotation and scale live in the vertices, so the fields go back to zero
    // and one. The position is kept, and each world vertex stays within 1e-4 of where it was.
    EXPECT_EQ(leaf->Normalize(), 1);
    EXPECT_VEC_NEAR(leaf->rotation, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(leaf->scale, CVec3(1, 1, 1), 0.0f);
    EXPECT_VEC_NEAR(leaf->position, CVec3(7, 8, 9), 0.0f);
    const std::vector<CVec3> after = WorldVertices(leaf.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_VEC_NEAR(after[i], before[i], 1e-4f) << i;
}

TEST_F(LevelObject, EveryObjectHandsOutPositionAndObjectPages) {
    PlainObj o;
    o.type = OBJ_LIGHT;
    PropertyPageList list;
    // With the second argument 1, no pages are added and the count is 0.
    EXPECT_EQ(o.GetPropertyPages(list, 1), 0);
    EXPECT_EQ(list.Count(), 0);
    // Every non-root object appends two records, the position page and then the object page, and
    // returns how many it added.
    EXPECT_EQ(o.GetPropertyPages(list, 0), 2);
    EXPECT_EQ(list.ids, (std::vector<int>{211, 150}));
    ASSERT_EQ(list.names.size(), 2u);
    EXPECT_STREQ(list.names[0], "position");
    EXPECT_STREQ(list.names[1], "object");
    EXPECT_EQ(list.pages[0], &CLevelObj::positionPage);
    EXPECT_EQ(list.pages[1], &CLevelObj::objectPage);

    // Every object hands out the same page records.
    PlainObj root;
    root.type = OBJ_ROOT;
    // The list is not cleared between calls. The root appends only the object page, so it lands at
    // index 2 and the list holds 3.
    EXPECT_EQ(root.GetPropertyPages(list, 0), 1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.pages[2], &CLevelObj::objectPage);
    EXPECT_TRUE(list.Contains(CLevelObj::objectPage));
}

}  // namespace
