// Text dumps read as levels: the header counts, objects with their
// labelled lines, brushes in both body forms, key/value entities, and the
// errors of records that cannot be read.

#include "level/imports/text_dump_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/entities/entity_names.h"
#include "level/files/entity_keywords.h"
#include "level/files/lvx_writer.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/level_writer_fixture.h"
#include "tests/level/map_test_files.h"

namespace writer_test {
namespace {

using map_test::BoxFaces;
using map_test::Errors;
using map_test::Lines;
using map_test::SlabVertexBody;
using map_test::SmallDump;
using map_test::SmallDumpAsSource;
using testing_support::ReadText;
using testing_support::WriteText;

// A dump of five objects whose object 1 holds the given lines.
std::vector<std::string> DumpWithObject(const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"Brushes: 1 Entities: 1 Objects: 5", "{ // Object 1"};
    map_test::Append(lines, body);
    lines.push_back("}");
    lines.push_back("{ // Brush 0");
    // Brush 0 has a vertex body, so a "Brush: 0" line in object 1 resolves to a readable block.
    map_test::Append(lines, SlabVertexBody());
    // Entity 0 is a closed key/value record, so an "Entity: 0" line in the body can be resolved.
    map_test::Append(lines, {"}", "{ // Entity 0", "\"classname\" \"lamp_light\"", "}"});
    return lines;
}

// Each test writes its dump to a temporary file and opens it with a fresh reader. Trees built from
// readers are kept in trees_ and freed in TearDown.
class TextDumpReaderTest : public LevelWriterTest {
protected:
    // WriteTreeOf leaves gLevelState.root pointing at the last built tree, which is deleted here,
    // so root_ is put back before the base fixture's teardown runs.
    void TearDown() override {
        for (CGroupObj* tree : trees_) delete tree;
        gLevelState.root = root_;
        LevelWriterTest::TearDown();
    }

    // The name only picks the temporary file. The result is the reader's own Open result, so a
    // header that cannot be read fails here.
    bool OpenText(CLevelReader& reader, const std::string& text, const std::string& name = "small.qle") {
        const std::string path = temp_.file(name);
        WriteText(path, text);
        return reader.Open(path.c_str());
    }

    // Name counters are reset first so that two trees written in one test draw generated names
    // from the same start and their texts can be compared. The tree becomes the global root
    // because WriteLevelSource writes that root, but trees_ keeps ownership of it.
    std::string WriteTreeOf(CLevelReader& reader, const std::string& name) {
        ResetEntityNameCounters();
        reader_test::TreeBuildLog log;
        CGroupObj* tree = reader_test::BuildLevelTree(reader, &log);
        EXPECT_TRUE(log.failedItems.empty());
        trees_.push_back(tree);
        gLevelState.root = tree;
        const std::string path = temp_.file(name);
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return ReadText(path);
    }

    std::vector<CGroupObj*> trees_;
};

// The dump and the level source describe the same level, so the texts written from both trees must
// match. The "brick" line shows the dump's brush reached the output, so the match is not just two
// empty trees.
TEST_F(TextDumpReaderTest, SmallDumpReadsIntoTheSameTreeAsItsLevelSource) {
    CTextDumpReader dump;
    ASSERT_TRUE(OpenText(dump, Lines(SmallDump())));
    EXPECT_EQ(dump.GetBlockCount(), 2);
    EXPECT_EQ(dump.GetEntityCount(), 2);
    EXPECT_EQ(dump.GetObjectCount(), 5);
    const std::string fromDump = WriteTreeOf(dump, "from_dump.lvx");

    CLvxReader source;
    ASSERT_TRUE(OpenText(source, Lines(SmallDumpAsSource()), "small.lvx"));
    const std::string fromSource = WriteTreeOf(source, "from_source.lvx");
    EXPECT_NE(fromDump.find("brick 0 0 0 1 1"), std::string::npos);
    EXPECT_EQ(fromDump, fromSource);
}

// Item 0 is the root, with objects 1 to 4 as its children. Item 2 carries brush 1, with eight
// vertices and six faces, at a scale of (2, 1, 0.5).
TEST_F(TextDumpReaderTest, ItemsOfTheSmallDump) {
    CTextDumpReader dump;
    ASSERT_TRUE(OpenText(dump, Lines(SmallDump())));
    ReaderInfo info;
    ASSERT_TRUE(dump.GetInfo(info));
    EXPECT_EQ(info.objectCount, 5);
    EXPECT_FALSE(info.editorSection->GetPalette());

    ReaderItem root;
    ASSERT_TRUE(dump.ReadItem(root, 0, 0));
    EXPECT_EQ(root.flags, kItemHasName | kItemHasPlacement | kItemHasChildren);
    ASSERT_EQ(root.childCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(root.children[i], i + 1);

    ReaderItem slab;
    ASSERT_TRUE(dump.ReadItem(slab, 2, 0));
    EXPECT_EQ(slab.flags, kItemHasName | kItemHasPlacement | kItemHasBlock);
    EXPECT_STREQ(slab.name, "Brush");
    EXPECT_EQ(slab.number, 1);
    EXPECT_EQ(slab.vertexCount, 8);
    EXPECT_EQ(slab.faceCount, 6);
    EXPECT_EQ(slab.scale, CVec3(2, 1, 0.5f));
    // The dump gives degrees, so 90 degrees comes back as 1.5707963 radians.
    EXPECT_NEAR(slab.rotation.x, 1.5707963f, 1e-6f);

    ReaderItem light, start;
    ASSERT_TRUE(dump.ReadItem(light, 3, 0));
    EXPECT_EQ(light.entityClass, kEntityClassLight);
    EXPECT_STREQ(light.entity->keyword, "light");
    EXPECT_STREQ(light.entity->name, "light");
    // The origin of the record is not the object's position.
    EXPECT_EQ(light.position, CVec3(64, 32, 96));
    const std::string text(light.entity->text, size_t(light.entity->textLength));
    // The entity text is the whole record, from its opening "{" line to its "}", joined with '\n'
    // and with no trailing newline.
    EXPECT_EQ(text, "{ // Entity 0\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n}");
    ASSERT_TRUE(dump.ReadItem(start, 4, 0));
    EXPECT_EQ(start.entityClass, kEntityClassStart);
    EXPECT_STREQ(start.name, "info_player_start");
    EXPECT_EQ(start.rotation, CVec3(1, 0, 0));

    // Any order, and again.
    ReaderItem again;
    ASSERT_TRUE(dump.ReadItem(again, 2, 0));
    EXPECT_EQ(again.number, 1);
    ASSERT_TRUE(dump.ReadItem(again, 0, 0));
    EXPECT_EQ(again.childCount, 4);
    // Indexes at or past the count of five, and negative ones, fail without adding an error.
    EXPECT_FALSE(dump.ReadItem(again, 5, 0));
    EXPECT_FALSE(dump.ReadItem(again, -1, 0));
    EXPECT_TRUE(Errors(dump).empty());
}

// Degrees are turned into radians: -45 gives -0.7853982 and 180 gives 3.1415927. "(rad)" and the
// unlabelled form are taken as they stand. "(f,t)" gives a forward and a top axis, turned into
// angles as SetAnglesFromUnitAxes does, and a tab may follow the colon.
TEST_F(TextDumpReaderTest, OrientationForms) {
    CVec3 axes;
    axes.SetAnglesFromUnitAxes(CVec3(-1, 0, 0), CVec3(0, 0, 1));
    struct Case {
        const char* line;
        CVec3 rotation;
    };
    for (const Case& c : {Case{"Orientation (deg): (90, 0, 0)", CVec3(1.5707963f, 0, 0)},
                          Case{"Orientation (deg): (0, -45, 180)", CVec3(0, -0.7853982f, 3.1415927f)},
                          Case{"Orientation (rad): (1, 0, 0)", CVec3(1, 0, 0)},
                          Case{"Orientation: (0.5, 0.25, 0)", CVec3(0.5f, 0.25f, 0)},
                          Case{"Orientation (f,t): (-1, 0, 0), (0, 0, 1)", axes},
                          Case{"Orientation (f,t):\t(0, 1, 0), (0, 0, 1)", CVec3(0, 0, 0)}}) {
        CTextDumpReader dump;
        ASSERT_TRUE(OpenText(dump, Lines(DumpWithObject({c.line}))));
        ReaderItem item;
        ASSERT_TRUE(dump.ReadItem(item, 1, 0)) << c.line;
        EXPECT_NEAR(item.rotation.x, c.rotation.x, 1e-6f) << c.line;
        EXPECT_NEAR(item.rotation.y, c.rotation.y, 1e-6f) << c.line;
        EXPECT_NEAR(item.rotation.z, c.rotation.z, 1e-6f) << c.line;
    }
}

// Traced case by case: "1, 2, 3" gives all three and "4 2" keeps only 4. "2 and, 3" gives 2 and 3,
// and two "Objects:" lines add up. An empty list, or one starting with a non-number, gives no
// members and the object still reads.
TEST_F(TextDumpReaderTest, MemberListsReadNumbersUpToTheLastComma) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<int> members;
    };
    for (const Case& c : {Case{{"Objects: 1, 2, 3"}, {1, 2, 3}}, Case{{"Objects: 4 2"}, {4}},
                          Case{{"Objects: 2 and, 3"}, {2, 3}}, Case{{"Objects: 1,", "Objects: 3"}, {1, 3}},
                          Case{{"Objects:"}, {}}, Case{{"Objects: x, 2"}, {}}}) {
        CTextDumpReader dump;
        ASSERT_TRUE(OpenText(dump, Lines(DumpWithObject(c.lines))));
        ReaderItem item;
        ASSERT_TRUE(dump.ReadItem(item, 1, 0)) << c.lines[0];
        EXPECT_EQ(std::vector<int>(item.children, item.children + item.childCount), c.members) << c.lines[0];
    }
}

TEST_F(TextDumpReaderTest, LinesThatCannotBeReadFailTheObjectWithTheirLine) {
    struct Case {
        const char* what;
        std::vector<std::string> body;
        int line;
    };
    // The object's lines start at line 3.
    for (const Case& c : {Case{"a member outside the objects", {"Objects: 1, 9"}, 3},
                          Case{"a negative member", {"Objects: -1"}, 3},
                          Case{"a short position", {"Scale: (1, 1, 1)", "Position: (1, 2)"}, 4},
                          Case{"no numbers", {"Orientation (deg): 90, 0, 0"}, 3},
                          Case{"an axis missing", {"Orientation (f,t): (0, 1, 0)"}, 3},
                          Case{"a brush outside the brushes", {"Brush: 1"}, 3},
                          Case{"a brush without number", {"Brush: none"}, 3},
                          Case{"an entity outside the entities", {"Entity: 2"}, 3},
                          Case{"an entity not in the file", {"Entity: -4"}, 3}}) {
        CTextDumpReader dump;
        ASSERT_TRUE(OpenText(dump, Lines(DumpWithObject(c.body))));
        ReaderItem item;
        EXPECT_FALSE(dump.ReadItem(item, 1, 0)) << c.what;
        EXPECT_EQ(Errors(dump), std::vector<std::string>{"line " + std::to_string(c.line)}) << c.what;
    }
}

TEST_F(TextDumpReaderTest, ABrushOfTooFewFacesFailsTheObject) {
    const int lo[3] = {0, 0, 0}, hi[3] = {8, 8, 8};
    std::vector<std::string> faces = BoxFaces(lo, hi, "");
    faces.resize(3);
    std::vector<std::string> lines = {"Brushes: 1", "Entities: 0", "Objects: 1",  "{ // Object 0",
                                      "Brush: 0",   "}",           "{ // Brush 0"};
    map_test::Append(lines, faces);
    lines.push_back("}");
    CTextDumpReader dump;
    ASSERT_TRUE(OpenText(dump, Lines(lines)));
    ReaderItem item;
    EXPECT_FALSE(dump.ReadItem(item, 0, 0));
    // The block's message names its last line; the object's its own line
    // and the block's.
    EXPECT_EQ(Errors(dump), (std::vector<std::string>{"line 5: brush 0, line 11: fewer than 4 faces",
                                                      "line 11: fewer than 4 faces"}));
}

// A known class name sets the class index and the keyword, and the name stays the class name. An
// unknown class gives index -1, its class name as keyword and the name "Entity". A record with no
// classname gives "Entity" for both.
TEST_F(TextDumpReaderTest, EntitiesByTheirClassNames) {
    struct Case {
        const char* keys;
        int classIndex;
        const char* keyword;
        const char* name;
    };
    for (const Case& c : {Case{"\"classname\" \"lamp_light\"", kEntityClassLight, "light", "lamp_light"},
                          Case{"\"classname\" \"player_start\"", kEntityClassStart, "start", "player_start"},
                          Case{"\"classname\" \"trigger\"", -1, "trigger", "Entity"},
                          Case{"\"target\" \"t1\"", -1, "Entity", "Entity"}}) {
        CTextDumpReader dump;
        ASSERT_TRUE(OpenText(dump, Lines({"Brushes: 0", "Entities: 1", "Objects: 1", "{ // Object 0",
                                          "Entity: 0", "}", "{ // Entity 0", c.keys, "}"})));
        ReaderItem item;
        ASSERT_TRUE(dump.ReadItem(item, 0, 0)) << c.keys;
        EXPECT_EQ(item.flags, kItemHasName | kItemHasPlacement | kItemHasEntity);
        EXPECT_EQ(item.entityClass, c.classIndex) << c.keys;
        EXPECT_STREQ(item.entity->keyword, c.keyword) << c.keys;
        EXPECT_STREQ(item.entity->name, c.name) << c.keys;
    }
}

TEST_F(TextDumpReaderTest, AnUnclosedEntityOrObjectFails) {
    CTextDumpReader entity;
    ASSERT_TRUE(OpenText(entity, Lines({"Brushes: 0", "Entities: 1", "Objects: 1", "{ // Object 0",
                                        "Entity: 0", "}", "{ // Entity 0", "\"classname\" \"light\""})));
    ReaderItem item;
    EXPECT_FALSE(entity.ReadItem(item, 0, 0));
    // The entity's message names its opening line.
    EXPECT_EQ(Errors(entity), (std::vector<std::string>{"line 5: entity 0, line 7: no closing brace",
                                                        "line 7: no closing brace"}));

    // The last object has no "}": the message names the last line.
    CTextDumpReader object;
    ASSERT_TRUE(OpenText(object, Lines({"Brushes: 0", "Entities: 0", "Objects: 2", "{ // Object 0", "}",
                                        "{ // Object 1", "Position: (1, 2, 3)"})));
    EXPECT_TRUE(object.ReadItem(item, 0, 0));
    EXPECT_FALSE(object.ReadItem(item, 1, 0));
    EXPECT_EQ(Errors(object), std::vector<std::string>{"line 8"});
}

// With a header count of 13, index 12 is valid. The lower-case "{ // object 1" record is the one
// found for index 1.
TEST_F(TextDumpReaderTest, RecordsAreFoundByTheirWholeNumber) {
    // Object 1 is looked for; "Object 12" and "Object 1x" are other lines.
    CTextDumpReader dump;
    ASSERT_TRUE(OpenText(dump, Lines({"Brushes: 0 Entities: 0 Objects: 13", "//", "//", "//", "//",
                                      "{ // Object 12", "Position: (12, 0, 0)", "}", "{ // Object 1x", "}",
                                      "{ // object 1", "Position: (1, 0, 0)", "}"})));
    ReaderItem item;
    ASSERT_TRUE(dump.ReadItem(item, 1, 0));
    EXPECT_EQ(item.position, CVec3(1, 0, 0));
    ASSERT_TRUE(dump.ReadItem(item, 12, 0));
    EXPECT_EQ(item.position, CVec3(12, 0, 0));
    // Missing records fail without a message.
    EXPECT_FALSE(dump.ReadItem(item, 2, 0));
    EXPECT_TRUE(Errors(dump).empty());
}

// A header fails when a count is missing, when a count lacks its colon, or when the counts follow
// other text on the line. A reader whose Open failed then fails every ReadItem.
TEST_F(TextDumpReaderTest, HeadersThatDoNotGiveAllThreeCounts) {
    for (const auto& lines :
         std::vector<std::vector<std::string>>{{"Brushes: 1", "Entities: 1", "{ // Object 0", "}"},
                                               {"Brushes: 1", "Entities: 1", "Objects 1"},
                                               {"x Brushes: 1 Entities: 1 Objects: 1"},
                                               {"// // Brushes: 1 Entities: 1 Objects: 1"}}) {
        CTextDumpReader dump;
        EXPECT_FALSE(OpenText(dump, Lines(lines))) << lines[0];
        ReaderItem item;
        EXPECT_FALSE(dump.ReadItem(item, 0, 0));
    }
    CTextDumpReader missing;
    const std::string path = temp_.file("none.qle");
    EXPECT_FALSE(missing.Open(path.c_str()));
    // A missing file gives one error that quotes the full path.
    EXPECT_EQ(Errors(missing), std::vector<std::string>{"File not found '" + path + "'"});
    // A count beyond the lines of the file is held to them.
    CTextDumpReader huge;
    ASSERT_TRUE(OpenText(huge, "Brushes: 0\nEntities: 0\nObjects: 2000000000\n"));
    // The two-billion object count is cut down to 4 for this three-line text.
    EXPECT_EQ(huge.GetObjectCount(), 4);
}

}  // namespace
}  // namespace writer_test
