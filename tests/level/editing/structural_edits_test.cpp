/*
 * Exercises the document's structural edits (delete, paste, add, group and ungroup, move into a
 * group, subtract, hollow, realign, rename, entity files, materials and display flags) along with
 * their undo steps and their effects on selection, scope and resources. Every test starts from one
 * fixed level built by BuildLevel, and NewLevel rebuilds it on a fresh root so the undo table can
 * run each edit alone. That table compares the level's text before an edit with its text after a
 * single Undo, so any state left behind shows up as a difference. Side effects are read from
 * shared globals and from the fixture's logs of resources, pages and copied files.
 */
#include "level/editing/structural_edits.h"

#include <gtest/gtest.h>

#include <functional>

#include "level/editing/geometry_edits.h"
#include "level/editing/object_transforms.h"
#include "level/editing/undo_actions.h"
#include "level/editing/working_copy.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/math/angles.h"
#include "tests/level/math_expect.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

class StructuralEditsTest : public TreeEditTest {
protected:
    void SetUp() override {
        TreeEditTest::SetUp();
        BuildLevel();
    }

    // Root: A, B, C (blocks), Hall (group: D, light), tree (model), E (block
    // off the grid).
    void BuildLevel() {
        a_ = AddBox({-32, -32, -32}, {32, 32, 32}, {0, 0, 32});
        b_ = AddBox({-16, -16, -16}, {16, 16, 16}, {128, 0, 16});
        c_ = AddBox({-16, -16, -16}, {16, 16, 16}, {256, 0, 16});
        hall_ = AddGroup({0, 512, 0});
        hall_->SetName("Hall");
        d_ = AddBox({-16, -16, -16}, {16, 16, 16}, {32, 0, 16}, hall_);
        // Unlike the blocks, the light and the model are created directly, so they are appended
        // and given tree items by explicit calls.
        light_ = CLevelObj::Create(OBJ_LIGHT);
        light_->SetPosition(CVec3(0, 0, 96), 0);
        hall_->AppendChild(light_);
        doc_->AddObjectTreeItems(light_, hall_);
        model_ = CLevelObj::Create(OBJ_MODEL);
        dynamic_cast<CEntityObj*>(model_)->SetFileName("tree.mdl");
        model_->SetPosition(CVec3(-200, 0, 0), 0);
        root_->AppendChild(model_);
        doc_->AddObjectTreeItems(model_, root_);
        // E's corners lie off the grid, which the realign tests rely on.
        e_ = AddBox({-8, -8, -8}, {8, 8, 8}, {-100.5f, 3.25f, 8});
        // Edges and normals are rebuilt along with the matrices so later edits see them current.
        root_->Update(CMat4(), kRebuildEdges | kRebuildNormals);
    }

    void NewLevel() {
        // Undo history, selection and clipboard are emptied before a new root replaces the old
        // one, so nothing from the previous case refers into the new level.
        FreeUndo();
        doc_->ReleaseSelection();
        ClearObjectClipboard();
        ASSERT_TRUE(doc_->treeState->CreateRoot());
        root_ = gLevelState.root;
        SetCurrentGroup(root_);
        BuildLevel();
    }

    CBlockObj* a_ = nullptr;
    CBlockObj* b_ = nullptr;
    CBlockObj* c_ = nullptr;
    CGroupObj* hall_ = nullptr;
    CBlockObj* d_ = nullptr;
    CLevelObj* light_ = nullptr;
    CLevelObj* model_ = nullptr;
    CBlockObj* e_ = nullptr;
    // The level's text before an edit; the subtract case refreshes it after adding its cutter.
    std::string before_;
};

TEST_F(StructuralEditsTest, UndoPutsTheLevelBackExactly) {
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"delete one", [&] { ASSERT_EQ(doc_->DeleteObject(b_), 1); }},
        {"delete several",
         [&] {
             // The null entry is skipped, and the rest are deleted in one step.
             const std::vector<CLevelObj*> list{a_, c_, nullptr, hall_, model_};
             ASSERT_EQ(doc_->DeleteObjects(&list), 1);
         }},
        {"delete in a group", [&] { ASSERT_EQ(doc_->DeleteObject(d_), 1); }},
        // An object and what lies inside it: the inside goes with it.
        {"delete a group and its child",
         [&] {
             const std::vector<CLevelObj*> list{hall_, d_, light_};
             ASSERT_EQ(doc_->DeleteObjects(&list), 1);
         }},
        {"delete a child and its group",
         [&] {
             const std::vector<CLevelObj*> list{light_, a_, hall_};
             ASSERT_EQ(doc_->DeleteObjects(&list), 1);
         }},
        {"paste three",
         [&] {
             const std::vector<CLevelObj*> list{a_, b_, light_};
             doc_->CopyObjects(&list);
             // A known mouse position fixes where the paste lands.
             counts_.mouseKnown = true;
             counts_.mouse.Set(300, 300, 0);
             ASSERT_EQ(doc_->Paste(), 1);
         }},
        {"add a block",
         [&] {
             ASSERT_EQ(doc_->AddObject(MakeBoxBlock({-4, -4, -4}, {4, 4, 4}), hall_), 1);
         }},
        {"new group", [&] { ASSERT_EQ(doc_->NewGroup(), 1); }},
        {"duplicate", [&] { ASSERT_EQ(doc_->DuplicateAt(CVec3(0, 0, 200), hall_), 1); }},
        {"realign",
         [&] {
             ASSERT_EQ(doc_->RealignToGrid({a_, e_, model_}), 1);
         }},
        {"move",
         [&] {
             doc_->MovePhase(c_, 0);
             doc_->MoveObject(c_, CVec3(10, 20, 30));
             doc_->MovePhase(c_, 1);
         }},
        {"rotate a group",
         [&] {
             doc_->RotatePhase(hall_, 0);
             doc_->RotateObject(hall_, CVec3(kHalfPi, 0, 0));
             doc_->RotatePhase(hall_, 1);
         }},
        {"scale a block",
         [&] {
             doc_->ScalePhase(b_, 0);
             doc_->ScaleObject(b_, CVec3(2, 2, 1));
             doc_->ScalePhase(b_, 1);
         }},
        {"subtract",
         [&] {
             CBlockObj* cutter = AddBox({-16, -16, -16}, {16, 16, 16}, {24, 24, 48});
             // AddBox records no undo step, so the cutter must be part of the text that Undo
             // returns to.
             before_ = LevelText();
             ASSERT_EQ(doc_->SubtractObject(cutter), 1);
         }},
        {"textures",
         [&] {
             // Two recordings before the apply and one commit make up the single step the loop
             // requires.
             ASSERT_EQ(RecordUndo(hall_, nullptr, 1, kEditFaceTextures), 1);
             CMaterialEntry entry;
             CopyNameField(entry.key, "sky1", sizeof entry.key);
             entry.apply.Init("sky1");
             ASSERT_EQ(RecordUndo(a_, nullptr, 0, kEditFaceTextures), 1);
             doc_->ApplyTextureToObject(a_, &entry);
             CommitUndoStep();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewLevel();
        before_ = LevelText();
        c.edit();
        // The edit must change the text, or the equality after Undo would prove nothing.
        EXPECT_NE(LevelText(), before_);
        // Each edit is exactly one step however many objects it touches, and undoing it leaves
        // nothing more to undo.
        ASSERT_EQ(GetUndoStepCount(), 1);
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(LevelText(), before_);
        EXPECT_EQ(CanUndo(), 0);
    }
}

TEST_F(StructuralEditsTest, UndoingAPasteOfThreeRemovesAllThree) {
    const std::vector<CLevelObj*> list{a_, b_, c_};
    doc_->CopyObjects(&list);
    // objectCount counts live objects, so it shows whether Undo freed the pasted copies.
    const int32_t live = gLevelState.objectCount;
    ASSERT_EQ(doc_->Paste(), 1);
    EXPECT_EQ(gLevelState.objectCount, live + 3);
    // One step holds one action per pasted object, and all three copies are selected.
    ASSERT_EQ(GetUndoHead()->actions.size(), 3u);
    EXPECT_EQ(gSelection.members.size(), 3u);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(gLevelState.objectCount, live);  // deleted, not only detached
    // A, B, C, Hall, the model and E.
    EXPECT_EQ(root_->GetChildCount(), 6);
}

TEST_F(StructuralEditsTest, PasteLandsOnTheSnappedMouseAroundTheCentroid) {
    const std::vector<CLevelObj*> list{b_, c_};  // centroid (192, 0, 16)
    doc_->CopyObjects(&list);
    counts_.mouseKnown = true;
    counts_.mouse.Set(100, 0, 0);  // snaps to 96
    SetCurrentGroup(hall_);
    ASSERT_EQ(doc_->Paste(), 1);
    ASSERT_EQ(hall_->GetChildCount(), 4);
    // Placement is in world space around the snapped mouse: B lies 64 left of the centroid, so 96
    // - 64 = 32, and C lies 64 right, giving 160. z 16 minus the centroid's 16 gives 0, and Hall's
    // y of 512 does not appear.
    EXPECT_EQ(WorldPos(hall_->GetChild(2)), CVec3(32, 0, 0));
    EXPECT_EQ(WorldPos(hall_->GetChild(3)), CVec3(160, 0, 0));
    // Without a mouse position, the view's 3-D cursor; a second paste is a
    // set of its own.
    counts_.mouseKnown = false;
    counts_.cursor3D.Set(0, 0, 0);
    ASSERT_EQ(doc_->Paste(), 1);
    ASSERT_EQ(hall_->GetChildCount(), 6);
    // Around the cursor at 0, B lands at -64; children 4 and 5 are new copies, and the second
    // paste is its own undo step.
    EXPECT_EQ(WorldPos(hall_->GetChild(4)), CVec3(-64, 0, 0));
    EXPECT_NE(hall_->GetChild(4), hall_->GetChild(2));
    EXPECT_EQ(GetUndoStepCount(), 2);
    // Nothing to paste, or no scope.
    ClearObjectClipboard();
    EXPECT_EQ(doc_->Paste(), 0);
    doc_->CopyObject(a_);
    // With no scope the clipboard is not pasted.
    gLevelState.currentGroup = nullptr;
    EXPECT_EQ(doc_->Paste(), 0);
}

TEST_F(StructuralEditsTest, GroupingThreeObjectsKeepsTheirPlaces) {
    CBlockObj* x0 = AddBox({-4, -4, -4}, {4, 4, 4}, {0, 0, 0});
    CBlockObj* x10 = AddBox({-4, -4, -4}, {4, 4, 4}, {10, 0, 0});
    CBlockObj* x20 = AddBox({-4, -4, -4}, {4, 4, 4}, {20, 0, 0});
    // A move step gives the history something for grouping to clear.
    doc_->MovePhase(a_, 0);
    doc_->MovePhase(a_, 1);
    ASSERT_TRUE(CanUndo());
    CGroupObj* group = doc_->GroupSelection({x0, x10, x20});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(CanUndo(), 0);  // grouping clears the history
    EXPECT_EQ(group->parent, root_);
    EXPECT_EQ(root_->children.back(), group);
    // The new group is last among the root's children and sits at the origin, and its children
    // keep their local positions, so their world positions do not change.
    EXPECT_EQ(group->position, CVec3(0, 0, 0));
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(group->GetChild(0)->position, CVec3(0, 0, 0));
    EXPECT_EQ(group->GetChild(1)->position, CVec3(10, 0, 0));
    EXPECT_EQ(group->GetChild(2)->position, CVec3(20, 0, 0));
    EXPECT_EQ(WorldPos(x20), CVec3(20, 0, 0));
    EXPECT_NE(group->treeItem, nullptr);
    EXPECT_EQ(doc_->IsModified(), 1);
}

TEST_F(StructuralEditsTest, GroupingNeedsOneParent) {
    doc_->MovePhase(a_, 0);
    doc_->MovePhase(a_, 1);
    const std::string before = LevelText();
    // A single object cannot be grouped, and the history is kept.
    EXPECT_EQ(doc_->GroupSelection({a_}), nullptr);
    EXPECT_TRUE(CanUndo());
    // A lies in the root and D in the Hall, so they have different parents.
    EXPECT_EQ(doc_->GroupSelection({a_, d_}), nullptr);
    EXPECT_FALSE(CanUndo());  // cleared before the parents were looked at
    // A null entry is refused as well, and none of the refusals changed the level.
    EXPECT_EQ(doc_->GroupSelection({a_, nullptr}), nullptr);
    EXPECT_EQ(LevelText(), before);
}

TEST_F(StructuralEditsTest, UngroupingATurnedGroupKeepsTheChildrenWhereTheyWere) {
    CGroupObj* turned = AddGroup({64, 64, 0});
    turned->SetRotation(CVec3(0.7f, 0.2f, 0), 0);
    turned->SetScale(CVec3(2, 1, 1), 0);
    // A fixture leaf beside a block, both under a group turned in two components and stretched to
    // 2 on x.
    TestLeaf* leaf = MakeBoxLeaf({-4, -4, -4}, {4, 4, 4}, {10, 0, 0});
    turned->AppendChild(leaf);
    CBlockObj* block = AddBox({-4, -4, -4}, {4, 4, 4}, {0, 12, 3}, turned);
    root_->Update(CMat4(), 0);
    const std::vector<CVec3> before = WorldVertices(turned);
    // Two boxes of eight vertices each.
    ASSERT_EQ(before.size(), 16u);
    ASSERT_EQ(doc_->Ungroup(turned), 1);
    EXPECT_EQ(leaf->parent, root_);
    EXPECT_EQ(block->parent, root_);
    std::vector<CVec3> after = WorldVertices(leaf);
    for (const CVec3& v : WorldVertices(block)) after.push_back(v);
    ASSERT_EQ(after.size(), before.size());
    // Every vertex of both children keeps its world position to within 1e-3 after ungrouping into
    // the root.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_VEC_NEAR(after[i], before[i], 1e-3f);
    EXPECT_FALSE(CanUndo());
    // Only groups with a parent.
    EXPECT_EQ(doc_->Ungroup(a_), 0);
    // a_ is not a group, and the root has no parent.
    EXPECT_EQ(doc_->Ungroup(root_), 0);
}

TEST_F(StructuralEditsTest, MovingIntoAGroupKeepsTheWorldPosition) {
    hall_->SetRotation(CVec3(kHalfPi, 0, 0), 1);
    root_->Update(CMat4(), 0);
    doc_->Select(b_);
    // A move step puts something in the history, so the test can see the group move being added on
    // top of it.
    doc_->MovePhase(a_, 0);
    doc_->MovePhase(a_, 1);
    const CVec3 world = WorldPos(b_);
    const CVec3 rotation = b_->rotation;
    const CVec3 local = b_->position;
    CGroupObj* oldParent = ParentGroup(b_);
    int oldIndex = -1;
    for (int i = 0; i < oldParent->GetChildCount(); ++i)
        if (oldParent->GetChild(i) == b_) oldIndex = i;
    const int steps = GetUndoStepCount();
    // Under the turned Hall the block keeps its world position to within 1e-3, and its rotation
    // value is unchanged.
    ASSERT_EQ(doc_->MoveIntoGroup(b_, hall_, 1), 1);
    EXPECT_EQ(b_->parent, hall_);
    EXPECT_VEC_NEAR(WorldPos(b_), world, 1e-3f);
    EXPECT_EQ(b_->rotation, rotation);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(hall_->changed, 1);
    // One step, added to the history before it: undone, the block is back
    // at its old place among its old siblings with its old local position.
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    // Undo puts the block back at its old index among the root's children with its old local
    // position.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(b_->parent, oldParent);
    ASSERT_LT(oldIndex, oldParent->GetChildCount());
    EXPECT_EQ(oldParent->GetChild(oldIndex), b_);
    EXPECT_VEC_NEAR(b_->position, local, 1e-4f);
    EXPECT_VEC_NEAR(WorldPos(b_), world, 1e-3f);
    EXPECT_EQ(GetUndoStepCount(), steps);
    ASSERT_EQ(doc_->MoveIntoGroup(b_, hall_, 1), 1);
    // Already there; the root; a group into its own child.
    EXPECT_EQ(doc_->MoveIntoGroup(b_, hall_, 0), 1);
    EXPECT_EQ(MoveToGroup(root_, hall_), 0);
    CGroupObj* inner = AddGroup({}, hall_);
    const int before = GetUndoStepCount();
    EXPECT_EQ(doc_->MoveIntoGroup(hall_, inner, 0), 0);
    EXPECT_EQ(GetUndoStepCount(), before);  // a refused move records nothing
    EXPECT_EQ(GetRecordingActionCount(), -1);
    EXPECT_EQ(hall_->parent, root_);
    EXPECT_EQ(MoveToGroup(a_, b_), 0);  // a block is no group
}

TEST_F(StructuralEditsTest, DeletingSeveralStartsTheStepWithTheFirstRemoved) {
    // The first element is in no group: it cannot be removed.
    CBlockObj* loose = MakeBoxBlock({-4, -4, -4}, {4, 4, 4});
    const std::vector<CLevelObj*> list{loose, b_, c_};
    ASSERT_EQ(doc_->DeleteObjects(&list), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    // Only B and C were removed, so the step holds two actions.
    EXPECT_EQ(GetUndoHead()->actions.size(), 2u);
    ASSERT_EQ(Undo(), 1);
    // Undo puts B and C back at root indices 1 and 2.
    EXPECT_EQ(root_->GetChild(1), b_);
    EXPECT_EQ(root_->GetChild(2), c_);
    // loose never joined the tree, so the test frees it.
    delete loose;
    const std::vector<CLevelObj*> none;
    // An empty list, or no list, succeeds with nothing to do; a list whose only entry is null
    // removes nothing and returns 0.
    EXPECT_EQ(doc_->DeleteObjects(&none), 1);
    EXPECT_EQ(doc_->DeleteObjects(nullptr), 1);
    const std::vector<CLevelObj*> nothingRemovable{nullptr};
    EXPECT_EQ(doc_->DeleteObjects(&nothingRemovable), 0);
}

TEST_F(StructuralEditsTest, DeletingTheSelectionItself) {
    doc_->SelectObjects({a_, b_, c_});
    // The list passed is the selection's own member list, which the deletions empty; the root's
    // six children drop to three.
    ASSERT_EQ(doc_->DeleteObjects(&gSelection.members), 1);
    EXPECT_EQ(root_->GetChildCount(), 3);
    EXPECT_TRUE(gSelection.members.empty());
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(root_->GetChildCount(), 6);
    // Undo brings back all three and reports them as restored objects.
    EXPECT_EQ(GetRestoredObjects()->size(), 3u);
}

TEST_F(StructuralEditsTest, EntityResourcesFollowInsertAndDetach) {
    doc_->Select(model_);
    ASSERT_EQ(doc_->DeleteObject(model_), 1);
    // The resource log writes a release as - and an add as +. Deleting releases tree.mdl, drops
    // the model's tree item and page, and clears the selection.
    EXPECT_EQ(doc_->resources, std::vector<std::string>{"-tree.mdl"});
    EXPECT_EQ(model_->treeItem, nullptr);
    EXPECT_EQ(doc_->droppedPages, std::vector<const CLevelObj*>{model_});
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(gSelection.propertiesObject, nullptr);
    ASSERT_EQ(Undo(), 1);
    // Undo adds and loads the file again and gives the model back its tree item.
    EXPECT_EQ(doc_->resources, (std::vector<std::string>{"-tree.mdl", "+tree.mdl", "load"}));
    EXPECT_EQ(model_->treeItem, ItemOf(model_));
    // Detach needs the object's own parent.
    EXPECT_EQ(doc_->DetachObject(model_, hall_), nullptr);
    EXPECT_EQ(doc_->DetachObject(nullptr, hall_), nullptr);
    EXPECT_EQ(doc_->InsertObject(nullptr, hall_), 0);
    EXPECT_EQ(doc_->InsertObject(a_, b_), 0);  // a block is no group
}

TEST_F(StructuralEditsTest, DetachingAGroupForgetsTheSelectionInsideIt) {
    SetCurrentGroup(hall_);
    doc_->SelectObjects({d_, light_});
    // An edit is begun on D so that a working copy exists when its group leaves.
    BeginObjectEdit(d_);
    SetCurrentGroup(root_);
    // RemoveObject detaches the Hall and hands it back, clearing the selected members inside it,
    // the object being edited and its working copy; the test then frees the Hall.
    ASSERT_EQ(doc_->RemoveObject(hall_), hall_);
    EXPECT_TRUE(gSelection.members.empty());
    EXPECT_EQ(gTreeState.editedObject, nullptr);
    EXPECT_EQ(gTreeState.workingCopy, nullptr);
    delete hall_;
}

TEST_F(StructuralEditsTest, RenamingKeepsNineteenCharactersInTheObject) {
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
    // Of the 25 characters, the object keeps the first 19 while the tree item shows all 25.
    ASSERT_EQ(doc_->RenameObject(a_, text), 1);
    EXPECT_STREQ(a_->name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(doc_->texts[a_->treeItem], text);
    EXPECT_EQ(doc_->IsModified(), 1);
    EXPECT_EQ(doc_->RenameObject(nullptr, text), 0);
}

TEST_F(StructuralEditsTest, ChangingAnEntitysFile) {
    // The full path is copied once, but the entity stores only the file name; the old resource is
    // released and the new one is added and loaded.
    ASSERT_EQ(doc_->SetEntityFile(model_, "/models/Trees/oak.mdl"), 1);
    EXPECT_STREQ(dynamic_cast<CEntityObj*>(model_)->GetFileName(), "oak.mdl");
    EXPECT_EQ(doc_->resources, (std::vector<std::string>{"-tree.mdl", "+oak.mdl", "load"}));
    EXPECT_EQ(counts_.copiedFiles, std::vector<std::string>{"/models/Trees/oak.mdl"});
    // The same name in another case changes nothing else.
    doc_->resources.clear();
    // A name that differs only in case leaves the resources as they are.
    ASSERT_EQ(doc_->SetEntityFile(model_, "OAK.MDL"), 1);
    EXPECT_TRUE(doc_->resources.empty());
    // "ndef" releases the old resource and adds none.
    ASSERT_EQ(doc_->SetEntityFile(model_, "ndef"), 1);
    EXPECT_EQ(doc_->resources, std::vector<std::string>{"-OAK.MDL"});
    EXPECT_EQ(counts_.copiedFiles.size(), 1u);
    EXPECT_EQ(doc_->SetEntityFile(a_, "x.mdl"), 0);  // not an entity
}

TEST_F(StructuralEditsTest, MaterialsTakeTheDefaultsOfTheirTextureName) {
    struct Case {
        const char* texture;
        int32_t flags;
    };
    for (const Case c :
         {Case{"SkyBlue", 5}, Case{"sKy", 5}, Case{"*water", 9}, Case{"stone", 0}, Case{"sk", 0}}) {
        SCOPED_TRACE(c.texture);
        a_->SetFaceTexture(c.texture, -1);
        // The arguments 3, -2, 0, 2 and 45 are the mapping; the x scale of 0 is stored as 1.
        ASSERT_EQ(doc_->SetMaterialMapping(a_, 3, -2, 0.0f, 2.0f, 45.0f), 1);
        const CMaterialEntry* entry = doc_->FindMaterial(c.texture);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->apply.flags, c.flags);
        EXPECT_EQ(entry->apply.xOffset, 3.0f);
        EXPECT_EQ(entry->apply.xScale, 1.0f);  // 0 becomes 1
        EXPECT_EQ(entry->apply.yScale, 2.0f);
        // 50 is none of the arguments, so the albedo comes from the entry's defaults.
        EXPECT_EQ(entry->apply.albedo, 50.0f);
        // The mapping also reaches the faces, as face 0's x offset shows.
        EXPECT_EQ(a_->surfaces[0].xOffset, 3);
    }
    // Mixed or missing textures give nothing.
    a_->SetFaceTexture("other", 0);
    // Face 0 now differs from the others, so no single texture names a material; the light has no
    // faces at all.
    EXPECT_EQ(doc_->SetMaterialMapping(a_, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(doc_->SetMaterialMapping(light_, 0, 0, 1, 1, 0), 0);
}

TEST_F(StructuralEditsTest, MaterialFlagsReplaceWhatTheMaskNames) {
    b_->SetFaceTexture("stone", -1);
    b_->SetFaceShading(4.0f, 60.0f, 3, -1);
    b_->SetFaceMapping(5, 6, 2.0f, 2.0f, 10.0f, -1);
    // Mask 2 | 4 replaces only albedo and flags. Ambient keeps the faces' 4, while offset and
    // angle come from the faces' mapping.
    ASSERT_EQ(doc_->SetMaterialFlags(b_, 9.0f, 70.0f, 11, 2 | 4), 1);
    // The lookup ignores case: STONE finds the entry made for stone.
    const CMaterialEntry* entry = doc_->FindMaterial("STONE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->apply.ambient, 4.0f);
    EXPECT_EQ(entry->apply.albedo, 70.0f);
    EXPECT_EQ(entry->apply.flags, 11);
    EXPECT_EQ(entry->apply.xOffset, 5.0f);
    EXPECT_EQ(entry->apply.angle, 10.0f);
    EXPECT_EQ(b_->surfaces[3].albedo, 70.0f);
    EXPECT_EQ(b_->surfaces[3].faceFlags, 11);
    // The faces take the new values, and the 3D view is redrawn once.
    EXPECT_EQ(counts_.redraws3D, 1);
}

TEST_F(StructuralEditsTest, ApplyingATextureReselectsTheCurrentObject) {
    doc_->Select(a_);
    CMaterialEntry entry;
    CopyNameField(entry.key, "*lava", sizeof entry.key);
    entry.apply.Init("*lava");
    entry.apply.xOffset = 8;
    entry.apply.albedo = 20;
    // The entry's name, offset and albedo go onto the faces, with face 1 checked, and the * name
    // gives 9 in the low byte of the face flags, matching the material defaults traced above.
    ASSERT_EQ(doc_->ApplyTextureToObject(a_, &entry), 1);
    EXPECT_STREQ(a_->surfaces[1].textureName, "*lava");
    EXPECT_EQ(a_->surfaces[1].xOffset, 8);
    EXPECT_EQ(a_->surfaces[1].albedo, 20.0f);
    EXPECT_EQ(a_->surfaces[1].faceFlags & 0xFF, 9);
    // The current object is selected again after the change.
    EXPECT_EQ(gLevelState.currentObject, a_);
    EXPECT_EQ(doc_->ApplyTextureToObject(nullptr, &entry), 0);
    EXPECT_EQ(doc_->ApplyTextureToObject(light_, &entry), 0);  // no faces
}

TEST_F(StructuralEditsTest, TogglingDisplayFlags) {
    struct Step {
        uint32_t value;
        uint32_t flags;
    };
    // Style bits replace each other; a second toggle clears; other bits stay.
    const Step steps[] = {{0x1, 0x1},         {0x2, 0x2},     {0x2, 0x0}, {0x20000, 0x20000},  {0x4, 0x4},
                          {0x10000, 0x10004}, {0x10000, 0x4}, {0x8, 0x4}, {0x200000, 0x200004}};
    // Traced: 0x2 replaces 0x1, and a second 0x2 clears it; 0x4 replaces 0x20000; 0x10000 joins
    // 0x4, and its second toggle takes it out; 0x8 leaves the word at 0x4; 0x200000 joins it.
    for (const Step s : steps) {
        SCOPED_TRACE(s.value);
        ASSERT_EQ(doc_->ToggleObjectFlags(c_, s.value), 1);
        EXPECT_EQ(c_->flags, s.flags);
    }
    // Locked: only the lock bit can be toggled.
    doc_->ToggleObjectFlags(c_, 0x10000);
    EXPECT_EQ(c_->flags, 0x200004u);
    ASSERT_EQ(doc_->ClearObjectFlags(c_), 1);
    // ClearObjectFlags zeroes the whole word, including bits the toggle could not change while
    // locked.
    EXPECT_EQ(c_->flags, 0u);
}

TEST_F(StructuralEditsTest, HidingTheGroupOfTheSelectedObjectDeselectsIt) {
    SetCurrentGroup(hall_);
    doc_->Select(d_);
    // Hiding the group of the selected D deselects D.
    ASSERT_EQ(doc_->ToggleObjectFlags(hall_, kObjHidden), 1);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(d_->flags & kObjHidden, kObjHidden);  // the group passes its flags on
    EXPECT_EQ(doc_->Select(d_), nullptr);           // and hidden objects cannot be selected
    doc_->ClearObjectFlags(hall_);
    doc_->Select(light_);
    doc_->ToggleObjectFlags(b_, kObjHidden);  // elsewhere: the selection stays
    EXPECT_EQ(gLevelState.currentObject, light_);
}

TEST_F(StructuralEditsTest, RealigningMovesTheBoxCornerOntoTheGrid) {
    // A's 64-wide box at (0, 0, 32) already has its corner on the grid, so no step is recorded.
    ASSERT_EQ(doc_->RealignObjectToGrid(a_), 0);  // already on the grid
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(GetRecordingActionCount(), 0);
    ASSERT_EQ(doc_->RealignObjectToGrid(e_), 1);
    CVec3 corner;
    e_->GetWorldBoxMax(corner);
    // E's world maximum corner, (-92.5, 11.25, 16), moves to (-96, 16, 16).
    EXPECT_EQ(corner, CVec3(-96, 16, 16));
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(GetUndoHead()->actions.size(), 1u);
}

TEST_F(StructuralEditsTest, HollowingReplacesTheBlockByItsWalls) {
    doc_->MovePhase(a_, 0);
    doc_->MovePhase(a_, 1);
    doc_->Select(a_);
    CLevelObj* holder = a_;
    const int32_t serial = a_->serial;
    // HollowObject takes the address of the pointer so it can swap the block for the group built
    // from its walls.
    ASSERT_EQ(doc_->HollowObject(&holder), 1);
    ASSERT_NE(holder, nullptr);
    // The pages showing the block let it go before it is freed.
    EXPECT_EQ(doc_->droppedPages, std::vector<const CLevelObj*>{a_});
    EXPECT_EQ(holder->type, OBJ_GROUP);
    EXPECT_EQ(holder->parent, root_);
    EXPECT_EQ(gLevelState.currentObject, holder);
    // Six wall children, with the group where the block was.
    EXPECT_EQ(static_cast<CGroupObj*>(holder)->GetChildCount(), 6);
    EXPECT_EQ(WorldPos(holder), CVec3(0, 0, 32));
    // No root child keeps the block's serial, so the block itself is gone.
    for (CLevelObj* child : root_->children) EXPECT_NE(child->serial, serial);
    EXPECT_TRUE(CanUndo());  // neither recorded nor cleared
    // The move step made earlier is still the only step.
    EXPECT_EQ(GetUndoStepCount(), 1);
    CLevelObj* none = nullptr;
    EXPECT_EQ(doc_->HollowObject(&none), 0);
    EXPECT_EQ(doc_->HollowObject(nullptr), 0);
}

TEST_F(StructuralEditsTest, SubtractionDescendsOnlyIntoGroupsWithBlocks) {
    // A sub-group of entities only, and the Hall with its block in reach.
    CGroupObj* lights = AddGroup({0, 0, 0});
    CLevelObj* lamp = CLevelObj::Create(OBJ_LIGHT);
    lights->AppendChild(lamp);
    // The cutter's box (x -24 to 56, y 472 to 552, z 8 to 24) overlaps D at world (32, 512, 16);
    // the lights group holds no block and is not entered.
    CBlockObj* cutter = AddBox({-40, -40, -8}, {40, 40, 8}, {16, 512, 16});
    root_->Update(CMat4(), 0);
    const int hallChildren = hall_->GetChildCount();
    ASSERT_EQ(doc_->SubtractObject(cutter), 1);
    EXPECT_EQ(lights->GetChildCount(), 1);
    // D leaves the Hall while the new objects from the cut join it, so the count does not drop by
    // one.
    EXPECT_GT(hall_->GetChildCount(), hallChildren - 1);
    EXPECT_EQ(d_->parent, nullptr);  // cut and held by the undo step
    EXPECT_EQ(doc_->droppedPages, std::vector<const CLevelObj*>{d_}) << "no page keeps the cut block";
    // The cutter becomes the current object.
    EXPECT_EQ(gLevelState.currentObject, cutter);
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(d_->parent, hall_);
    EXPECT_EQ(hall_->GetChildCount(), hallChildren);
    // Groups cannot cut.
    EXPECT_EQ(doc_->SubtractObject(hall_), 0);
    EXPECT_EQ(doc_->SubtractObject(nullptr), 0);
}

// A block cut by the subtraction leaves the group being built (Add To)
// with its own colour back: Finish would otherwise group an object that is
// no longer in the tree (and freed once the undo list lets go of it).
TEST_F(StructuralEditsTest, SubtractionTakesCutBlocksOutOfTheMultipleSelection) {
    const uint8_t colour = b_->colorIndex;
    ASSERT_EQ(doc_->AddToMultiSelection(b_, 7), 1);
    ASSERT_EQ(doc_->AddToMultiSelection(c_, 7), 1);
    ASSERT_NE(b_->colorIndex, colour);
    // This cutter pierces B at (128, 0, 16) from top to bottom and misses C at x 256.
    CBlockObj* cutter = AddBox({-8, -8, -40}, {8, 8, 40}, {128, 0, 16});
    root_->Update(CMat4(), 0);
    ASSERT_EQ(doc_->SubtractObject(cutter), 1);
    EXPECT_EQ(b_->parent, nullptr);
    EXPECT_EQ(gSelection.members, std::vector<CLevelObj*>{c_});
    EXPECT_EQ(gSelection.savedColors.size(), 1u);
    EXPECT_EQ(b_->colorIndex, colour);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(b_->parent, root_);
    // Undo returns B to the tree but not to the selection.
    EXPECT_EQ(gSelection.members, std::vector<CLevelObj*>{c_});
}

// Undoing the Add of the group that is the scope, or deleting a group
// around the scope, moves the scope to the group it leaves: the scope never
// points at an object outside the tree.
TEST_F(StructuralEditsTest, TheScopeLeavesAGroupThatLeavesTheTree) {
    auto* added = new CGroupObj;
    ASSERT_EQ(doc_->AddObject(added, root_), 1);
    ASSERT_EQ(doc_->SetScope(added, 0, 0), 1);
    ASSERT_EQ(gLevelState.currentGroup, added);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(gLevelState.currentGroup, root_);

    ASSERT_EQ(doc_->SetScope(hall_, 0, 0), 1);
    ASSERT_EQ(doc_->DeleteObject(hall_), 1);
    EXPECT_EQ(gLevelState.currentGroup, root_);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(hall_->parent, root_);
    // The scope stays at the root after the Hall comes back.
    EXPECT_EQ(gLevelState.currentGroup, root_);
}

// A member of the multiple selection moved into another group (a drag in
// the Objects tree) leaves the selection, whose members share one parent.
TEST_F(StructuralEditsTest, AMemberMovedIntoAGroupLeavesTheMultipleSelection) {
    ASSERT_EQ(doc_->AddToMultiSelection(a_, 7), 1);
    ASSERT_EQ(doc_->AddToMultiSelection(b_, 7), 1);
    ASSERT_EQ(doc_->MoveIntoGroup(b_, hall_, 0), 1);
    EXPECT_EQ(b_->parent, hall_);
    EXPECT_EQ(gSelection.members, std::vector<CLevelObj*>{a_});
    // Only A's saved colour remains.
    EXPECT_EQ(gSelection.savedColors.size(), 1u);
}

TEST_F(StructuralEditsTest, APrefabIsWrittenForAnObject) {
    const std::string path = temp_.file("hall.lvx");
    EXPECT_EQ(doc_->SavePrefab(path.c_str(), hall_), 1);
    // The written file is only checked for being non-empty.
    EXPECT_FALSE(testing_support::ReadText(path).empty());
}

TEST_F(StructuralEditsTest, ReplaceInGroupTakesTheOldPlacement) {
    CBlockObj* fresh = MakeBoxBlock({-2, -2, -2}, {2, 2, 2});
    b_->SetRotation(CVec3(0.3f, 0, 0), 0);
    // The fresh block takes B's position and rotation and goes last among the root's children; B
    // is returned to the caller, which frees it.
    EXPECT_EQ(ReplaceInGroup(b_, fresh, root_), b_);
    EXPECT_EQ(fresh->position, CVec3(128, 0, 16));
    EXPECT_EQ(fresh->rotation, CVec3(0.3f, 0, 0));
    EXPECT_EQ(root_->children.back(), fresh);
    // A null old object gives null.
    EXPECT_EQ(ReplaceInGroup(nullptr, fresh, root_), nullptr);
    delete b_;
}

}  // namespace
}  // namespace tree_edit_test
