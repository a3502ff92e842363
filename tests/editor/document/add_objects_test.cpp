// The document's add-object operations on an open level: what each adds,
// where, in how many undo steps, and what it refuses; the Add popups filled
// from a prefabs folder and the chosen item's file.

#include "editor/document/add_objects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "editor/document/cube_templates.h"
#include "editor/document/resources/add_menus.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/resource_source.h"
#include "editor/document/ziv_doc.h"
#include "level/blocks/block_object.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/undo_stack.h"
#include "level/entities/entity_object.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Primitive list with CRLF line endings, where ';' starts a comment and '@' a named primitive.
// Worked count: Broken declares 5 points, so 5 × 3 = 15 coordinates are expected, but its line has
// only 14. Pyramid is complete and yields 5 faces.
const char kPyramid[] =
    "; two primitives, the second malformed\r\n"
    "@Pyramid\r\n5 5\r\n-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0 32\r\n"
    "4 0 1 2 3 (0 0 -32) (0 0 -1) 32\r\n"
    "3 4 1 0 (0 -21.333333 -10.666667) (0 -0.894427 0.447214) 14.310835\r\n"
    "3 4 2 1 (21.333333 0 -10.666667) (0.894427 0 0.447214) 14.310835\r\n"
    "3 4 3 2 (0 21.333333 -10.666667) (0 0.894427 0.447214) 14.310835\r\n"
    "3 4 0 3 (-21.333333 0 -10.666667) (-0.894427 0 0.447214) 14.310835\r\n"
    "@Broken\r\n5 5\r\n-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0\r\n";

// Each test gets a new, untitled, fully loaded document whose level path is room.lvx in the temp
// folder. That name matters to the Add menus, which leave out the level's own files.
class AddObjectsTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc = new CZIVDoc;
        doc->SetTitle(kUntitledLevelName);
        ASSERT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        doc->SetLevelPath(dir.file("room.lvx").c_str());
        root = gLevelState.root;
        // Clears the undo steps made by setup, so step counts in the tests start from this point.
        ClearUndo();
    }
    void TearDown() override {
        // Resource sources are global; clearing them keeps one test's folders out of the next.
        ClearResourceSources();
        DocTest::TearDown();
    }

    // The add runs as one undo step that undo takes back whole; returns the
    // object added (the selection).
    CLevelObj* AddsOneStep(const std::function<int()>& add) {
        // Records the undo step count and child count before the add, so exactly one new step and
        // one new child can be checked afterwards.
        const int steps = GetUndoStepCount();
        const size_t children = root->children.size();
        EXPECT_EQ(add(), 1);
        EXPECT_EQ(GetUndoStepCount(), steps + 1);
        EXPECT_EQ(root->children.size(), children + 1);
        // The new object is expected at the end of the root's children; nullptr keeps a failed add
        // from reading an empty vector.
        CLevelObj* added = root->children.empty() ? nullptr : root->children.back();
        EXPECT_EQ(gLevelState.currentObject, added) << "the new object is selected";
        return added;
    }
    // A single undo must bring the root back to exactly this many children.
    void UndoRemoves(size_t children) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(root->children.size(), children);
    }

    CZIVDoc* doc = nullptr;
    CGroupObj* root = nullptr;
};

TEST_F(AddObjectsTest, CubesAreOneUndoStepEach) {
    gSettings.editor.hollowWall = 16;
    // Worked sizes: AddCubeMedium gives a 128 extent, AddCubeLarge 256 and AddCube 64, each placed
    // at the given point.
    CLevelObj* solid = AddsOneStep([&] { return doc->AddCubeMedium(CVec3(100, 0, 0), CVec3(), 0); });
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->type, OBJ_BLOCK);
    EXPECT_EQ(*solid->GetPosition(), CVec3(100, 0, 0));
    CVec3 extent;
    EXPECT_EQ(solid->GetWorldExtent(extent), CVec3(128, 128, 128));

    // The last argument 1 builds a hollow cube as a group of six children instead of one solid
    // block.
    CLevelObj* hollow = AddsOneStep([&] { return doc->AddCubeLarge(CVec3(0, 0, 64), CVec3(), 1); });
    ASSERT_TRUE(hollow);
    ASSERT_TRUE(IsObjFamily(hollow->type, OBJ_GROUP));
    EXPECT_EQ(static_cast<CGroupObj*>(hollow)->children.size(), 6u);
    EXPECT_EQ(hollow->GetWorldExtent(extent), CVec3(256, 256, 256));

    CLevelObj* small = AddsOneStep([&] { return doc->AddCube(CVec3(), CVec3(), 0); });
    EXPECT_EQ(small->GetWorldExtent(extent), CVec3(64, 64, 64));
    // Undo takes the adds back newest first: 3 children become 2, then 1, then 0.
    UndoRemoves(2);
    UndoRemoves(1);
    UndoRemoves(0);
}

TEST_F(AddObjectsTest, CubesGoIntoTheScopeAtTheWorldPoint) {
    CLevelObj* group = CLevelObj::Create(OBJ_GROUP);
    group->SetPosition(CVec3(64, 0, 0), 0);
    ASSERT_TRUE(doc->InsertObject(group, root));
    // The group's world matrix is updated after the move to 64,0,0. The add converts the world
    // point through that matrix.
    group->Update(root->worldMatrix, -1);
    // The current group is the scope that new objects go into.
    SetCurrentGroup(group);
    ASSERT_EQ(doc->AddCube(CVec3(96, 32, 0), CVec3(), 0), 1);
    auto* scope = static_cast<CGroupObj*>(group);
    ASSERT_EQ(scope->children.size(), 1u);
    // Trace: world point 96,32,0 minus the group's offset 64,0,0 gives 32,32,0 in the group's
    // space.
    EXPECT_EQ(*scope->children[0]->GetPosition(), CVec3(32, 32, 0)) << "in the group's space";
}

TEST_F(AddObjectsTest, EveryEntityKind) {
    // Each entity kind adds one object whose class bits equal the kind asked for.
    for (uint32_t type : {OBJ_ENTITY, OBJ_START, OBJ_LIGHT, OBJ_MODEL, OBJ_SOUND, OBJ_PATH}) {
        CLevelObj* entity = AddsOneStep([&] { return doc->AddEntity(CVec3(8, 16, 24), CVec3(), type); });
        ASSERT_TRUE(entity);
        EXPECT_EQ(entity->type & kObjClassMask, type) << std::hex << type;
        EXPECT_EQ(*entity->GetPosition(), CVec3(8, 16, 24));
    }
    const int steps = GetUndoStepCount();
    // Kinds that are not entities, and unknown values, return 0 without adding an undo step.
    for (uint32_t type : {OBJ_BLOCK, OBJ_GROUP, 0x84001u, 0x7FFFFu})
        EXPECT_EQ(doc->AddEntity(CVec3(), CVec3(), type), 0) << std::hex << type;
    EXPECT_EQ(GetUndoStepCount(), steps);
}

TEST_F(AddObjectsTest, PrimitivesAndTheMalformedOne) {
    testing_support::WriteText(dir.file("prims.prm"), kPyramid);
    const std::string list = dir.file("prims.prm");
    CLevelObj* pyramid =
        AddsOneStep([&] { return doc->AddPrimitive(CVec3(), CVec3(), list.c_str(), "pyramid"); });
    ASSERT_TRUE(pyramid);
    EXPECT_EQ(static_cast<CBlockObj*>(pyramid)->faces.size(), 5u);

    doc_test::BoxRecorder boxes;
    const int steps = GetUndoStepCount();
    EXPECT_EQ(doc->AddPrimitive(CVec3(), CVec3(), list.c_str(), "Broken"), 0);
    // A name missing from the list fails silently; only a malformed entry shows a box.
    EXPECT_EQ(doc->AddPrimitive(CVec3(), CVec3(), list.c_str(), "Missing"), 0);
    EXPECT_EQ(GetUndoStepCount(), steps);
    EXPECT_EQ(root->children.size(), 1u);
    ASSERT_EQ(boxes.texts.size(), 1u) << "only the malformed primitive says why";
    EXPECT_NE(boxes.texts[0].find("\"Broken\""), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("15 coordinates expected"), std::string::npos) << boxes.texts[0];
}

TEST_F(AddObjectsTest, ResourceEntitiesAndTheirNameLimits) {
    doc_test::BoxRecorder boxes;
    // The .wav extension gives a sound entity, and only the base name is kept, without the folder.
    CLevelObj* sound =
        AddsOneStep([&] { return doc->AddResourceEntity(CVec3(), CVec3(), "/x/door12.wav", 0); });
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->type & kObjClassMask, OBJ_SOUND);
    EXPECT_STREQ(static_cast<CEntityObj*>(sound)->GetFileName(), "door12.wav");
    CLevelObj* model =
        AddsOneStep([&] { return doc->AddResourceEntity(CVec3(), CVec3(), "/x/abcdefghij.mdl", 0); });
    EXPECT_STREQ(static_cast<CEntityObj*>(model)->GetFileName(), "abcdefghij.mdl")
        << "14 characters, limit 33";
    EXPECT_TRUE(boxes.texts.empty());

    const int steps = GetUndoStepCount();
    // The sound limit is 13 characters, so the 14-character "abcdefghij.wav" is refused; the same
    // length passes as a model. A name with a space is refused as invalid, and an extension with
    // no entity kind fails without a box.
    EXPECT_EQ(doc->AddResourceEntity(CVec3(), CVec3(), "/x/abcdefghij.wav", 0), 0);
    EXPECT_EQ(doc->AddResourceEntity(CVec3(), CVec3(), "/x/door one.wav", 0), 0);
    EXPECT_EQ(doc->AddResourceEntity(CVec3(), CVec3(), "/x/notes.txt", 0), 0) << "no entity kind";
    EXPECT_EQ(GetUndoStepCount(), steps);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Name too big:\n\"abcdefghij.wav\"\n (max 13)",
                                                     "Invalid name:\ndoor one.wav"}));
}

TEST_F(AddObjectsTest, APrefabsOneGroupIsTakenOut) {
    // A prefab written by the editor: a group "Stairs" holding a block.
    {
        // A hollow cube gives the prefab a named group to save.
        std::unique_ptr<CGroupObj> stairs(MakeHollowCube(CVec3(1, 1, 1), 8));
        ASSERT_TRUE(stairs);
        stairs->SetName("Stairs");
        // Removes five of the six children from the back, so the saved group holds one block.
        for (size_t i = 1; i < 6; ++i) delete stairs->RemoveChild(stairs->children.back());
        stairs->Update(CMat4(), -1);
        ASSERT_TRUE(doc->SavePrefab(dir.file("stairs.lvx").c_str(), stairs.get()));
    }
    CLevelObj* prefab =
        AddsOneStep([&] { return doc->AddPrefab(CVec3(0, 0, 32), CVec3(), dir.file("stairs.lvx").c_str()); });
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(IsObjFamily(prefab->type, OBJ_GROUP));
    auto* group = static_cast<CGroupObj*>(prefab);
    // The file's root is dropped and the single group inside it is added.
    ASSERT_EQ(group->children.size(), 1u) << "the inner group, not the file's root";
    EXPECT_EQ(group->children[0]->type, OBJ_BLOCK);
    // The added group is named after the file ("stairs"), not the saved group name "Stairs", and
    // has texture lock 1.
    EXPECT_STREQ(prefab->name, "stairs");
    EXPECT_EQ(prefab->GetTextureLock(), 1);
    // A missing file returns 0 and adds nothing, so one undo empties the root again.
    EXPECT_EQ(doc->AddPrefab(CVec3(), CVec3(), dir.file("none.lvx").c_str()), 0);
    UndoRemoves(0);
}

TEST_F(AddObjectsTest, ThePrefabPopupAndTheChosenFile) {
    // The prefab folder holds two files at top level, one in subfolder s, and one named like the
    // level's own file.
    fs::create_directories(dir.path() / "prefabs/s");
    for (const char* file : {"prefabs/a.lvx", "prefabs/s/b.lvx", "prefabs/c.qle", "prefabs/room.lvx"})
        testing_support::WriteText(dir.file(file), "// LVX2\n");
    AppendResourceSource(std::make_unique<CFolderSource>(dir.file("prefabs").c_str(), kSourcePrefabs, true));
    fs::create_directories(dir.path() / "kva");
    for (const char* file : {"kva/a.wav", "kva/m.mdl", "kva/room.lvc"})
        testing_support::WriteText(dir.file(file), "x");
    AppendResourceSource(
        std::make_unique<CFolderSource>(dir.file("kva").c_str(), kSourceProjectArchives, false));

    const plat::MenuPtr& prefabs = GetAddMenu(1);
    ASSERT_TRUE(BuildAddMenu(prefabs));
    // Entries are listed with their item index in brackets, and the subfolder s is a submenu.
    // room.lvx is left out because it is the level's own file.
    EXPECT_EQ(DumpMenuTree(*prefabs), "a.lvx [0]\nc.qle [1]\ns >\n\tb.lvx [2]\n")
        << "the level's own file is left out";
    EXPECT_TRUE(BuildAddMenu(prefabs)) << "kept while it stays the filled one";
    // The frame highlights c.qle and its index comes back as Add Prefab.
    SelectAddMenuItem(prefabs.get(), 1);
    // Selecting item 1 (c.qle) makes index 1 come back as command 32832.
    EXPECT_EQ(TranslateAddMenuCommand(1), 32832u);
    std::string path, list;
    EXPECT_FALSE(OnAddMenuEntry(32834, path, list)) << "another popup's command";
    // The chosen command gives the file's full path and an empty list name, and the choice is used
    // only once.
    ASSERT_TRUE(OnAddMenuEntry(32832, path, list));
    EXPECT_EQ(path, dir.file("prefabs/c.qle"));
    EXPECT_EQ(list, "");
    EXPECT_FALSE(OnAddMenuEntry(32832, path, list)) << "the choice is used up";

    // Opening Add Sound empties Add Prefab; Add Model empties Add Sound.
    ASSERT_TRUE(BuildAddMenu(GetAddMenu(2)));
    // Only one Add popup is filled at a time: building another one empties the previous popup to a
    // single placeholder.
    EXPECT_EQ(DumpMenuTree(*prefabs), "empty [32942]\n");
    EXPECT_EQ(DumpMenuTree(*GetAddMenu(2)), "a.wav [0]\n");
    ASSERT_TRUE(BuildAddMenu(GetAddMenu(4)));
    EXPECT_EQ(DumpMenuTree(*GetAddMenu(2)), "empty [32942]\n");
    EXPECT_EQ(DumpMenuTree(*GetAddMenu(4)), "m.mdl [0]\n");
    // The only candidate for popup 3 is room.lvc, the level's own compiled file, so the popup
    // stays empty and the build returns false.
    EXPECT_FALSE(BuildAddMenu(GetAddMenu(3))) << "the level's own compiled level is not offered";
    EXPECT_EQ(DumpMenuTree(*GetAddMenu(3)), "empty [32942]\n");
    EXPECT_FALSE(BuildAddMenu(GetAddMenu(5))) << "no terrain";
}

}  // namespace
