// Brush maps and compiler exports read as levels: records and counts, the
// objects they give (blocks centred on their vertices, key/value entities
// turned into starts, lights or entities of their class), the export's
// records read back into the level they were written from, and the
// errors of files that cannot be read.

#include "level/imports/brush_map_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/entities/entity_names.h"
#include "level/files/compiler_export.h"
#include "level/files/entity_keywords.h"
#include "level/files/lvx_writer.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/level_writer_fixture.h"
#include "tests/level/map_test_files.h"

namespace writer_test {
namespace {

using map_test::BoxFaces;
using map_test::Errors;
using map_test::kSlabHi;
using map_test::kSlabLo;
using map_test::Lines;
using map_test::SmallMap;
using map_test::SmallMapAsSource;
using testing_support::ReadText;
using testing_support::WriteText;

// Fixture for reading brush maps and compiler exports as levels. Each tree built from a reader is
// owned in trees_ and becomes gLevelState.root, so the writers then run on it.
class BrushMapReaderTest : public LevelWriterTest {
protected:
    // Frees every tree read in this test and puts the fixture's own level back as gLevelState.root
    // before the base teardown runs.
    void TearDown() override {
        for (CGroupObj* tree : trees_) delete tree;
        trees_.clear();
        gLevelState.root = root_;
        LevelWriterTest::TearDown();
    }

    // Writes the text under name in the temporary folder and returns the full path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = temp_.file(name);
        WriteText(path, text);
        return path;
    }

    // Opens the text as name with the reader.
    bool OpenText(CLevelReader& reader, const std::string& text, const std::string& name = "small.map") {
        return reader.Open(WriteFile(name, text).c_str());
    }

    // The level the reader gives, which becomes the level in place.
    CGroupObj* ReadTree(CLevelReader& reader) {
        // Generated entity names count from the start for each level.
        ResetEntityNameCounters();
        reader_test::TreeBuildLog log;
        // The build log collects items that failed to build. Any failure fails the test, but the
        // tree is still kept and made the level, so TearDown frees it.
        CGroupObj* tree = reader_test::BuildLevelTree(reader, &log);
        EXPECT_TRUE(log.failedItems.empty());
        trees_.push_back(tree);
        gLevelState.root = tree;
        return tree;
    }

    // Writes whichever tree is the level at the time, normally the last one ReadTree built, and
    // returns the source text.
    std::string WriteSource(const std::string& name) {
        const std::string path = temp_.file(name);
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return ReadText(path);
    }

    std::string WriteExport(const std::string& name) {
        // Both replacement switches are set only around this export and cleared afterwards, so
        // later writes in the same test see them off.
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 1;
        const std::string path = temp_.file(name);
        EXPECT_TRUE(WriteBuildExport(path.c_str()));
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 0;
        return path;
    }

    std::vector<CGroupObj*> trees_;
};

// The map reader and the level source reader must build trees that write byte-identical source.
// This includes generated names, because ReadTree restarts the name counters for each tree.
TEST_F(BrushMapReaderTest, SmallMapReadsIntoTheSameTreeAsItsLevelSource) {
    CBrushMapReader map;
    ASSERT_TRUE(OpenText(map, Lines(SmallMap())));
    ReadTree(map);
    const std::string fromMap = WriteSource("from_map.lvx");

    CLvxReader source;
    ASSERT_TRUE(OpenText(source, Lines(SmallMapAsSource()), "small.lvx"));
    ReadTree(source);
    const std::string fromSource = WriteSource("from_source.lvx");

    // One face's texture line from the map shows up unchanged in the written source.
    EXPECT_NE(fromMap.find("stone1 8 -4 15 0.5 2"), std::string::npos);
    EXPECT_EQ(fromMap, fromSource);
}

TEST_F(BrushMapReaderTest, RecordsAndCountsOfAWorldWithTwoBrushes) {
    CBrushMapReader map;
    ASSERT_TRUE(OpenText(map, Lines(SmallMap())));
    // A world, two brushes and two key/value records make five objects. The world counts as one of
    // the three entities.
    EXPECT_EQ(map.GetObjectCount(), 5);
    EXPECT_EQ(map.GetBlockCount(), 2);
    EXPECT_EQ(map.GetEntityCount(), 3);
    const auto& records = map.GetRecords();
    ASSERT_EQ(records.size(), 5u);
    const int kinds[] = {CBrushMapReader::kKindWorld, CBrushMapReader::kKindBlock,
                         CBrushMapReader::kKindBlock, CBrushMapReader::kKindKeyValue,
                         CBrushMapReader::kKindKeyValue};
    // kindIndex counts blocks and entities separately. The world is entity 0, so the two key/value
    // records are entities 1 and 2, while the brushes are blocks 0 and 1.
    const int kindIndices[] = {0, 0, 1, 1, 2};
    const int lines[] = {1, 4, 12, 21, 26};  // the lexer's lines of the "{"
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].objectIndex, int(i));
        EXPECT_EQ(records[i].kind, kinds[i]) << i;
        EXPECT_EQ(records[i].kindIndex, kindIndices[i]) << i;
        EXPECT_EQ(records[i].line, lines[i]) << i;
    }

    ReaderInfo info;
    ASSERT_TRUE(map.GetInfo(info));
    EXPECT_EQ(info.objectCount, 5);

    ReaderItem world;
    ASSERT_TRUE(map.ReadItem(world, 0, 0));
    // Object 0 is the world: a named group that holds the other four objects as children 1 to 4
    // and carries the level entity.
    EXPECT_EQ(world.flags, kItemHasName | kItemHasPlacement | kItemHasChildren | kItemHasEntity);
    EXPECT_STREQ(world.name, "group");
    ASSERT_EQ(world.childCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(world.children[i], i + 1);
    ASSERT_NE(world.entity, nullptr);
    EXPECT_EQ(world.entityClass, kEntityClassLevel);
    EXPECT_STREQ(world.entity->keyword, "level");
    // The level record's text is its own lines, not its brushes.
    const std::string text(world.entity->text, size_t(world.entity->textLength));
    // The text starts at the record's opening brace and stops before its first brush.
    EXPECT_EQ(text, "{\n\"classname\" \"worldspawn\"\n\"wad\" \"base.wad; extra.wad\"\n");

    ReaderItem pillar;
    ASSERT_TRUE(map.ReadItem(pillar, 1, 0));
    EXPECT_EQ(pillar.flags, kItemHasPlacement | kItemHasBlock);
    EXPECT_EQ(pillar.number, 0);
    // A block's position is the centre of its vertices, so each vertex lies ±16, ±16, ±64 from it.
    // That makes a 32 by 32 by 128 box centred at (100, 50, 64).
    EXPECT_EQ(pillar.position, CVec3(100, 50, 64));
    EXPECT_EQ(pillar.vertexCount, 8);
    EXPECT_EQ(pillar.faceCount, 6);
    for (int i = 0; i < pillar.vertexCount; ++i) {
        ReaderVertex v;
        ASSERT_TRUE(map.GetBlockVertex(i, v));
        EXPECT_EQ(std::fabs(v.position.x), 16.0f);
        EXPECT_EQ(std::fabs(v.position.y), 16.0f);
        EXPECT_EQ(std::fabs(v.position.z), 64.0f);
    }
    ReaderFace face;
    ASSERT_TRUE(map.GetBlockFace(0, face));
    EXPECT_EQ(face.info->flags, kFaceInfoPlane | kFaceInfoSurface);
    EXPECT_STREQ(face.info->surface.textureName, "stone1");
    EXPECT_FLOAT_EQ(face.info->plane.normal.x, -1.0f);
    // A point on the face's plane at x = -16 gives dot-with-normal minus d of zero.
    EXPECT_FLOAT_EQ(face.info->plane.DotNormal(CVec3(-16, 0, 0)) - face.info->plane.d, 0.0f);

    ReaderItem slab;
    ASSERT_TRUE(map.ReadItem(slab, 2, 0));
    EXPECT_EQ(slab.number, 1);
    EXPECT_EQ(slab.position, CVec3(216, 0, 32));
    // GetBlockFace reads faces of the block last read by ReadItem, here the slab, whose first face
    // carries a plane only.
    ASSERT_TRUE(map.GetBlockFace(0, face));
    EXPECT_EQ(face.info->flags, kFaceInfoPlane);
}

TEST_F(BrushMapReaderTest, KeyValueRecordsBecomeStartsLightsOrEntitiesOfTheirClass) {
    struct Case {
        const char* className;
        int classIndex;
        const char* keyword;
        const char* name;
    };
    // Class names match start or light regardless of case, and the lower-cased class name becomes
    // the name. Other classes keep their class name as keyword and get an empty name.
    for (const Case& c : {Case{"info_player_start", kEntityClassStart, "start", "info_player_start"},
                          Case{"Light_Fluoro", kEntityClassLight, "light", "light_fluoro"},
                          Case{"func_door", -1, "func_door", ""}, Case{"model", -1, "model", ""}}) {
        CBrushMapReader map;
        ASSERT_TRUE(OpenText(map, Lines({"{", "\"classname\" \"worldspawn\"", "}", "{",
                                         std::string("\"classname\" \"") + c.className + "\"",
                                         "\"origin\" \"1 2 3\"", "\"angle\" \"90\"", "}"})));
        ReaderItem item;
        ASSERT_TRUE(map.ReadItem(item, 1, 0)) << c.className;
        ASSERT_NE(item.entity, nullptr);
        EXPECT_EQ(item.entityClass, c.classIndex) << c.className;
        EXPECT_STREQ(item.entity->keyword, c.keyword);
        EXPECT_STREQ(item.entity->name, c.name);
        EXPECT_STREQ(item.name, c.name);
        // For every class, an angle of 90 gives zero rotation, while in the next test an angle of
        // 0 gives π/2.
        EXPECT_EQ(item.position, CVec3(1, 2, 3));
        EXPECT_EQ(item.rotation, CVec3(0, 0, 0));
        // Without a "scale" key the record gives (0, 0, 0).
        EXPECT_EQ(item.scale, CVec3(0, 0, 0));
        // The whole record, braces included.
        const std::string text(item.entity->text, size_t(item.entity->textLength));
        EXPECT_EQ(text.front(), '{');
        EXPECT_EQ(text.back(), '}');

        // Read again, it comes out the same.
        ReaderItem again;
        // Reading the same object a second time must give the same entity, with nothing carried
        // over from the first read.
        ASSERT_TRUE(map.ReadItem(again, 1, 0));
        EXPECT_EQ(again.entityClass, c.classIndex);
        EXPECT_STREQ(again.entity->keyword, c.keyword);
        EXPECT_EQ(again.position, CVec3(1, 2, 3));
    }
}

TEST_F(BrushMapReaderTest, AnglesAndScalesOfKeyValueRecords) {
    CBrushMapReader map;
    ASSERT_TRUE(OpenText(map, Lines({"{", "\"classname\" \"a\"", "\"angle\" \"0\"", "\"scale\" \"2 3 4\"",
                                     "}", "{", "\"classname\" \"b\"", "\"angles\" \"90 45 0\"", "}"})));
    ReaderItem a, b;
    ASSERT_TRUE(map.ReadItem(a, 0, 0));
    // An angle of 0 gives an x rotation of π/2, and "angles" 90 45 0 gives only a y rotation of
    // π/4.
    EXPECT_NEAR(a.rotation.x, 1.570796f, 1e-6f);
    EXPECT_EQ(a.rotation.y, 0.0f);
    EXPECT_EQ(a.scale, CVec3(2, 3, 4));
    // Object 0 lists the others whatever it is.
    EXPECT_EQ(a.childCount, 1);
    ASSERT_TRUE(map.ReadItem(b, 1, 0));
    EXPECT_EQ(b.rotation.x, 0.0f);
    EXPECT_NEAR(b.rotation.y, 0.785398f, 1e-6f);
}

TEST_F(BrushMapReaderTest, BrushesOfEntitiesAreObjectsOfTheirOwn) {
    std::vector<std::string> lines = {"{", "\"classname\" \"worldspawn\"", "}",
                                      "{", "\"classname\" \"func_door\"",  "{"};
    map_test::Append(lines, BoxFaces(kSlabLo, kSlabHi, "door1 0 0 0 1 1"));
    map_test::Append(lines, {"}", "\"target\" \"t1\"", "}"});
    CBrushMapReader map;
    ASSERT_TRUE(OpenText(map, Lines(lines)));
    // The world, the door entity and the door's brush make three objects, with the brush as an
    // object of its own.
    EXPECT_EQ(map.GetObjectCount(), 3);
    ReaderItem door, brush, world;
    ASSERT_TRUE(map.ReadItem(door, 1, 0));
    // The door lists no children even though its brush sits inside its record.
    EXPECT_EQ(door.flags & kItemHasChildren, 0);
    // Its text is the whole record, the brush included.
    EXPECT_NE(std::string(door.entity->text, size_t(door.entity->textLength)).find("door1"),
              std::string::npos);
    ASSERT_TRUE(map.ReadItem(brush, 2, 0));
    EXPECT_EQ(brush.faceCount, 6);
    ASSERT_TRUE(map.ReadItem(world, 0, 0));
    // Only the world lists children, namely the door and its brush.
    ASSERT_EQ(world.childCount, 2);
}

// The export of the fixture level, read back as a level, gives the same
// export again: blocks in world coordinates come back centred and placed,
// entities at their world positions and orientations with their bodies.
TEST_F(BrushMapReaderTest, ExportReadBackGivesTheSameExport) {
    const std::string first = WriteExport("castle.$$M");
    CBrushMapReader map;
    ASSERT_TRUE(map.Open(first.c_str()));
    // The blocks and entities together give the nine objects, since the level record is counted
    // among the entities.
    EXPECT_EQ(map.GetBlockCount(), 2);
    // Level, sun, light, model, path, start and sound.
    EXPECT_EQ(map.GetEntityCount(), 7);
    EXPECT_EQ(map.GetObjectCount(), 9);
    ReadTree(map);
    const std::string second = WriteExport("again.$$M");
    // Vertices come back at the thousandths the reader hands out.
    map_test::ExpectSameLevelText(ReadText(second), ReadText(first), 6e-4);
}

TEST_F(BrushMapReaderTest, ThreePointExportReadBackGivesTheSameExport) {
    // Three-point faces rebuild vertices from points far out on each plane, so the comparison
    // below allows a wider error.
    gSettings.session.writeSourceVersion = 0;
    const std::string first = WriteExport("castle.$$M");
    CBrushMapReader map;
    ASSERT_TRUE(map.Open(first.c_str()));
    EXPECT_EQ(map.GetObjectCount(), 9);
    ReadTree(map);
    const std::string second = WriteExport("again.$$M");
    // Points 500 units out on planes of such vertices.
    map_test::ExpectSameLevelText(ReadText(second), ReadText(first), 1e-2);
}

TEST_F(BrushMapReaderTest, ExportRecordsGiveTheirPlacements) {
    CBrushMapReader map;
    // Reads the stored export from the folder named by ZIV_TEST_DATA, which the test environment
    // must set.
    ASSERT_TRUE(map.Open((std::string(std::getenv("ZIV_TEST_DATA")) + "/level/castle.$$M").c_str()));
    struct Expected {
        int classIndex;
        CVec3 position, rotation, scale;
    };
    // Object 3 is the sun; 4 the light, 5 the model, 6 the path, 7 the start.
    ReaderItem sun, light, model, path, start;
    ASSERT_TRUE(map.ReadItem(sun, 3, 0));
    EXPECT_EQ(sun.entityClass, kEntityClassSun);
    ASSERT_TRUE(map.ReadItem(light, 4, 0));
    EXPECT_EQ(light.entityClass, kEntityClassLight);
    EXPECT_EQ(light.position, CVec3(64, 32, 96));
    EXPECT_EQ(light.rotation, CVec3(0, 0, 0));
    EXPECT_EQ(light.scale, CVec3(1, 1, 1));
    ASSERT_TRUE(map.ReadItem(model, 5, 0));
    EXPECT_EQ(model.entityClass, kEntityClassModelExtended);
    EXPECT_NEAR(model.rotation.x, 1.0f, 1e-5f);
    // Only a plain model takes the scale line.
    EXPECT_EQ(model.scale, CVec3(1, 1, 1));
    ASSERT_TRUE(map.ReadItem(path, 6, 0));
    EXPECT_EQ(path.position, CVec3(0, 0, 0));
    ASSERT_TRUE(map.ReadItem(start, 7, 0));
    EXPECT_EQ(start.entityClass, kEntityClassStart);
    EXPECT_EQ(start.position, CVec3(16, 16, 24));
    // The record's text, for the loader to read its body.
    EXPECT_EQ(std::string(start.entity->text, size_t(start.entity->textLength)),
              "{\r\n\t1\r\n\t16 16 24\r\n\t0 0 0\r\n\tplayer1\r\n}\r");

    CBrushMapReader plain;
    // A hand-written record with a scale line and a model file name reads as a plain model with
    // that scale.
    ASSERT_TRUE(OpenText(plain, Lines({"{", "3", "1 2 3", "90 0 0", "2 2 2", "tree.mdl", "}"}), "m.$$M"));
    ReaderItem item;
    ASSERT_TRUE(plain.ReadItem(item, 0, 0));
    EXPECT_EQ(item.entityClass, kEntityClassModel);
    EXPECT_EQ(item.position, CVec3(1, 2, 3));
    EXPECT_EQ(item.scale, CVec3(2, 2, 2));
}

TEST_F(BrushMapReaderTest, BadExportPlacementsFailTheItemWithTheLine) {
    // Each record has one bad line: a position of two numbers, a word for the scale, or a word for
    // the rotation. Each fails its item with a single message that starts with the line.
    for (const auto& lines :
         std::vector<std::vector<std::string>>{{"{", "2", "1 2", "90 0 0", "100 0 0 300", "}"},
                                               {"{", "3", "1 2 3", "90 0 0", "big", "tree.mdl", "}"},
                                               {"{", "2", "1 2 3", "x", "100 0 0 300", "}"}}) {
        CBrushMapReader map;
        ASSERT_TRUE(OpenText(map, Lines(lines), "bad.$$M"));
        ReaderItem item;
        EXPECT_FALSE(map.ReadItem(item, 0, 0)) << lines[1];
        const auto errors = Errors(map);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("line ", 0), 0u);
    }
}

TEST_F(BrushMapReaderTest, ABrushThatMakesNoBlockFailsItsItem) {
    std::vector<std::string> lines = {"{", "\"classname\" \"worldspawn\"", "{"};
    std::vector<std::string> faces = BoxFaces(kSlabLo, kSlabHi, "");
    // Keeping only three of the box's six faces leaves too few for a block.
    faces.resize(3);
    map_test::Append(lines, faces);
    map_test::Append(lines, {"}", "}"});
    CBrushMapReader map;
    ASSERT_TRUE(OpenText(map, Lines(lines)));
    ReaderItem item;
    EXPECT_FALSE(map.ReadItem(item, 1, 0));
    // One message from the block, one from the object.
    EXPECT_EQ(Errors(map),
              (std::vector<std::string>{"line 7: fewer than 4 faces", "line 7: fewer than 4 faces"}));
    // The world still reads. Index 2 is past the two objects, -1 is out of range, and a last
    // argument of 1 fails too.
    EXPECT_TRUE(map.ReadItem(item, 0, 0));
    EXPECT_FALSE(map.ReadItem(item, 2, 0));
    EXPECT_FALSE(map.ReadItem(item, -1, 0));
    EXPECT_FALSE(map.ReadItem(item, 0, 1));
}

TEST_F(BrushMapReaderTest, FilesThatCannotBeScannedFailToOpen) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* message;
    };
    // Each file stops the scan at the reported line. A failed open leaves no objects, so reading
    // object 0 fails as well.
    for (const Case& c :
         {Case{"empty record", {"{", "}"}, "Syntax error: line 2"},
          Case{"neither number nor key", {"{", "classname worldspawn", "}"}, "Syntax error: line 2"},
          Case{"unclosed", {"{", "\"classname\" \"worldspawn\"", "{", "( 0 0 0 )"}, "Syntax error: line 5"},
          Case{"closed twice", {"{", "1", "}", "}"}, "Syntax error: line 4"},
          Case{"a brace and nothing after", {"// x", "{"}, "Syntax error: line 3"}}) {
        CBrushMapReader map;
        EXPECT_FALSE(OpenText(map, Lines(c.lines))) << c.what;
        EXPECT_EQ(Errors(map), std::vector<std::string>{c.message}) << c.what;
        ReaderItem item;
        EXPECT_FALSE(map.ReadItem(item, 0, 0));
    }
    CBrushMapReader missing;
    const std::string path = temp_.file("nothing.map");
    EXPECT_FALSE(missing.Open(path.c_str()));
    // A missing file gives one message naming its full path.
    EXPECT_EQ(Errors(missing), std::vector<std::string>{"File not found '" + path + "'"});
    // A file without records opens with none.
    CBrushMapReader none;
    EXPECT_TRUE(OpenText(none, "// nothing here\n\n"));
    EXPECT_EQ(none.GetObjectCount(), 0);
}

}  // namespace
}  // namespace writer_test
