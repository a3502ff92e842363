// The level reader refuses groups nested deeper than 256 objects from the
// root: the edits that deepen the tree stop there, so the deepest level the
// editor lets a designer make is saved and opened again whole.

#include <filesystem>
#include <functional>

#include "editor/document/ziv_messages.h"
#include "level/editing/structural_edits.h"
#include "level/editing/tree_depth.h"
#include "level/services/settings_records.h"
#include "tests/editor/document/commands/catalogue_fixture.h"

namespace {

using catalogue_test::CatalogueTest;
using doc_test::BoxRecorder;

constexpr int kCopy = 14, kPaste = 15, kAddToGroup = 62, kFinishGroup = 63;
constexpr const char kTooDeep[] =
    "Groups can be nested only 256 deep, the level's root counted: deeper, the level could not be "
    "opened again.\nNothing was changed.";

int Deepest(const CLevelObj* object) {
    return SubtreeHeight(object);
}

class NestingLimitTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        SetButtonBoxRunner([](const char*, int, int, int) {
            ++loadErrors();
            return int(kStrYes);
        });
        loadErrors() = 0;
        OpenLevel();
    }
    static int& loadErrors() {
        static int count = 0;
        return count;
    }
    // Groups nested under G until the innermost lies at the depth given
    // (root 1, G 2); blocks P and Q one deeper inside it.
    CLevelObj* NestTo(int depth) {
        CLevelObj* inner = g;
        for (int at = DepthInTree(g); at < depth; ++at) {
            CLevelObj* group = CLevelObj::Create(OBJ_GROUP);
            Place(group, "N", CVec3(), inner);
            inner = group;
        }
        p = AddBlock("P", CVec3(0, 0, 0), inner);
        q = AddBlock("Q", CVec3(32, 0, 0), inner);
        return inner;
    }

public:
    // P and Q gathered and grouped as the Group commands do: the new group,
    // or null.
    CLevelObj* GroupPAndQ() {
        CGroupObj* before = ParentGroup(p);
        doc->SetScope(before, 0, 0);
        for (CLevelObj* member : {p, q}) {
            doc->Select(member);
            ExecuteCommand(kAddToGroup);
        }
        ExecuteCommand(kFinishGroup);
        CGroupObj* after = ParentGroup(p);
        return after != before && after == ParentGroup(q) && ParentGroup(after) == before ? after : nullptr;
    }

protected:
    CZIVDoc* Reopen(const std::string& path) {
        doc->OnCloseDocument();
        doc = new CZIVDoc;
        std::string name = path;
        EXPECT_TRUE(doc->OnOpenDocument(name));
        doc->SetPathName(name.c_str(), false);
        doc->CompleteLoad();
        root = gLevelState.root;
        return doc;
    }

public:
    CLevelObj* p = nullptr;
    CLevelObj* q = nullptr;
};

TEST_F(NestingLimitTest, TheDeepestLevelTheEditorMakesIsSavedAndOpenedAgainWhole) {
    NestTo(kMaxLevelDepth - 3);
    ASSERT_EQ(DepthInTree(p), kMaxLevelDepth - 2);
    // The designer groups P and Q again and again, as deep as the editor
    // lets him: twice, then the message.
    int grouped = 0;
    {
        BoxRecorder boxes;
        while (grouped < 4 && GroupPAndQ()) ++grouped;
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], kTooDeep);
    }
    EXPECT_EQ(grouped, 2);
    EXPECT_EQ(DepthInTree(p), kMaxLevelDepth);
    const std::string path = dir.file("deep.lvx");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    Reopen(path);
    EXPECT_EQ(loadErrors(), 0);
    EXPECT_EQ(Deepest(root), kMaxLevelDepth);
    EXPECT_EQ(root->CountKind(OBJ_BLOCK, kObjFamilyMask), 5) << "A, B, C, P and Q";
    EXPECT_EQ(root->CountKind(OBJ_LIGHT, 0xFFFFFFFF), 1);
}

// Each edit that would put an object below the limit is refused with the
// message, and the level and its undo steps stay as they were.
TEST_F(NestingLimitTest, EditsPastTheLimitAreRefusedWithTheMessage) {
    CLevelObj* inner = NestTo(kMaxLevelDepth - 1);
    ASSERT_EQ(DepthInTree(p), kMaxLevelDepth);
    CLevelObj* empty = CLevelObj::Create(OBJ_GROUP);
    Place(empty, "E", CVec3(), inner);
    CLevelObj* h = CLevelObj::Create(OBJ_GROUP);
    Place(h, "H", CVec3(0, 0, 64), root);
    AddBlock("D", CVec3(), h);
    // A block over P's corner: what it cuts off P stays as one group.
    CLevelObj* cutter = AddBlock("K", CVec3(4, 4, 4), inner);
    // One in G over a block of G and over P: G could take its pieces, P's
    // group cannot, so neither is cut.
    AddBlock("S", CVec3(), g);
    CLevelObj* shallowCutter = AddBlock("T", CVec3(4, 4, 4), g);
    gSettings.editor.groupSubPieces = 1;
    gSettings.editor.hollowWall = 2;
    const std::string before = Tree();
    const int steps = GetUndoStepCount();
    struct Case {
        const char* name;
        std::function<void(NestingLimitTest&)> edit;
    } cases[] = {
        {"Group", [](NestingLimitTest& t) { EXPECT_EQ(t.GroupPAndQ(), nullptr); }},
        {"Paste a group",
         [inner, h](NestingLimitTest& t) {
             t.doc->Select(h);
             ExecuteCommand(kCopy);
             t.doc->SetScope(inner, 0, 0);
             ExecuteCommand(kPaste);
         }},
        {"Move into a group (the Objects tree's drag)",
         [empty](NestingLimitTest& t) { EXPECT_EQ(t.doc->MoveIntoGroup(t.l, empty, 1), 0); }},
        {"New group",
         [empty](NestingLimitTest& t) {
             t.doc->SetScope(empty, 0, 0);
             EXPECT_EQ(t.doc->NewGroup(), 0);
         }},
        {"Hollow a block (its walls become a group)",
         [inner](NestingLimitTest& t) {
             t.doc->SetScope(inner, 0, 0);
             CLevelObj* block = t.p;
             EXPECT_EQ(t.doc->HollowObject(&block), 0);
         }},
        {"Subtract, the pieces kept as a group",
         [cutter](NestingLimitTest& t) { t.doc->SubtractObject(cutter); }},
        {"Subtract in a shallow group and a deep one",
         [shallowCutter](NestingLimitTest& t) { t.doc->SubtractObject(shallowCutter); }},
        {"Add a cube",
         [empty](NestingLimitTest& t) {
             t.doc->SetScope(empty, 0, 0);
             EXPECT_EQ(t.doc->AddCube(CVec3(), CVec3(), 0), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder boxes;
        c.edit(*this);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{kTooDeep});
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(GetUndoStepCount(), steps);
        doc->SetScope(root, 0, 0);
    }
}

}  // namespace
