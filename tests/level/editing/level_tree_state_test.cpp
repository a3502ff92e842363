/*
 * Drives the level tree state through the document fixture. The tests create, destroy and replace
 * the root and install a loaded one, and they cover which objects may become current within the
 * current group. They also cover the working copy that restores an edited object, the pending
 * deselect check and its error messages, and the clipboard, which centres the clones it copies.
 * Ray picking, sorted by distance, and plane-bounded selection are checked too. Two further
 * fixtures check that every call answers 0 or null when there is no level or no tree state.
 */
#include "level/editing/level_tree_state.h"

#include <gtest/gtest.h>

#include "level/objects/edit_handle_display.h"
#include "level/objects/edit_handles.h"
#include "level/services/edit_services.h"
#include "level/entities/entity_names.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/object_picking.h"
#include "level/editing/object_transforms.h"
#include "level/editing/undo_actions.h"
#include "level/editing/working_copy.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

using LevelTreeStateTest = TreeEditTest;

// A leaf whose geometry check fails with a reason while bad is set.
class CheckedLeaf : public TestLeaf {
public:
    // While bad is set, the geometry check fails and reports reason as its message id.
    bool bad = false;
    int reason = 61368;
    int checks = 0;
    // Returns 1 to pass; when failing, it writes the reason only if the caller passed somewhere to
    // put it, then returns 0.
    int CheckGeometry(int* outMessageId) override {
        ++checks;
        if (!bad) return 1;
        if (outMessageId) *outMessageId = reason;
        return 0;
    }
    // Clones stay CheckedLeaf objects rather than becoming plain TestLeaf objects.
    CLevelObj* Clone() override {
        auto* copy = new CheckedLeaf;
        copy->CopyObject(*this);
        return copy;
    }
};

TEST_F(LevelTreeStateTest, CreateRootMakesAnEmptyRootAndDestroyFreesTheTree) {
    EXPECT_EQ(root_->type, OBJ_ROOT);
    EXPECT_STREQ(root_->name, "Root");
    EXPECT_EQ(root_->GetChildCount(), 0);
    AddBox({0, 0, 0}, {16, 16, 16});
    gLevelState.startNameCounter = 5;
    gLevelState.pathNameCounter = 2;
    const int32_t live = gLevelState.objectCount;
    // Destroying frees the root and the one box, so the live count drops by 2 and both name
    // counters return to 0.
    ASSERT_EQ(doc_->treeState->Destroy(), 1);
    EXPECT_EQ(gLevelState.root, nullptr);
    EXPECT_EQ(gLevelState.currentGroup, nullptr);
    EXPECT_EQ(gLevelState.objectCount, live - 2);
    EXPECT_EQ(gLevelState.startNameCounter, 0);
    EXPECT_EQ(gLevelState.pathNameCounter, 0);
    // A second root replaces the first.
    ASSERT_EQ(doc_->treeState->CreateRoot(), 1);
    CGroupObj* first = gLevelState.root;
    ASSERT_EQ(doc_->treeState->CreateRoot(), 1);
    EXPECT_NE(gLevelState.root, nullptr);
    EXPECT_EQ(gLevelState.objectCount, live - 1);
    (void)first;
    root_ = gLevelState.root;
}

TEST_F(LevelTreeStateTest, SetLevelRootInstallsALoadedTree) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    doc_->Select(block);
    ASSERT_NE(gLevelState.editHandles, nullptr);
    // Releasing with 1 drops the tree and the edit handles that the selection had made.
    ASSERT_EQ(doc_->treeState->Release(1), 1);
    EXPECT_EQ(gLevelState.root, nullptr);
    EXPECT_EQ(gLevelState.editHandles, nullptr);
    auto* loaded = new CGroupObj;
    loaded->type = OBJ_ROOT;
    // The loaded root is installed without a current group or a current object being chosen.
    SetLevelRoot(loaded);
    EXPECT_EQ(gLevelState.root, loaded);
    EXPECT_EQ(gLevelState.currentGroup, nullptr);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    root_ = loaded;
    int visited = 0;
    // The walk includes the root itself, so a root with no children is visited exactly once.
    EXPECT_EQ(doc_->treeState->ForEachObject(
                  [](CLevelObj*, void* n) {
                      ++*static_cast<int*>(n);
                      return 1;
                  },
                  &visited),
              1);
    EXPECT_EQ(visited, 1);
}

TEST_F(LevelTreeStateTest, ScopeAndSelectability) {
    CGroupObj* group = AddGroup({0, 0, 0});
    CBlockObj* inGroup = AddBox({0, 0, 0}, {16, 16, 16}, {}, group);
    CBlockObj* top = AddBox({0, 0, 0}, {16, 16, 16});
    CBlockObj* hidden = AddBox({0, 0, 0}, {16, 16, 16});
    hidden->flags = kObjHidden;
    CBlockObj* lit = AddBox({0, 0, 0}, {16, 16, 16});
    lit->flags = kObjHighlight;

    struct Case {
        const char* what;
        CLevelObj* object;
        int expected;
    };
    // Only a direct child of the current group can become current, and only while it is neither
    // hidden nor highlighted. The group itself, grandchildren and null are refused.
    for (const Case& c : {Case{"child of the scope", top, 1}, Case{"group in the scope", group, 1},
                          Case{"below a child", inGroup, 0}, Case{"the scope itself", root_, 0},
                          Case{"hidden", hidden, 0}, Case{"highlighted", lit, 0}, Case{"none", nullptr, 0}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CanBecomeCurrent(c.object), c.expected);
    }
    // A block is no scope; a group is.
    EXPECT_EQ(SetCurrentGroup(top), root_);
    EXPECT_EQ(SetCurrentGroup(nullptr), root_);
    EXPECT_EQ(SetCurrentGroup(group), group);
    EXPECT_EQ(CanBecomeCurrent(inGroup), 1);
    EXPECT_EQ(CanBecomeCurrent(top), 0);
    // Once the group is the scope, top is no longer a direct child, so it cannot become the
    // current object.
    EXPECT_EQ(SetCurrentObject(top), nullptr);
    EXPECT_EQ(SetCurrentObject(inGroup), inGroup);

    // An object counts as being in its own subtree; null is never in one.
    EXPECT_EQ(IsInSubtree(inGroup, group), 1);
    EXPECT_EQ(IsInSubtree(inGroup, root_), 1);
    EXPECT_EQ(IsInSubtree(group, group), 1);
    EXPECT_EQ(IsInSubtree(group, inGroup), 0);
    EXPECT_EQ(IsInSubtree(top, group), 0);
    EXPECT_EQ(IsInSubtree(nullptr, group), 0);
}

TEST_F(LevelTreeStateTest, TheWorkingCopyPutsTheEditedObjectBack) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    // Starting an edit records the object and makes a working copy of it, which keeps the vertex
    // positions from before the edit.
    BeginObjectEdit(block);
    ASSERT_EQ(gTreeState.editedObject, block);
    ASSERT_NE(gTreeState.workingCopy, nullptr);
    block->vertices[0].pos.Set(-40, -40, -40);
    block->Update(root_->worldMatrix, 0);
    root_->changed = 0;
    CBlockObj* other = AddBox({0, 0, 0}, {8, 8, 8});
    // Resolving any other object returns it untouched. Resolving the edited object puts the copy's
    // vertices back, moving vertex 0 from -40 back to the origin, and marks the root as changed.
    EXPECT_EQ(ResolveEditedObject(other), other);
    EXPECT_EQ(ResolveEditedObject(block), block);
    EXPECT_EQ(block->vertices[0].pos, CVec3(0, 0, 0));
    EXPECT_EQ(root_->changed, 1);
    // Committing with either side null does nothing and returns null.
    EXPECT_EQ(CommitObjectEdit(block, nullptr), nullptr);
    EXPECT_EQ(CommitObjectEdit(nullptr, block), nullptr);
    BeginObjectEdit(nullptr);
    EXPECT_EQ(gTreeState.workingCopy, nullptr);
    EXPECT_EQ(gTreeState.editedObject, nullptr);
}

TEST_F(LevelTreeStateTest, AFailingDeselectCheckReportsAndRestores) {
    auto* leaf = new CheckedLeaf;
    leaf->vertices.resize(1);
    root_->AppendChild(leaf);
    SetCurrentObject(leaf);
    BeginObjectEdit(leaf);
    // With share set to 1, the pending deselect check reuses the working copy instead of making
    // its own.
    SetPendingDeselect(leaf, 1, 1, "Vertex");
    EXPECT_EQ(gTreeState.pendingCopy, gTreeState.workingCopy);
    leaf->vertices[0].pos.Set(3, 4, 5);
    leaf->bad = true;
    // Leaving the object runs the failing check. The message joins the deselect title, the check
    // error text, the name in parentheses and the reason's text, and the vertex goes back to its
    // copied position.
    LeaveCurrentObject();
    ASSERT_EQ(counts_.messages.size(), 1u);
    EXPECT_EQ(
        counts_.messages[0],
        "Deselect Object:\nError by check geometry (Vertex):\nBad manipulation. Map doesn't allow concave "
        "blocks.");
    EXPECT_EQ(leaf->vertices[0].pos, CVec3(0, 0, 0));
    EXPECT_EQ(gTreeState.pendingMode, 0);
    // The pending mode was cleared on leaving, so there is nothing left to check and the answer is
    // 0.
    EXPECT_EQ(CheckPendingDeselect(), 0);
    // The shared copy is still the working copy's to free.
    EXPECT_NE(gTreeState.workingCopy, nullptr);
}

TEST_F(LevelTreeStateTest, DeselectCheckVariants) {
    struct Case {
        const char* what;
        int mode;
        int share;
        const char* name;
        int reason;
        bool bad;
        bool current;
        const char* message;  // null: none shown
    };
    // Every case returns 1 and clears the pending mode. Only the unnamed failure with reason 0
    // shows a message, and it holds just the title and the check error line.
    const Case cases[] = {
        {"passes", 1, 1, "Vertex", 61368, false, true, nullptr},
        {"no copy: passes silently", 1, 0, "Vertex", 61368, true, true, nullptr},
        {"no name, no reason", 1, 1, nullptr, 0, true, true, "Deselect Object:\nError by check geometry"},
        {"not the current object", 1, 1, "Vertex", 61368, true, false, nullptr},
        {"another mode", 2, 1, "Vertex", 61368, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        counts_.messages.clear();
        auto* leaf = new CheckedLeaf;
        leaf->bad = c.bad;
        leaf->reason = c.reason;
        root_->AppendChild(leaf);
        if (c.current) SetCurrentObject(leaf);
        BeginObjectEdit(leaf);
        SetPendingDeselect(leaf, c.mode, c.share, c.name);
        EXPECT_EQ(CheckPendingDeselect(), 1);
        EXPECT_EQ(gTreeState.pendingMode, 0);
        if (c.message) {
            ASSERT_EQ(counts_.messages.size(), 1u);
            EXPECT_EQ(counts_.messages[0], c.message);
        } else {
            EXPECT_TRUE(counts_.messages.empty());
        }
        LeaveCurrentObject();
        BeginObjectEdit(nullptr);
    }
    // A null object never sets a pending check.
    SetPendingDeselect(nullptr, 1, 1, "x");
    EXPECT_EQ(gTreeState.pendingMode, 0);
}

TEST_F(LevelTreeStateTest, CopyingOneObjectPutsItsCloneAtTheOrigin) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16}, {40, 8, 0});
    // Before anything is copied, copying null and pasting both answer 0.
    EXPECT_EQ(CopyToClipboard(nullptr), 0);
    EXPECT_EQ(PasteClipboard(nullptr), 0);
    // The clipboard holds a clone placed at the origin; the original keeps its position of (40, 8,
    // 0).
    ASSERT_EQ(CopyToClipboard(block), 1);
    ASSERT_EQ(gTreeState.clipboard.size(), 1u);
    EXPECT_NE(gTreeState.clipboard[0], block);
    EXPECT_EQ(gTreeState.clipboard[0]->position, CVec3(0, 0, 0));
    EXPECT_EQ(block->position, CVec3(40, 8, 0));
}

TEST_F(LevelTreeStateTest, ANullElementCountsInTheCentroid) {
    CBlockObj* a = AddBox({0, 0, 0}, {16, 16, 16}, {0, 0, 0});
    CBlockObj* b = AddBox({0, 0, 0}, {16, 16, 16}, {30, 0, 0});
    const std::vector<CLevelObj*> objects{a, nullptr, b};
    // The null element is not cloned, but it still counts in the centroid: (0 + 30) / 3 = 10, so
    // the clones sit at -10 and 20.
    ASSERT_EQ(CopySelectionToClipboard(&objects), 1);
    ASSERT_EQ(gTreeState.clipboard.size(), 2u);
    // Sum 30 divided by three elements.
    EXPECT_EQ(gTreeState.clipboard[0]->position, CVec3(-10, 0, 0));
    EXPECT_EQ(gTreeState.clipboard[1]->position, CVec3(20, 0, 0));
    const std::vector<CLevelObj*> none;
    // Copying an empty list answers 0 and also empties the clipboard.
    EXPECT_EQ(CopySelectionToClipboard(&none), 0);
    EXPECT_TRUE(gTreeState.clipboard.empty());
}

TEST_F(LevelTreeStateTest, PastingTwiceGivesTwoIndependentSets) {
    CBlockObj* a = AddBox({0, 0, 0}, {16, 16, 16});
    CBlockObj* b = AddBox({0, 0, 0}, {16, 16, 16}, {32, 0, 0});
    const std::vector<CLevelObj*> objects{a, b};
    ASSERT_EQ(CopySelectionToClipboard(&objects), 1);
    std::vector<CLevelObj*> first, second;
    // Each paste makes fresh clones with new serials at the same positions, and the clipboard
    // keeps its two entries for later pastes.
    EXPECT_EQ(PasteClipboard(&first), 2);
    EXPECT_EQ(PasteClipboard(&second), 2);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(first[size_t(i)], second[size_t(i)]);
        EXPECT_NE(first[size_t(i)]->serial, second[size_t(i)]->serial);
        EXPECT_NE(first[size_t(i)], gTreeState.clipboard[size_t(i)]);
        EXPECT_EQ(first[size_t(i)]->position, second[size_t(i)]->position);
    }
    first[0]->SetPosition(CVec3(99, 0, 0), 0);
    EXPECT_NE(second[0]->position, first[0]->position);
    EXPECT_EQ(gTreeState.clipboard.size(), 2u);
    // The pasted objects are handed to the caller, so the test frees them.
    for (CLevelObj* o : first) delete o;
    for (CLevelObj* o : second) delete o;
}

// A ray from high above straight down through (x, y).
CLine3 DownAt(float x, float y) {
    // The ray starts at height 1000 and points straight down.
    CLine3 ray;
    ray.Set(CVec3(x, y, 1000), CVec3(0, 0, -1));
    return ray;
}

TEST_F(LevelTreeStateTest, ThePickListIsSortedAndTiesListTheLaterFirst) {
    // Blocks are kept centred on their origin, where the pick test centres
    // its ray.
    CBlockObj* low = AddBox({-8, -8, -8}, {8, 8, 8}, {0, 0, 8});
    CBlockObj* high = AddBox({-8, -8, -8}, {8, 8, 8}, {0, 0, 108});
    CBlockObj* twin = AddBox({-8, -8, -8}, {8, 8, 8}, {0, 0, 8});
    AddBox({-8, -8, -8}, {8, 8, 8}, {200, 200, 8});  // off the ray
    // Three boxes lie on the ray and the fourth is off it. High's top is at 108 + 8 = 116, so its
    // distance is 1000 - 116 = 884; the two boxes with tops at 16 are at 984. The list runs from
    // nearest to farthest, and the later-added twin comes before low in the tie.
    ASSERT_EQ(BuildPickList(DownAt(0, 0), 0.0f, 10000.0f), 3);
    const std::vector<PickEntry>& list = gTreeState.pickList;
    EXPECT_EQ(list[0].object, high);
    EXPECT_EQ(list[1].object, twin);
    EXPECT_EQ(list[2].object, low);
    EXPECT_FLOAT_EQ(list[0].distance, 884.0f);
    EXPECT_FLOAT_EQ(list[1].distance, 984.0f);
    EXPECT_FLOAT_EQ(list[2].distance, 984.0f);
    // Hidden and highlighted objects are never picked.
    high->flags = kObjHidden;
    twin->flags = kObjHighlight;
    EXPECT_EQ(BuildPickList(DownAt(0, 0), 0.0f, 10000.0f), 1);
    EXPECT_EQ(PickTestObject(low, DownAt(0, 0), 0.0f, 10000.0f), 1);
    // At x = 50 the ray passes beside the 16-unit-wide box and misses it.
    EXPECT_EQ(PickTestObject(low, DownAt(50, 0), 0.0f, 10000.0f), 0);
}

TEST_F(LevelTreeStateTest, AGroupIsPickedOnlyThroughAChild) {
    CGroupObj* empty = AddGroup({0, 0, 0});
    CGroupObj* full = AddGroup({100, 0, 0});
    AddBox({-8, -8, -8}, {8, 8, 8}, {0, 0, 8}, full);
    root_->Update(CMat4(), 0);
    // The empty group has no child to hit. The full group is hit through its child box, whose top
    // is at 16, and the entry names the group, not the box.
    EXPECT_EQ(BuildPickList(DownAt(0, 0), 0.0f, 10000.0f), 0);
    EXPECT_EQ(PickTestObject(empty, DownAt(0, 0), 0.0f, 10000.0f), 0);
    ASSERT_EQ(BuildPickList(DownAt(100, 0), 0.0f, 10000.0f), 1);
    EXPECT_EQ(gTreeState.pickList[0].object, full);
    EXPECT_FLOAT_EQ(gTreeState.pickList[0].distance, 984.0f);
}

TEST_F(LevelTreeStateTest, PickingNeedsAScope) {
    AddBox({-8, -8, 0}, {8, 8, 16});
    // With no current group there is no scope, so picking and plane selection both find nothing.
    gLevelState.currentGroup = nullptr;
    EXPECT_EQ(BuildPickList(DownAt(0, 0), 0.0f, 10000.0f), 0);
    EXPECT_EQ(PickTestObject(root_->GetChild(0), DownAt(0, 0), 0.0f, 10000.0f), 0);
    std::vector<CLevelObj*> out;
    const std::vector<CPlane> planes = BoxPlanes({-100, -100, -100}, {100, 100, 100});
    EXPECT_EQ(SelectInFrustum(planes.data(), out, -1), 0);
}

// Six planes facing into the box lo..hi.
std::vector<CPlane> InwardBox(const CVec3& lo, const CVec3& hi) {
    // BoxPlanes faces outward, so each normal is flipped to face into the box.
    std::vector<CPlane> planes = BoxPlanes(lo, hi);
    for (CPlane& p : planes) p.normal.Scale(-1.0f);
    return planes;
}

// The inside box spans 10 to 26 and fits, while the second box reaches 106 and sticks out past
// 100. The point leaf has no vertices and is not taken. The group spans 20 to 28 through its
// child.
TEST_F(LevelTreeStateTest, TheRubberBandTakesWhatLiesWhollyInside) {
    CBlockObj* inside = AddBox({0, 0, 0}, {16, 16, 16}, {10, 10, 0});
    AddBox({0, 0, 0}, {16, 16, 16}, {90, 10, 0});  // sticks out
    auto* point = new TestLeaf;                    // a box that is one point, no vertices
    root_->AppendChild(point);
    point->Update(root_->worldMatrix, 0);
    CGroupObj* group = AddGroup({20, 20, 0});
    AddBox({0, 0, 0}, {8, 8, 8}, {}, group);
    root_->Update(CMat4(), 0);
    // The bounding box corners of a group without vertices are its test points.
    const std::vector<CPlane> planes = InwardBox({0, 0, -1}, {100, 100, 50});
    // Matches are appended after the existing root entry, and only the additions are counted.
    std::vector<CLevelObj*> out{root_};  // the output is not emptied first
    EXPECT_EQ(SelectInFrustum(planes.data(), out, -1), 3);
    EXPECT_EQ(out, (std::vector<CLevelObj*>{root_, inside, group}));
    out.clear();
    // A type filter of OBJ_GROUP keeps only the group.
    EXPECT_EQ(SelectInFrustum(planes.data(), out, int(OBJ_GROUP)), 1);
    EXPECT_EQ(out, std::vector<CLevelObj*>{group});
    // A box mesh replaces the vertices as test points; an empty one rejects.
    out.clear();
    inside->BuildBoxMesh();
    // After BuildBoxMesh the mesh points decide; once the mesh is released and empty, the block is
    // rejected.
    EXPECT_EQ(SelectInFrustum(planes.data(), out, int(OBJ_BLOCK)), 1);
    inside->boxMesh->Release();
    out.clear();
    EXPECT_EQ(SelectInFrustum(planes.data(), out, int(OBJ_BLOCK)), 0);
}

}  // namespace
}  // namespace tree_edit_test

namespace tree_edit_test {
namespace {

// No document and no level: every operation answers 0 or null and changes
// nothing; the services answer as a level without views would.
using TreeStateWithoutLevelTest = LevelStateTest;

TEST_F(TreeStateWithoutLevelTest, TreeOperationsWithoutDocumentOrLevel) {
    // With neither a document nor a root, every tree call answers 0 or null and leaves the leaf
    // where it was.
    ASSERT_EQ(theDocument, nullptr);
    ASSERT_EQ(gLevelState.root, nullptr);
    TestLeaf leaf;
    EXPECT_EQ(CanBecomeCurrent(&leaf), 0);
    EXPECT_EQ(SetCurrentObject(&leaf), nullptr);
    EXPECT_EQ(SetCurrentGroup(nullptr), nullptr);
    EXPECT_EQ(SetCurrentGroup(&leaf), nullptr);
    CLine3 ray;
    EXPECT_EQ(BuildPickList(ray, 0.0f, 100.0f), 0);
    EXPECT_EQ(PickTestObject(&leaf, ray, 0.0f, 100.0f), 0);
    std::vector<CLevelObj*> out;
    CPlane planes[6];
    EXPECT_EQ(SelectInFrustum(planes, out, -1), 0);
    EXPECT_EQ(CheckPendingDeselect(), 0);
    EXPECT_EQ(ResolveEditedObject(&leaf), &leaf);
    EXPECT_EQ(CanUndo(), 0);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(GetRestoredObjects(), nullptr);
    EXPECT_EQ(MoveObjectTo(&leaf, CVec3(1, 2, 3)), 0);
    EXPECT_EQ(RefreshObjectAfterEdit(nullptr, 0xFF), 0);
    EXPECT_EQ(ShowEditHandles(1, 4), 0);
    EXPECT_EQ(SelectObjectFace(nullptr, 0), 0);
    EXPECT_EQ(IsObjectInTree(&leaf), 0);
    CLevelTreeState state;
    EXPECT_EQ(state.ForEachObject([](CLevelObj*, void*) { return 1; }, nullptr), 0);
    EXPECT_EQ(leaf.position, CVec3());

    CVec3 cursor(5, 5, 5);
    EXPECT_EQ(GetActiveViewCursor3D(cursor), CVec3());
    CVec3 mouse(7, 7, 7);
    EXPECT_EQ(ActiveViewCursorToWorld(mouse), 0);
    EXPECT_EQ(mouse, CVec3(7, 7, 7));
    SetAxisRestriction(1, 0);
    CycleToolbarButton(28, 1);
    CopyResourceFile("/a/b.mdl");
    // Without a string hook, the known message ids fall back to built-in texts and any other id
    // gives an empty string.
    EXPECT_STREQ(LoadMessageText(kMsgCheckGeometryError), "Error by check geometry");
    EXPECT_STREQ(LoadMessageText(kMsgConcaveBlock), "Bad manipulation. Map doesn't allow concave blocks.");
    EXPECT_STREQ(LoadMessageText(1), "");
    // The hook wins for the ids it answers; when it returns null, the built-in text is used.
    EditServices.GetStringText = [](int id) -> const char* { return id == 1 ? "one" : nullptr; };
    EXPECT_STREQ(LoadMessageText(1), "one");
    EXPECT_STREQ(LoadMessageText(kMsgCheckGeometryError), "Error by check geometry");
    // Restores the default services so that later tests do not see the hook.
    EditServices = EditServiceSet{};

    CVec3 v;
    // Assign returns the vector itself, so calls can be chained.
    EXPECT_EQ(&v.Assign(CVec3(1, 2, 3)), &v);
    EXPECT_EQ(v, CVec3(1, 2, 3));
}

// A document without a level: the selection and edit members do nothing.
using DocumentWithoutLevelTest = TreeEditTest;

TEST_F(DocumentWithoutLevelTest, SelectionAndEditsDoNothing) {
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8});
    ASSERT_EQ(doc_->treeState->Destroy(), 1);
    CLevelTreeState* state = doc_->treeState;
    // Detaching the tree state leaves a document that has no level for its members to work on.
    doc_->treeState = nullptr;
    root_ = nullptr;
    (void)block;  // freed with the tree
    TestLeaf leaf;
    EXPECT_EQ(doc_->Select(&leaf), nullptr);
    EXPECT_EQ(doc_->ToggleSelect(&leaf), nullptr);
    doc_->SelectObjects({&leaf, &leaf});
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    EXPECT_EQ(doc_->ScopeUp(), 0);
    EXPECT_EQ(doc_->ScopeDown(), 0);
    doc_->SetScope(nullptr, 1, 1);
    EXPECT_EQ(gLevelState.currentGroup, nullptr);
    EXPECT_EQ(doc_->Paste(), 0);
    EXPECT_EQ(doc_->NewGroup(), 0);
    EXPECT_EQ(doc_->DuplicateAt(CVec3(), nullptr), 0);
    EXPECT_EQ(doc_->DeleteObject(&leaf), 0);
    EXPECT_EQ(doc_->RemoveObject(&leaf), nullptr);
    EXPECT_EQ(doc_->MoveIntoGroup(&leaf, nullptr, 1), 0);
    EXPECT_EQ(doc_->GroupSelection({&leaf, &leaf}), nullptr);
    EXPECT_EQ(doc_->Ungroup(&leaf), 0);
    EXPECT_EQ(doc_->SubtractObject(nullptr), 0);
    EXPECT_EQ(doc_->RealignObjectToGrid(&leaf), 0);
    EXPECT_EQ(doc_->SetObjectPosition(&leaf, CVec3(1, 1, 1)), 0);
    // MovePhase still records an undo step and answers 1, but undoing it leaves the leaf where it
    // was.
    EXPECT_EQ(doc_->MovePhase(&leaf, 0), 1);  // records, but nothing to move
    EXPECT_EQ(doc_->MovePhase(&leaf, 1), 1);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(leaf.position, CVec3());
    EXPECT_EQ(doc_->SavePrefab(temp_.file("p.lvx").c_str(), &leaf), 0);
    // Reattaches the saved state with a fresh root so the fixture can tear down as usual.
    doc_->treeState = state;
    doc_->treeState->CreateRoot();
}

}  // namespace
}  // namespace tree_edit_test
