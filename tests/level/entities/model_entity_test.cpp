// Model entities: file names and kinds, the names taken from files, the
// extended-record rule, uniform scaling, copies, and showing the document's
// loaded resource, looked up at every update, with the model's own scale.

#include "level/entities/model_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/objects/mesh_object.h"
#include "level/services/level_document.h"
#include "level/services/model_callbacks.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

// Model entity tests start with the model name counter at 3 and leave the resource callbacks empty
// when they finish.
class ModelEntity : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        // Models never given a name take this counter, which is why the clone test expects names
        // ending in _003.
        gLevelState.modelNameCounter = 3;
    }
    void TearDown() override {
        // Resets the callbacks so FindLoaded, which reads this file's globals, is not left
        // installed for later tests.
        ModelCallbacks = ModelCallbackSet();
        LevelStateTest::TearDown();
    }

private:
    SavedEntityNameCounters savedCounters_;
};

TEST_F(ModelEntity, FileNamesSetTheKindAndRenameDefaultNames) {
    struct Case {
        const char* entityName;  // before
        const char* file;
        const char* fileAfter;
        uint32_t kind;
        const char* nameAfter;
    };
    // Worked rules: the stored file name drops any directory ("models/rock.hmp" becomes
    // "rock.hmp"), and the extension picks the kind in any case. A default name becomes the text
    // before the first dot, then an underscore and the extension ("a.b.mdl" gives "a_mdl"), then
    // the old suffix. A base of 12 characters or more drops the extension, and a longer base is
    // cut to 15 ("averyveryverylo"). A name not in the default form ("boat") is kept. An empty,
    // null, "NDEF" or directory-only file becomes "ndef" with kind 0, and the name is unchanged.
    const Case cases[] = {
        {"_mdl_003", "tree.mdl", "tree.mdl", kModelFile, "tree_mdl_003"},
        {"_mdl_003", "models/rock.hmp", "rock.hmp", kModelTerrain, "rock_hmp_003"},
        {"_mdl_003", "C:\\game\\sky.PCX", "sky.PCX", kModelPicture, "sky_PCX_003"},
        {"_mdl_003", "wall.bmp", "wall.bmp", kModelPicture, "wall_bmp_003"},
        {"_mdl_003", "wall.Tga", "wall.Tga", kModelPicture, "wall_Tga_003"},
        {"_mdl_003", "level2.LVC", "level2.LVC", kModelLevel, "level2_LVC_003"},
        {"_mdl_003", "readme", "readme", 0, "readme_mdl_003"},
        {"_mdl_003", "a.b.mdl", "a.b.mdl", kModelFile, "a_mdl_003"},
        {"_mdl_003", "notes.wav", "notes.wav", 0, "notes_wav_003"},
        {"_mdl_003", "ab.x", "ab.x", 0, "ab_x_003"},
        {"_mdl_003", "elevenchars.mdl", "elevenchars.mdl", kModelFile, "elevenchars_mdl_003"},
        {"_mdl_003", "twelvechars1.mdl", "twelvechars1.mdl", kModelFile, "twelvechars1_003"},
        {"_mdl_003", "averyveryverylongname.mdl", "averyveryverylongname.mdl", kModelFile,
         "averyveryverylo_003"},
        {"_mdl_abcdefghijklmnopqrstuvwxyz0", "x.mdl", "x.mdl", kModelFile, "_abcdefghijklmnopqrstuvwxyz0"},
        {"boat", "tree.mdl", "tree.mdl", kModelFile, "boat"},
        {"_mdl_003", "", "ndef", 0, "_mdl_003"},
        {"_mdl_003", nullptr, "ndef", 0, "_mdl_003"},
        {"_mdl_003", "NDEF", "ndef", 0, "_mdl_003"},
        {"_mdl_003", "models/", "ndef", 0, "_mdl_003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        CModelEntity model;
        model.SetEntityName(c.entityName);
        // Both names are set because the check compares the entity name and the object name, which
        // can differ.
        model.SetName(c.entityName);
        model.SetFileName(c.file);
        EXPECT_STREQ(model.GetFileName(), c.fileAfter);
        // The type word is OBJ_MODEL combined with the kind bits from the extension, so a file
        // with no known kind leaves plain OBJ_MODEL.
        EXPECT_EQ(model.type, OBJ_MODEL | c.kind);
        EXPECT_EQ(model.GetModelKind(), c.kind);
        EXPECT_STREQ(model.GetEntityName(), c.nameAfter);
        // The object name holds at most 19 characters of the entity name, so "averyveryverylo_003"
        // fits whole and the 28-character name is cut.
        EXPECT_EQ(std::string(model.name), std::string(c.nameAfter).substr(0, 19));
        // The kind byte stays that of a model.
        EXPECT_EQ(model.GetEntityKind(), 8);
    }
}

TEST_F(ModelEntity, TerrainsStandUprightAndScaleOnly) {
    CModelEntity model;
    model.SetRotation(CVec3(0.3f, 0.2f, 0.1f), 0);
    // A non-uniform scale of (3, 1, 1) is stored as a uniform 3, because x changed the most.
    model.SetScale(CVec3(3, 1, 1), 0);
    ASSERT_EQ(model.entityScale, CVec3(3, 3, 3));
    // Switching to a terrain stands the model upright at (pi/2, 0, 0) and resets its scale to 1.
    model.SetFileName("rock.hmp");
    EXPECT_EQ(model.type, 0x80880u);
    EXPECT_EQ(model.rotation, CVec3(1.5707964f, 0, 0));
    EXPECT_EQ(model.entityScale, CVec3(1, 1, 1));
    EXPECT_TRUE(model.IsTerrain());

    // A terrain ignores rotations, and keeps its rotation when it gets
    // another terrain file.
    EXPECT_EQ(model.SetRotation(CVec3(), 1), 0);
    EXPECT_EQ(model.rotation, CVec3(1.5707964f, 0, 0));
    // CBody::SetRotation skips the model's override, so the rotation can be changed directly; the
    // next terrain file then leaves it as it is.
    model.CBody::SetRotation(CVec3(1, 0, 0), 0);
    model.SetFileName("cliff.hmp");
    EXPECT_EQ(model.rotation, CVec3(1, 0, 0));

    // Asks for edit kinds 1..13; a terrain allows only 1, 3 and 12.
    std::vector<int> kinds;
    for (int kind = 1; kind <= 13; ++kind)
        if (model.CanEdit(kind)) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 12}));

    // A level file is no terrain: it allows edit kinds 1 and 2 and takes the rotation below.
    model.SetFileName("city.lvc");
    EXPECT_EQ(model.type, 0x80840u);
    kinds.clear();
    for (int kind = 1; kind <= 13; ++kind)
        if (model.CanEdit(kind)) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
    // SetRotation returns 0 here as well, yet the rotation is applied, so the return value alone
    // does not show that a rotation was refused.
    EXPECT_EQ(model.SetRotation(CVec3(0.5f, 0, 0), 0), 0);
    EXPECT_EQ(model.rotation, CVec3(0.5f, 0, 0));
}

// The long record (kind 128) is needed when a skill past index 7 is set, when albedo is not 50, or
// when there is an action and the file name is longer than 12 characters. Otherwise the short
// record (kind 8) is used. "ndef" in any case counts as no action.
TEST_F(ModelEntity, ExtendedRecordRule) {
    struct Case {
        const char* what;
        float albedo;
        const char* action;
        const char* file;
        int skill;  // index set to 1, or -1
        uint8_t kind;
    };
    const Case cases[] = {
        {"defaults", 50.0f, nullptr, "tree.mdl", -1, 8},
        {"no action, long file", 50.0f, "ndef", "a_twenty_chars_x.mdl", -1, 8},
        {"no action, any case", 50.0f, "NDEF", "a_twenty_chars_x.mdl", 7, 8},
        // The short record holds eight skills: later ones need the long one
        // whatever the action.
        {"no action and SKILL9", 50.0f, nullptr, "tree.mdl", 8, 128},
        {"no action and SKILL13", 50.0f, "NDEF", "a_twenty_chars_x.mdl", 12, 128},
        {"action and SKILL9", 50.0f, "walk", "tree.mdl", 8, 128},
        {"action and SKILL20", 50.0f, "walk", "tree.mdl", 19, 128},
        {"action and SKILL8", 50.0f, "walk", "tree.mdl", 7, 8},
        {"action, 12-character file", 50.0f, "walk", "abcdefgh.mdl", -1, 8},
        {"action, 13-character file", 50.0f, "walk", "abcdefghi.mdl", -1, 128},
        {"albedo", 50.5f, nullptr, "tree.mdl", -1, 128},
        {"albedo without action", 0.0f, "ndef", "x.mdl", -1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModelEntity model;
        model.albedo = c.albedo;
        model.SetAction(c.action);
        model.SetFileName(c.file);
        // The skill is set after the file and action, so GetEntityKind works out the kind when it
        // is called, not in the setters.
        if (c.skill >= 0) model.skills[c.skill] = 1.0f;
        EXPECT_EQ(model.GetEntityKind(), c.kind);
    }
    CModelEntity model;
    // An empty action is stored as "ndef", like a missing file name.
    model.SetAction("");
    EXPECT_STREQ(model.GetAction(), "ndef");
    model.SetAction("walk");
    EXPECT_STREQ(model.GetAction(), "walk");
}

// SetScale takes the axis whose value changed most from the previous uniform scale and applies it
// to all three axes. For example, from (1, 1, 1) to (2, 0, 1), x and y both change by 1 and the
// later y wins, giving 0.
TEST_F(ModelEntity, ScalingIsUniform) {
    struct Case {
        CVec3 from;
        CVec3 to;
        float result;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 1.5f, 1}, 2.0f},     // the largest change
        {{1, 1, 1}, {1, 1, 3}, 3.0f},        //
        {{1, 1, 1}, {2, 0, 1}, 0.0f},        // equal changes: the later axis wins
        {{1, 1, 1}, {0.5f, 1, 1.5f}, 1.5f},  //
        {{2, 2, 2}, {2, 2, 2}, 2.0f},        // no change
        {{2, 2, 2}, {1, 2, 2}, 1.0f},
    };
    for (const Case& c : cases) {
        CModelEntity model;
        model.entityScale = c.from;
        // Sets the body's own scale to 3 directly, to show whether SetScale resets it.
        model.CBody::SetScale(CVec3(3, 3, 3), 0);
        const bool changes = !(c.to == c.from);
        model.SetScale(c.to, 0);
        EXPECT_EQ(model.entityScale, CVec3(c.result, c.result, c.result));
        EXPECT_EQ(*model.GetScale(), model.entityScale);
        // Only a real change moves the scale into entityScale and resets the body scale to 1; an
        // unchanged scale leaves the 3 in place.
        EXPECT_EQ(model.scale, changes ? CVec3(1, 1, 1) : CVec3(3, 3, 3));
    }
}

TEST_F(ModelEntity, ClonesKeepEverything) {
    CModelEntity model;
    model.SetFileName("rock.hmp");
    model.SetAction("roll");
    // This gives entityScale (4, 4, 4) with a body scale of 1, and the clone must carry both.
    model.SetScale(CVec3(4, 1, 1), 0);
    // Goes past the terrain's refusal so the clone has a rotation other than upright to copy.
    model.CBody::SetRotation(CVec3(1.5707964f, 0, 0.25f), 0);
    model.albedo = 61.0f;
    model.ambient = 7.0f;
    model.modelFlags = 0x401;
    for (int i = 0; i < CModelEntity::kSkillCount; ++i) model.skills[i] = float(i) + 0.5f;
    model.SetPosition(CVec3(1, 2, 3), 0);

    // Clone returns a new object owned here; dynamic_cast checks that it really is a model entity.
    std::unique_ptr<CLevelObj> copy(model.Clone());
    auto* clone = dynamic_cast<CModelEntity*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetEntityName(), "rock_hmp_003");
    EXPECT_STREQ(clone->name, "rock_hmp_003");
    EXPECT_STREQ(clone->GetFileName(), "rock.hmp");
    EXPECT_STREQ(clone->GetAction(), "roll");
    EXPECT_EQ(clone->type, 0x80880u);
    EXPECT_EQ(clone->albedo, 61.0f);
    EXPECT_EQ(clone->ambient, 7.0f);
    EXPECT_EQ(clone->modelFlags, 0x401u);
    for (int i = 0; i < CModelEntity::kSkillCount; ++i) EXPECT_EQ(clone->skills[i], float(i) + 0.5f);
    EXPECT_EQ(clone->rotation, CVec3(1.5707964f, 0, 0.25f));
    EXPECT_EQ(clone->entityScale, CVec3(4, 4, 4));
    EXPECT_EQ(clone->scale, CVec3(1, 1, 1));
    EXPECT_EQ(clone->position, CVec3(1, 2, 3));
}

// --- The shown resource.

std::vector<std::string> lookups;
// FindLoaded returns this pointer and logs each name it is asked for; tests set it back to null
// before the mesh it points at is destroyed.
CLevelObj* loaded = nullptr;

CLevelObj* FindLoaded(const char* name) {
    lookups.push_back(name);
    return loaded;
}

// A loaded model file: one triangle spanning 0..10 on every axis.
std::unique_ptr<CMeshObj> LoadedMesh() {
    // The triangle spans 0..10 on every axis. Update with the identity matrix gives the mesh the
    // 0..10 box later used for the visibility check.
    auto mesh = std::make_unique<CMeshObj>();
    mesh->AddVertex(0, 0, 0);
    mesh->AddVertex(10, 0, 10);
    mesh->AddVertex(0, 10, 10);
    mesh->AddTriangle(0, 1, 2, -1, -1, -1);
    mesh->Update(CMat4(), 0);
    return mesh;
}

TEST_F(ModelEntity, FindsItsResourceAtEveryUpdateAndDrawsItWithItsScale) {
    // A document has to exist for the model to look up its resource at all.
    CLevelDocument document;
    ModelCallbacks.FindLoadedResource = FindLoaded;
    lookups.clear();
    loaded = nullptr;
    // Turns entity shapes on, so the model shows its resource instead of its icon.
    gLevelState.displayFlags = kDisplayEntityShapes;

    CModelEntity model;
    model.colorIndex = 40;
    model.SetFileName("tree.mdl");
    model.SetPosition(CVec3(100, 0, 0), 0);
    model.SetScale(CVec3(2, 1, 1), 0);

    // While the document has no such resource the model shows its icon.
    model.Update(CMat4(), 0);
    EXPECT_EQ(model.shownResource, nullptr);
    RecordingRenderer r;
    model.DrawWorld(r);
    // DrawEdges with 8 vertices and 24 indices is the cube icon: 12 edges, two indices each.
    EXPECT_EQ(r.Texts().back(), "DrawEdges(8, 24, vertices[8], indices[24])");

    // Once loaded, the next update finds it.
    std::unique_ptr<CMeshObj> mesh = LoadedMesh();
    loaded = mesh.get();
    model.Update(CMat4(), 0);
    EXPECT_EQ(model.shownResource, mesh.get());
    // Each Update looks the file up again, the failed first one included.
    EXPECT_EQ(lookups, (std::vector<std::string>{"tree.mdl", "tree.mdl"}));
    // The box is the resource's at the model's scale, in the model's space.
    EXPECT_EQ(model.boxMin, CVec3(0, 0, 0));
    // The resource's 0..10 box scaled by the model's uniform 2 gives 0..20.
    EXPECT_EQ(model.boxMax, CVec3(20, 20, 20));

    r.Clear();
    model.DrawWorld(r);
    ASSERT_EQ(r.Names(), (std::vector<std::string>{"SetColor", "SetFill", "SetWorldMatrix", "IsBoxVisible",
                                                   "DrawTriangles"}));
    EXPECT_EQ(r.calls[0].Text(), "SetColor(40)");
    // The world matrix carries the scale of 2 on its diagonal and the position 100 in m[3][0].
    const CMat4& m = *r.calls[2].matrix;
    EXPECT_EQ(m.m[0][0], 2.0f);
    EXPECT_EQ(m.m[1][1], 2.0f);
    EXPECT_EQ(m.m[2][2], 2.0f);
    EXPECT_EQ(m.m[3][0], 100.0f);
    // The visibility test uses the resource's own 0..10 box, placed by the scaled world matrix.
    EXPECT_EQ(r.calls[3].Text(), "IsBoxVisible((0 0 0), (10 10 10))");
    EXPECT_EQ(r.calls[4].Text(), "DrawTriangles(3, 3, vertices[3], indices[3])");
    // The colour override was only lent to the resource.
    EXPECT_EQ(gLevelState.displayFlags, kDisplayEntityShapes);

    CMat4 world;
    model.GetWorldMatrix(world);
    // GetWorldMatrix returns the same scaled matrix that was drawn with.
    EXPECT_EQ(world, m);

    // In a drag the resource's box stands for it.
    r.Clear();
    // While dragging in wireframe, the box mesh is drawn instead of the triangles, still under the
    // scale of 2.
    gLevelState.displayFlags = kDisplayEntityShapes | kDisplayDragging;
    gLevelState.renderStyle = kRenderWireframe;
    model.DrawWorld(r);
    EXPECT_EQ(r.Texts().back(), "DrawEdges(8, 24, vertices[8], indices[24])");
    EXPECT_EQ(r.calls[r.calls.size() - 3].matrix->m[0][0], 2.0f);

    // When entity shapes are off, the icon is drawn all the same.
    r.Clear();
    gLevelState.displayFlags = 0;
    model.DrawWorld(r);
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "SetColor", "SetFill",
                                                   "DrawEdges"}));
    // Without entity shapes the icon is drawn, and its matrix carries no scale.
    EXPECT_EQ(r.calls[0].matrix->m[0][0], 1.0f);
    gLevelState.displayFlags = kDisplayEntityShapes;

    // Gone again from the document: back to the icon.
    loaded = nullptr;
    model.Update(CMat4(), 0);
    EXPECT_EQ(model.shownResource, nullptr);
    EXPECT_EQ(lookups.size(), 3u);
    // With the resource gone, the model's box is back to the icon's ±8 cube and is not scaled.
    EXPECT_EQ(model.boxMax, CVec3(8, 8, 8));
}

TEST_F(ModelEntity, NoLookupWithoutAFileOrADocument) {
    ModelCallbacks.FindLoadedResource = FindLoaded;
    lookups.clear();
    std::unique_ptr<CMeshObj> mesh = LoadedMesh();
    loaded = mesh.get();
    CModelEntity model;
    model.SetFileName("tree.mdl");
    model.Update(CMat4(), 0);  // no document open
    EXPECT_EQ(model.shownResource, nullptr);
    EXPECT_TRUE(lookups.empty());

    CLevelDocument document;
    // A model with no file name makes no lookup even while a document is open.
    CModelEntity unnamed;
    unnamed.Update(CMat4(), 0);
    EXPECT_EQ(unnamed.shownResource, nullptr);
    EXPECT_TRUE(lookups.empty());
    // Cleared so the global never points at the mesh after it is destroyed.
    loaded = nullptr;
}

TEST_F(ModelEntity, PicksTheShownResourceByItsBoxMesh) {
    CLevelDocument document;
    ModelCallbacks.FindLoadedResource = FindLoaded;
    std::unique_ptr<CMeshObj> mesh = LoadedMesh();
    loaded = mesh.get();
    gLevelState.displayFlags = kDisplayEntityShapes;
    CModelEntity model;
    model.SetFileName("tree.mdl");
    model.Update(CMat4(), 0);
    ASSERT_EQ(model.shownResource, mesh.get());

    CLine3 ray;
    ray.point.Set(5, -50, 5);
    // The ray starts at y -50 and runs along +y, so it meets the box face at y 0 after 50 units.
    ray.direction.Set(0, 1, 0);
    float distance = -1;
    EXPECT_EQ(model.HitTest(ray, 0, 1000, distance), 0);  // the resource has no box mesh
    // With a box mesh built on the resource, picking the model now hits it.
    mesh->BuildBoxMesh();
    EXPECT_EQ(model.HitTest(ray, 0, 1000, distance), 1);
    EXPECT_NEAR(distance, 50.0f, 1e-3f);
    loaded = nullptr;
}

}  // namespace
