// The entity family as a table: what each class gives a new entity, its
// names and counters, kind, edit kinds, placement rules, pages, copies and
// the path-node operations; then the entity drawing and numbering shared by
// all classes, and the light and sound specifics.

#include "level/entities/entity_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "level/objects/edit_handles.h"
#include "level/entities/entity_factory.h"
#include "level/entities/entity_shapes.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/services/settings_records.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

// Setting all three counters to 3 makes the default names read "pos_003", "_mdl_003" and
// "path_003", which tells a real counter apart from a zero start.
class EntityFamily : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        gLevelState.startNameCounter = gLevelState.modelNameCounter = gLevelState.pathNameCounter = 3;
    }
    // Drawing tests set showEntities to 0, so it is set back to 1 here before the base fixture
    // tears down.
    void TearDown() override {
        gSettings.editor.showEntities = 1;
        LevelStateTest::TearDown();
    }

private:
    SavedEntityNameCounters savedCounters_;
};

// One row per entity class holds everything a freshly made entity of that class is expected to
// have; the pointer fields let a test read a counter before and after a create or delete.
struct EntityRow {
    uint32_t code;
    const std::type_info& cls;
    // A pointer to the class's static count of live objects; for the plain entity this is the base
    // counter itself.
    int32_t* live;               // the class's live counter
    const char* objectName;      // as the factory names it
    const char* entityName;      // GetEntityName
    // Only start, model and path entities have one, and only those three carry a non-empty entity
    // name.
    int32_t* nameCounter;        // moved on by the class's default name, or null
    const char* fileName;        // GetFileName
    uint8_t kind;                // GetEntityKind
    // The values from 1 to 13 for which CanEdit returns true, listed in ascending order as the
    // test collects them.
    std::vector<int> editKinds;  // CanEdit true for these of 1..13
    bool rotates;                // SetRotation accepted
    // From a scale of 1, a model's entity scale becomes (2, 2, 2) while its body stays at 1; only
    // the path passes (2, 1.5, 1) on to its body as well.
    CVec3 scaleAfter;            // GetScale after SetScale (2, 1.5, 1) from 1
    CVec3 bodyScaleAfter;        // the body's scale after it
    std::vector<int> pages;      // template ids, in order
    CEntityShape* shape;
    int vertexCount;  // the path's nodes
};

// The rows are built on each call; shapes are matched by address, so each row must hold the very
// instance that KindShape returns, and the plain entity uses the default cube.
std::vector<EntityRow> Rows() {
    CEntityShape* cube = &CEntityShape::DefaultShape();
    const CVec3 one(1, 1, 1);
    // Model and sound rows expect the file name "ndef" where the others expect an empty one; light
    // and sound rows reject rotation and support only edit kind 1; only the path row starts with
    // one node.
    return {
        {OBJ_ENTITY,
         typeid(CEntityObj),
         &CEntityObj::liveCount,
         "Entity",
         "",
         nullptr,
         "",
         0,
         {1, 2},
         true,
         one,
         one,
         {kPageEntityInfo, kPagePosition, kPageObject},
         cube,
         0},
        {OBJ_START,
         typeid(CStartEntity),
         &CStartEntity::liveCount,
         "pos_003",
         "pos_003",
         &gLevelState.startNameCounter,
         "",
         2,
         {1, 2},
         true,
         one,
         one,
         {kPageStart, kPagePosition, kPageObject},
         CEntityShape::KindShape(EntityShapeKind::kPlayer),
         0},
        {OBJ_LIGHT,
         typeid(CLightEntity),
         &CLightEntity::liveCount,
         "light",
         "",
         nullptr,
         "",
         4,
         {1},
         false,
         one,
         one,
         {kPageLight, kPagePosition, kPageObject},
         CEntityShape::KindShape(EntityShapeKind::kLight),
         0},
        {OBJ_MODEL,
         typeid(CModelEntity),
         &CModelEntity::liveCount,
         "_mdl_003",
         "_mdl_003",
         &gLevelState.modelNameCounter,
         "ndef",
         8,
         {1, 2, 3, 12},
         true,
         CVec3(2, 2, 2),
         one,
         {kPageModel, kPageAction, kPagePosition, kPageObject},
         CEntityShape::KindShape(EntityShapeKind::kMdl),
         0},
        {OBJ_SOUND,
         typeid(CSoundEntity),
         &CSoundEntity::liveCount,
         "sound",
         "",
         nullptr,
         "ndef",
         16,
         {1},
         false,
         one,
         one,
         {kPageSound, kPagePosition, kPageObject},
         CEntityShape::KindShape(EntityShapeKind::kSound),
         0},
        {OBJ_PATH,
         typeid(CPathEntity),
         &CPathEntity::liveCount,
         "path_003",
         "path_003",
         &gLevelState.pathNameCounter,
         "",
         64,
         {1, 2, 3, 4},
         true,
         CVec3(2, 1.5f, 1),
         CVec3(2, 1.5f, 1),
         {kPagePath, kPagePosition, kPageObject},
         CEntityShape::KindShape(EntityShapeKind::kPath),
         1},
    };
}

// Formats a type code as "0x" followed by uppercase hex for trace messages; 16 bytes hold "0x",
// eight hex digits and the terminator.
std::string Hex(uint32_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", code);
    return buf;
}

// For every class: create it through the factory, check every field a new entity must have, then
// destroy it and check that the live counts drop back.
TEST_F(EntityFamily, NewEntitiesOfEveryClass) {
    for (const EntityRow& row : Rows()) {
        SCOPED_TRACE(Hex(row.code));
        const int32_t liveBefore = *row.live;
        const int32_t entitiesBefore = CEntityObj::liveCount;
        // Rows without a name counter record 0 here, and it is never compared.
        const int32_t counterBefore = row.nameCounter ? *row.nameCounter : 0;
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(row.code));
        ASSERT_NE(object, nullptr);
        auto* entity = dynamic_cast<CEntityObj*>(object.get());
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(typeid(*entity), row.cls);
        EXPECT_EQ(entity->type, row.code);
        EXPECT_STREQ(entity->name, row.objectName);
        EXPECT_STREQ(entity->GetEntityName(), row.entityName);
        if (row.nameCounter) {
            EXPECT_EQ(*row.nameCounter, counterBefore + 1);
        }
        EXPECT_STREQ(entity->GetFileName(), row.fileName);
        EXPECT_EQ(entity->GetEntityKind(), row.kind);
        EXPECT_EQ(*row.live, liveBefore + 1);
        // The base live count is checked separately only when the row's own counter is a different
        // variable, because for the plain entity the check at 320 already covers it.
        if (row.live != &CEntityObj::liveCount) {
            EXPECT_EQ(CEntityObj::liveCount, entitiesBefore + 1);
        }
        EXPECT_EQ(entity->iconShape, row.shape);
        EXPECT_EQ(entity->shownResource, nullptr);
        EXPECT_EQ(entity->entityScale, CVec3(1, 1, 1));
        EXPECT_EQ(entity->GetFreeText(), nullptr);
        EXPECT_EQ(entity->entityIndex, -1);
        EXPECT_EQ(entity->parent, nullptr);
        EXPECT_EQ(entity->colorIndex, 255);
        EXPECT_EQ(entity->GetVertexCount(), row.vertexCount);
        EXPECT_EQ(entity->GetEdgeCount(), 0);

        std::vector<int> editKinds;
        for (int kind = 1; kind <= 13; ++kind)
            if (entity->CanEdit(kind)) editKinds.push_back(kind);
        EXPECT_EQ(editKinds, row.editKinds);

        PropertyPageList pages;
        // Asking with 1 yields no pages and adds none to the list; asking with 0 returns the count
        // and appends the page ids in the row's order.
        EXPECT_EQ(entity->GetPropertyPages(pages, 1), 0);
        EXPECT_EQ(pages.Count(), 0);
        EXPECT_EQ(entity->GetPropertyPages(pages, 0), int(row.pages.size()));
        EXPECT_EQ(pages.ids, row.pages);

        // Destroying the object must lower both the class's count and the base count back to their
        // earlier values.
        object.reset();
        EXPECT_EQ(*row.live, liveBefore);
        EXPECT_EQ(CEntityObj::liveCount, entitiesBefore);
    }
}

// Codes outside the known classes fall back to a plain entity of type OBJ_ENTITY named "undef",
// never to a null pointer.
TEST_F(EntityFamily, UnknownCodesGivePlainEntitiesNamedUndef) {
    for (uint32_t code : {0x10000u, 0x80100u, 0x82000u, 0x200000u}) {
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(code));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), typeid(CEntityObj)) << Hex(code);
        EXPECT_EQ(object->type, OBJ_ENTITY);
        EXPECT_STREQ(object->name, "undef");
    }
    // A model's file kind in the low byte is not taken from the code.
    std::unique_ptr<CLevelObj> model(CLevelObj::Create(OBJ_MODEL | kModelTerrain));
    EXPECT_EQ(model->type, OBJ_MODEL);
}

TEST_F(EntityFamily, PlacementRulesOfEveryClass) {
    for (const EntityRow& row : Rows()) {
        SCOPED_TRACE(Hex(row.code));
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(row.code));
        auto* entity = static_cast<CEntityObj*>(object.get());

        // Classes that reject rotation keep a zero rotation rather than storing the value they
        // were given.
        entity->SetRotation(CVec3(0.5f, 0, 0), 1);
        EXPECT_EQ(entity->rotation, row.rotates ? CVec3(0.5f, 0, 0) : CVec3());

        entity->SetScale(CVec3(2, 1.5f, 1), 1);
        EXPECT_EQ(*entity->GetScale(), row.scaleAfter);
        EXPECT_EQ(entity->scale, row.bodyScaleAfter);

        // Icons never appear scaled: the world matrix keeps no scale.
        entity->Update(CMat4(), 0);
        CVec3 x(1, 0, 0);
        entity->worldMatrix.RotateVector(x);
        EXPECT_NEAR(x.Length(), 1.0f, 1e-5f);
        // The box is the icon's, in the entity's own coordinates.
        EXPECT_NEAR(entity->boxMax.x, row.shape->boxMax.x, 1e-4f);
        EXPECT_NEAR(entity->boxMin.z, row.shape->boxMin.z, 1e-4f);
        EXPECT_NE(entity->boxMesh, nullptr);

        // MoveEdge returns 0 for every class, and Normalize reports a change only for the path.
        EXPECT_EQ(entity->MoveEdge(0, 0, CVec3(1, 1, 1)), 0);
        EXPECT_EQ(entity->Normalize(), row.code == OBJ_PATH ? 1 : 0);
    }
}

// Each clone keeps the class, the type, the entity and file names, the position, the colour, the
// icon and the node count, and it gets its own copy of the free text.
TEST_F(EntityFamily, ClonesKeepClassNamesAndPlacement) {
    for (const EntityRow& row : Rows()) {
        SCOPED_TRACE(Hex(row.code));
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(row.code));
        auto* entity = static_cast<CEntityObj*>(object.get());
        entity->SetPosition(CVec3(10, 20, 30), 0);
        // The object name "renamed" survives only on classes with an empty entity name (plain,
        // light and sound); on the others the clone takes its object name from the entity name.
        entity->SetName("renamed");
        entity->colorIndex = 42;
        entity->SetFreeText("key \"value\"\n");
        entity->Update(CMat4(), 0);
        std::unique_ptr<CLevelObj> copy(entity->Clone());
        ASSERT_NE(copy, nullptr);
        auto* clone = dynamic_cast<CEntityObj*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(typeid(*clone), row.cls);
        EXPECT_EQ(clone->type, row.code);
        EXPECT_STREQ(clone->GetEntityName(), row.entityName);
        EXPECT_STREQ(clone->GetFileName(), row.fileName);
        EXPECT_EQ(clone->position, CVec3(10, 20, 30));
        EXPECT_EQ(clone->colorIndex, 42);
        EXPECT_EQ(clone->iconShape, entity->iconShape);
        ASSERT_NE(clone->GetFreeText(), nullptr);
        EXPECT_STREQ(clone->GetFreeText(), "key \"value\"\n");
        // Different pointers with equal text show that the clone holds its own buffer, so freeing
        // one entity's text leaves the other's intact.
        EXPECT_NE(clone->GetFreeText(), entity->GetFreeText());  // its own copy
        EXPECT_EQ(clone->GetVertexCount(), row.vertexCount);
        // A named entity's object name follows its entity name.
        EXPECT_STREQ(clone->name, *row.entityName ? row.entityName : "renamed");
        // A clone starts detached, with no parent, even though the original was placed and
        // updated.
        EXPECT_EQ(clone->parent, nullptr);
    }
}

// CopyFrom returns 0, changing nothing, when the source is of another entity class, a non-entity
// object or null; light.red stays 9 and neither type changes.
TEST_F(EntityFamily, CopiesOnlyBetweenEntitiesOfOneClass) {
    CLightEntity light;
    CSoundEntity sound;
    CEntityObj plain;
    TestLeaf leaf;
    light.red = 9;
    EXPECT_EQ(light.CopyFrom(&sound), 0);
    EXPECT_EQ(light.CopyFrom(&plain), 0);
    EXPECT_EQ(plain.CopyFrom(&light), 0);
    EXPECT_EQ(plain.CopyFrom(&leaf), 0);
    EXPECT_EQ(plain.CopyFrom(nullptr), 0);
    EXPECT_EQ(light.type, OBJ_LIGHT);
    EXPECT_EQ(plain.type, OBJ_ENTITY);
    EXPECT_EQ(light.red, 9);
}

// Only the path makes edit handles, and gLevelState.editHandles is set to whatever is returned,
// null for the other classes; Build with vertex moves and picked = 0 selects node 0 for the calls
// below.
TEST_F(EntityFamily, PathNodeOperationsBelongToPathsOnly) {
    for (const EntityRow& row : Rows()) {
        SCOPED_TRACE(Hex(row.code));
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(row.code));
        CEditHandles* handles = object->CreateEditHandles();
        const bool path = row.code == OBJ_PATH;
        EXPECT_EQ(handles != nullptr, path);
        EXPECT_EQ(gLevelState.editHandles, handles);
        if (handles) {
            EXPECT_EQ(handles->object, object.get());
            EXPECT_EQ(handles->count, 0);
            handles->Build(kEditVertexMove);
            handles->picked = 0;
        }
        // On a path, inserting takes the node count from 1 to 2 and deleting brings it back to 1;
        // every other class returns 0 and keeps zero nodes.
        EXPECT_EQ(object->MoveVertex(0, CVec3(1, 2, 3)), path ? 1 : 0);
        EXPECT_EQ(object->InsertPoint(0), path ? 1 : 0);
        EXPECT_EQ(object->GetVertexCount(), path ? 2 : 0);
        EXPECT_EQ(object->DeletePoint(0), path ? 1 : 0);
        EXPECT_EQ(object->GetVertexCount(), path ? 1 : 0);
        // Cleared on every pass so the next row starts with no handles left over.
        DestroyEditHandles();
    }
}

// Renumber walks the tree depth first: root 0, light 1, mesh 2, group 3, path 4 (inside group),
// model 5, and returns 6, the number of objects; entities get a separate count 0, 1, 2 across the
// nesting, and the mesh gets meshIndex 0.
TEST_F(EntityFamily, NumberingGivesEntitiesTheirOwnNumbers) {
    CGroupObj root;
    auto* light = new CLightEntity;
    auto* mesh = new CMeshObj;
    auto* group = new CGroupObj;
    auto* path = new CPathEntity;
    auto* model = new CModelEntity;
    root.AppendChild(light);
    root.AppendChild(mesh);
    root.AppendChild(group);
    group->AppendChild(path);
    root.AppendChild(model);
    EXPECT_EQ(root.Renumber(), 6);
    EXPECT_EQ(light->index, 1);
    EXPECT_EQ(light->entityIndex, 0);
    EXPECT_EQ(path->index, 4);
    EXPECT_EQ(path->entityIndex, 1);
    EXPECT_EQ(model->index, 5);
    EXPECT_EQ(model->entityIndex, 2);
    EXPECT_EQ(mesh->meshIndex, 0);
}

TEST_F(EntityFamily, LightColourRangeAndCopies) {
    CLightEntity light;
    // A new light is mid grey, 0x808080, with a range of 300.
    EXPECT_EQ(light.GetColor(), 0x808080u);
    EXPECT_EQ(light.range, 300.0f);
    EXPECT_EQ(light.lightFlags, 0u);
    // The packed value keeps red in the low byte: 0x00332211 reads back as r 0x11, g 0x22, b 0x33,
    // and SetColor(1, 2, 3) packs to 0x030201.
    light.SetColorRGB(0x00332211);
    int r = 0, g = 0, b = 0;
    EXPECT_EQ(light.GetColor(&r, &g, &b), 0x00332211u);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
    light.SetColor(1, 2, 3);
    // Null output pointers are skipped while the others are still filled in.
    EXPECT_EQ(light.GetColor(nullptr, &g, nullptr), 0x030201u);
    EXPECT_EQ(g, 2);
    light.SetRange(512.5f);
    light.lightFlags = kLightHiRes;

    // A clone carries over the colour, the range and the light flags.
    std::unique_ptr<CLevelObj> copy(light.Clone());
    auto* clone = dynamic_cast<CLightEntity*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetColor(), 0x030201u);
    EXPECT_EQ(clone->range, 512.5f);
    EXPECT_EQ(clone->lightFlags, kLightHiRes);
}

TEST_F(EntityFamily, SoundFieldsFileNameAndCopies) {
    CSoundEntity sound;
    // Defaults of a new sound: volume 50, pitch 0, time 1, range 2000, no flags.
    EXPECT_EQ(sound.volume, 50);
    EXPECT_EQ(sound.pitch, 0);
    EXPECT_EQ(sound.time, 1);
    EXPECT_EQ(sound.range, 2000);
    EXPECT_EQ(sound.soundFlags, 0u);
    sound.SetFileName("wind.wav");
    EXPECT_STREQ(sound.GetFileName(), "wind.wav");
    // An empty or null file name reads back as "ndef", the same placeholder TextOrNoName gives.
    sound.SetFileName("");
    EXPECT_STREQ(sound.GetFileName(), "ndef");
    sound.SetFileName("rain.wav");
    sound.SetFileName(nullptr);
    EXPECT_STREQ(sound.GetFileName(), "ndef");
    sound.SetFileName("rain.wav");
    sound.soundFlags = 5;
    sound.volume = 80;
    sound.pitch = -3;
    sound.time = 7;
    sound.range = 900;
    // The clone copies every sound field and the file name, and, since a sound has no entity name,
    // keeps the object name as it is.
    std::unique_ptr<CLevelObj> copy(sound.Clone());
    auto* clone = dynamic_cast<CSoundEntity*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetFileName(), "rain.wav");
    EXPECT_EQ(clone->soundFlags, 5u);
    EXPECT_EQ(clone->volume, 80);
    EXPECT_EQ(clone->pitch, -3);
    EXPECT_EQ(clone->time, 7);
    EXPECT_EQ(clone->range, 900);
    EXPECT_STREQ(clone->name, sound.name);
}

// --- Drawing.

TEST_F(EntityFamily, DrawShowsTheIconInTheObjectsColours) {
    // Expected order: world matrix, visibility test on the light icon's ±8 box, the object's
    // colour index 77, the light's 8 shade bytes as fill, then 8 vertices joined by 24 edge
    // indices; the matrix translation row holds position 5 in x plus the parent's 100 in y.
    CLightEntity light;
    light.colorIndex = 77;
    light.SetPosition(CVec3(5, 0, 0), 0);
    light.Update(CMat4(), 0);
    CMat4 parent;
    parent.Translation(0, 100, 0);
    RecordingRenderer r;
    light.Draw(r, parent);
    ASSERT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "SetColor", "SetFill",
                                                   "DrawEdges"}));
    EXPECT_EQ(r.calls[1].Text(), "IsBoxVisible((-8 -8 -8), (8 8 8))");
    EXPECT_EQ(r.calls[2].Text(), "SetColor(77)");
    EXPECT_EQ(r.calls[4].Text(), "DrawEdges(8, 24, vertices[8], indices[24])");
    EXPECT_EQ(r.calls[3].bytes, std::vector<uint8_t>(light.shades, light.shades + 8));
    EXPECT_EQ(r.calls[0].matrix->m[3][0], 5.0f);
    EXPECT_EQ(r.calls[0].matrix->m[3][1], 100.0f);
}

TEST_F(EntityFamily, DrawSwitches) {
    CEntityObj entity;
    entity.Update(CMat4(), 0);
    RecordingRenderer r;

    // A hidden flag, or showEntities set to 0, stops both Draw and DrawWorld before any renderer
    // call.
    entity.flags = kObjHidden;
    entity.Draw(r, CMat4());
    entity.DrawWorld(r);
    EXPECT_TRUE(r.calls.empty());
    entity.flags = 0;

    gSettings.editor.showEntities = 0;
    entity.Draw(r, CMat4());
    entity.DrawWorld(r);
    EXPECT_TRUE(r.calls.empty());
    gSettings.editor.showEntities = 1;

    // When the box test fails, drawing stops right after IsBoxVisible.
    r.boxVisible = 0;
    entity.Draw(r, CMat4());
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible"}));
    r.boxVisible = 1;

    // During a drag the icon's box: edges in wireframe passes, else faces.
    r.Clear();
    // A wireframe render style ends with DrawEdges and a flat one with DrawPolygons.
    gLevelState.displayFlags = kDisplayDragging;
    gLevelState.renderStyle = kRenderWireframe;
    entity.Draw(r, CMat4());
    EXPECT_EQ(r.Texts().back(), "DrawEdges(8, 24, vertices[8], indices[24])");
    r.Clear();
    gLevelState.renderStyle = kRenderFlat;
    entity.DrawWorld(r);
    EXPECT_EQ(r.Names().back(), "DrawPolygons");
    gLevelState.displayFlags = 0;

    // Drawn as a box by its flag, too.
    r.Clear();
    // kObjDrawAsBox alone also switches the icon to filled polygons.
    entity.flags = kObjDrawAsBox;
    entity.Draw(r, CMat4());
    EXPECT_EQ(r.Names().back(), "DrawPolygons");
    entity.flags = 0;

    // Under a colour override the entity keeps the colour it was given.
    r.Clear();
    // Under the override, SetColor and SetFill are both skipped, so the colour set beforehand
    // stays in force.
    gLevelState.displayFlags = kDisplayColorOverride;
    entity.Draw(r, CMat4());
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "DrawEdges"}));
}

// A highlighted entity's DrawWorld sets colour 128 before anything else and its own colour 12 is
// never sent; afterwards the override display bit is clear again.
TEST_F(EntityFamily, DrawWorldBracketsHighlightedEntities) {
    CSoundEntity sound;
    sound.colorIndex = 12;
    sound.flags = kObjHighlight;
    sound.Update(CMat4(), 0);
    RecordingRenderer r;
    sound.DrawWorld(r);
    EXPECT_EQ(r.Names(),
              (std::vector<std::string>{"SetColor", "SetWorldMatrix", "IsBoxVisible", "DrawEdges"}));
    EXPECT_EQ(r.calls[0].Text(), "SetColor(128)");
    EXPECT_EQ(gLevelState.displayFlags & kDisplayColorOverride, 0u);
}

// A ray from y = -100 going up meets the start icon 92 units along, that is at y = -8; moved 50
// units along x, it misses.
TEST_F(EntityFamily, PicksTheIcon) {
    CStartEntity start;
    start.Update(CMat4(), 0);
    CLine3 ray;
    ray.point.Set(0, -100, 0);
    ray.direction.Set(0, 1, 0);
    float distance = -1;
    EXPECT_EQ(start.HitTest(ray, 0, 1000, distance), 1);
    EXPECT_NEAR(distance, 92.0f, 1e-3f);
    ray.point.Set(50, -100, 0);
    EXPECT_EQ(start.HitTest(ray, 0, 1000, distance), 0);
}

// After a parent rotation of 0.5 about x, baking copies that world rotation into the start
// entity's own rotation.
TEST_F(EntityFamily, BakingTurnsTheWorldRotationIntoTheEntitys) {
    CGroupObj group;
    auto* start = new CStartEntity;
    group.AppendChild(start);
    group.SetRotation(CVec3(0.5f, 0, 0), 0);
    group.Update(CMat4(), 0);
    start->BakeTransform(0);
    EXPECT_NEAR(start->rotation.x, 0.5f, 1e-5f);

    auto* light = new CLightEntity;
    group.AppendChild(light);
    group.Update(CMat4(), 0);
    light->BakeTransform(0);
    // A light rejects rotation, as in the placement test, so baking leaves it at zero.
    EXPECT_EQ(light->rotation, CVec3());  // lights do not turn
}

}  // namespace
