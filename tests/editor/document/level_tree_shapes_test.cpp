// The tree builder over reader items of every shape: what becomes a group,
// who takes the placement, what each load mode keeps, and what the load-error
// box does to the rest of the load; child lists that name an item again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/level_loading.h"
#include "editor/document/string_ids.h"
#include "editor/document/ziv_messages.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/scripted_reader.h"
#include "tests/editor/document/tree_dump.h"

namespace {

using doc_test::ScriptedItem;
using doc_test::ScriptedReader;

// Holds one message box as the runner received it: its text and the three button ids, in the order
// they were passed.
struct Box {
    std::string text;
    int ids[3];
};
// Shared by every test in this file; SetUp clears it, and the loops that check boxes clear it
// again before each case.
std::vector<Box> gBoxes;
// The button id RecordBox reports as pressed, so every box within one case gets the same answer;
// SetUp sets it to kStrYes.
int gAnswer = 0;

// Installed by SetUp through SetButtonBoxRunner and removed in TearDown; it never shows anything,
// it only records the box and answers with gAnswer.
int RecordBox(const char* text, int id1, int id2, int id3) {
    gBoxes.push_back({text, {id1, id2, id3}});
    return gAnswer;
}

class LevelTreeShapesTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        SetButtonBoxRunner(&RecordBox);
        gBoxes.clear();
        gAnswer = kStrYes;
        doc_ = std::make_unique<CZIVDoc>();
    }
    void TearDown() override {
        doc_.reset();
        SetButtonBoxRunner(nullptr);
        doc_test::DocTest::TearDown();
    }
    // The unique_ptr takes the returned top object, so the tree is freed once it has been dumped.
    std::string Load(ScriptedReader& reader, int mode) {
        std::unique_ptr<CLevelObj> top(LoadLevelFromReader("scripted.lvx", reader, mode));
        return doc_test::DumpTree(top.get());
    }
    std::unique_ptr<CZIVDoc> doc_;
};

// An item with only a child list and an optional name. In the expected dumps an unnamed group
// shows as "Group", except the top of a kLoadLevel load, which shows as "Root".
ScriptedItem Group(std::vector<int32_t> children, std::string name = "") {
    ScriptedItem item;
    item.children = std::move(children);
    item.name = std::move(name);
    return item;
}

// In every expected dump a bare block shows as 8 vertices and 6 faces.
ScriptedItem Block() {
    ScriptedItem item;
    item.block = true;
    return item;
}

// In these cases kind 1 is paired with a start text and kind 2 with a light text.
ScriptedItem Entity(int kind, std::string name, std::string text) {
    ScriptedItem item;
    item.entityKind = kind;
    item.entityName = std::move(name);
    item.entityText = std::move(text);
    return item;
}

// Sets both the flag and the position; only placed items show "at (x y z)" in the dumps.
ScriptedItem Placed(ScriptedItem item, CVec3 position) {
    item.placed = true;
    item.position = position;
    return item;
}

// The expected dumps show this text as a light with colour 0080FF and range 250.
const std::string kLamp = "light 1 {\n\t100 50 0 250 101\n}\n";

TEST_F(LevelTreeShapesTest, ItemShapesBecomeTheseTrees) {
    // One item that is both a placed block and a light; the case expects a group named "both" that
    // takes the placement and holds the block before the light.
    ScriptedItem both = Placed(Block(), CVec3(8, 4, 2));
    both.name = "both";
    both.entityKind = 2;
    both.entityName = "lamp";
    both.entityText = kLamp;
    // The scale of 2 is set only to show that the light drops it while keeping its position.
    ScriptedItem scaledLight = Placed(Entity(2, "lamp", kLamp), CVec3(1, 2, 3));
    scaledLight.scale = CVec3(2, 2, 2);
    const struct {
        const char* what;
        std::map<int, ScriptedItem> items;
        int mode;
        const char* tree;
    } cases[] = {
        {"a single top block gets a root group holding it",
         {{0, Block()}},
         kLoadLevel,
         "Group \"Root\"\n  Block \"Block\" vertices 8 faces 6\n"},
        {"a group with placement and one child takes the placement itself",
         {{0, Group({1})}, {1, Placed(Group({2}, "hall"), CVec3(5, 6, 7))}, {2, Block()}},
         kLoadLevel,
         "Group \"Root\"\n  Group \"hall\" at (5 6 7)\n    Block \"Block\" vertices 8 faces 6\n"},
        {"a block and a light become a group of the two, block first",
         {{0, Group({1})}, {1, both}},
         kLoadLevel,
         "Group \"Root\"\n  Group \"both\" at (8 4 2)\n    Block \"Block\" vertices 8 faces 6\n"
         "    Light \"lamp\" colour 0080FF range 250\n"},
        {"an entity keeps no scale",
         {{0, Group({1})}, {1, scaledLight}},
         kLoadLevel,
         "Group \"Root\"\n  Light \"lamp\" at (1 2 3) colour 0080FF range 250\n"},
        {"a prefab loses its start and keeps its lights",
         {{0, Group({1, 2})},
          {1, Entity(1, "hero", "start 0 {\n\thero\n}\n")},
          {2, Entity(2, "lamp", kLamp)}},
         kLoadImport,
         "Group \"Group\"\n  Light \"lamp\" colour 0080FF range 250\n"},
        {"a level keeps its start",
         {{0, Group({1, 2})},
          {1, Entity(1, "hero", "start 0 {\n\thero\n}\n")},
          {2, Entity(2, "lamp", kLamp)}},
         kLoadLevel,
         "Group \"Root\"\n  Start \"hero\" entity hero\n  Light \"lamp\" colour 0080FF range 250\n"},
        {"a resource shown in views keeps no entity",
         {{0, Group({1, 2})}, {1, Block()}, {2, Entity(2, "lamp", kLamp)}},
         kLoadResource,
         "Group \"Group\"\n  Block \"Block\" vertices 8 faces 6\n"},
        {"an item of nothing gives nothing; an empty file an empty root",
         {{0, Group({1})}, {1, ScriptedItem()}},
         kLoadLevel,
         "Group \"Root\"\n"},
    };
    // Each case gets a fresh reader, and none of these shapes may raise a box.
    for (const auto& c : cases) {
        ScriptedReader reader;
        reader.items = c.items;
        EXPECT_EQ(Load(reader, c.mode), c.tree) << c.what;
        EXPECT_TRUE(gBoxes.empty()) << c.what;
    }
}

// Item 7 cannot be read: each answer of the box, and what comes of the rest.
TEST_F(LevelTreeShapesTest, TheErrorBoxDecidesAboutTheRest) {
    // Yes gives one box for each failing item (7 and 8). Yes to all gives one box and then stays
    // quiet. An answer of 0 acts like Yes here. Cancel stops the load and leaves an empty root.
    const struct {
        int answer;
        size_t boxes;
        const char* tree;
    } cases[] = {
        {kStrYes, 2, "Group \"Root\"\n  Block \"Block\" vertices 8 faces 6\n"},
        {kStrYesToAll, 1, "Group \"Root\"\n  Block \"Block\" vertices 8 faces 6\n"},
        {0, 2, "Group \"Root\"\n  Block \"Block\" vertices 8 faces 6\n"},
        {kStrCancel, 1, "Group \"Root\"\n"},
    };
    for (const auto& c : cases) {
        gBoxes.clear();
        gAnswer = c.answer;
        ScriptedReader reader;
        // Items 7 and 8 are missing from the map, so reading them fails. Block 1 sits between them
        // to show whether the load goes on after the first failure.
        reader.items = {{0, Group({7, 1, 8})}, {1, Block()}};
        EXPECT_EQ(Load(reader, kLoadLevel), c.tree) << c.answer;
        ASSERT_EQ(gBoxes.size(), c.boxes) << c.answer;
        // The first box always names the failing object and its line and offers Yes, Yes to all
        // and Cancel.
        EXPECT_EQ(gBoxes[0].text, "Load error  object #7\nline 7\n");
        EXPECT_EQ(gBoxes[0].ids[0], kStrYes);
        EXPECT_EQ(gBoxes[0].ids[1], kStrYesToAll);
        EXPECT_EQ(gBoxes[0].ids[2], kStrCancel);
        if (c.answer == kStrCancel) {
            // itemsRead keeps the order in which items were read; after Cancel only the top item 0
            // and the failing item 7 appear.
            EXPECT_EQ(reader.itemsRead, (std::vector<int>{0, 7})) << "nothing is read after Cancel";
        }
    }
}

// A reader with no items stands for a file that cannot be opened; no tree comes back, and the
// box's second and third ids are 0, so it offers a single button.
TEST_F(LevelTreeShapesTest, AFileTheReaderCannotOpenGivesNothing) {
    ScriptedReader reader;
    EXPECT_EQ(LoadLevelFromReader("unopenable", reader, kLoadLevel), nullptr);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].text, "Load error\nFile not found 'unopenable'\n");
    EXPECT_EQ(gBoxes[0].ids[1], 0);
    EXPECT_EQ(gBoxes[0].ids[2], 0);
}

// A child list naming an ancestor, the item itself or an item built already
// is an error of that item; the load goes on without it and ends.
TEST_F(LevelTreeShapesTest, ChildListsThatNameItemsAgainAreErrors) {
    // Three ways of naming an item again: a child naming its parent, a group naming itself, and
    // one block under two groups. In the last, group 1 builds block 3 first, so group 2 ends
    // empty.
    const struct {
        const char* what;
        std::map<int, ScriptedItem> items;
        std::vector<std::string> boxes;
        const char* tree;
    } cases[] = {
        {"an ancestor",
         {{0, Group({1})}, {1, Group({0, 2})}, {2, Block()}},
         {"Load error  object #0\n"},
         "Group \"Root\"\n  Group \"Group\"\n    Block \"Block\" vertices 8 faces 6\n"},
        {"itself",
         {{0, Group({1})}, {1, Group({1, 2})}, {2, Block()}},
         {"Load error  object #1\n"},
         "Group \"Root\"\n  Group \"Group\"\n    Block \"Block\" vertices 8 faces 6\n"},
        {"an item under two groups",
         {{0, Group({1, 2})}, {1, Group({3})}, {2, Group({3})}, {3, Block()}},
         {"Load error  object #3\n"},
         "Group \"Root\"\n  Group \"Group\"\n    Block \"Block\" vertices 8 faces 6\n  Group \"Group\"\n"},
    };
    // Boxes are matched by prefix with rfind(..., 0), so whatever follows the object number in a
    // box text is not checked.
    for (const auto& c : cases) {
        gBoxes.clear();
        ScriptedReader reader;
        reader.items = c.items;
        EXPECT_EQ(Load(reader, kLoadLevel), c.tree) << c.what;
        ASSERT_EQ(gBoxes.size(), c.boxes.size()) << c.what;
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(gBoxes[i].text.rfind(c.boxes[i], 0), 0u) << c.what;
    }
}

// A child list of a hundred thousand entries naming one item: it is built
// once, and "Yes to all" keeps the rest quiet.
TEST_F(LevelTreeShapesTest, HugeChildListsEnd) {
    // With Yes to all answered to the first box, the 99,999 repeats of item 1 are still errors but
    // raise no further boxes.
    gAnswer = kStrYesToAll;
    ScriptedReader reader;
    reader.items = {{0, Group(std::vector<int32_t>(100000, 1))}, {1, Block()}};
    EXPECT_EQ(Load(reader, kLoadLevel), "Group \"Root\"\n  Block \"Block\" vertices 8 faces 6\n");
    EXPECT_EQ(gBoxes.size(), 1u);
}

}  // namespace
