/*
 * Tests the level source reader: each test opens a small level text, often with one line found by
 * its content and changed, then reads items by object number and checks their fields or the
 * messages the reader collects. Open must succeed before ReadItem gives anything, and GetBlockFace
 * and GetBlockVertex answer for the block of the item read last. Errors come back newest first, at
 * most eight of them, with the 1-based line they refer to when there is one. The last test reaches
 * the protected CenterBlock through a subclass that only re-exports it.
 */
#include "level/files/lvx_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/files/entity_keywords.h"
#include "level/services/level_file_services.h"
#include "library/memfile.h"
#include "tests/level/lvx_test_levels.h"

namespace reader_test {
namespace {

using Text = std::vector<std::string>;

TEST_F(LvxReaderTest, OpensAndReportsTheInformationRecord) {
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderInfo info;
    info.size = 1234;
    // The size is set before the call and is still 1234 after it, so GetInfo leaves the caller's
    // size as it was.
    ASSERT_TRUE(reader_.GetInfo(info));
    EXPECT_EQ(info.size, 1234);
    EXPECT_EQ(info.flags, kReaderInfoEditorSection);
    EXPECT_EQ(info.kind, kReaderKindLevel);
    EXPECT_STREQ(info.formatName, "LVX");
    // The three objects are the root group, the pillar block and the lamp. The two entities are
    // the level record and the light.
    EXPECT_EQ(info.objectCount, 3);
    ASSERT_NE(info.editorSection, nullptr);
    EXPECT_EQ(info.editorSection->GetPalette(), nullptr);
    EXPECT_TRUE(info.editorSection->wads.empty());
    EXPECT_EQ(reader_.GetBlockCount(), 1);
    EXPECT_EQ(reader_.GetEntityCount(), 2);
}

// Object 0 is the root group. It lists object numbers 1 and 2 as its children and carries the
// level record as an entity of class 0, with the record's text from its opening line to its
// closing brace, joined by LF.
TEST_F(LvxReaderTest, AGroupItemListsItsChildrenAndCarriesTheLevelRecord) {
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 0, 0));
    EXPECT_EQ(item.size, 168);
    EXPECT_EQ(item.flags, kItemHasName | kItemHasPlacement | kItemHasChildren | kItemHasEntity);
    EXPECT_STREQ(item.name, "Root");
    EXPECT_EQ(item.number, 0);
    ASSERT_EQ(item.childCount, 2);
    EXPECT_EQ(item.children[0], 1);
    EXPECT_EQ(item.children[1], 2);
    EXPECT_EQ(item.entityClass, 0);
    ASSERT_NE(item.entity, nullptr);
    EXPECT_STREQ(item.entity->keyword, "level");
    EXPECT_EQ(std::string(item.entity->text, size_t(item.entity->textLength)), "level 0 {\n\t<small.$$w>\n}");
    EXPECT_EQ(item.blockProperties, nullptr);
    EXPECT_EQ(item.vertexCount, 0);
}

// Reading a block item loads its faces and vertices. The item number is the block's own number
// from the block record, not the object number 1.
TEST_F(LvxReaderTest, ABlockItemCarriesItsCountsPropertiesAndNumber) {
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 1, 0));
    EXPECT_EQ(item.flags, kItemHasName | kItemHasPlacement | kItemHasBlock);
    EXPECT_STREQ(item.name, "Pillar");
    EXPECT_EQ(item.number, 0);  // the block number
    EXPECT_EQ(item.position.x, 32.0f);
    EXPECT_EQ(item.scale.z, 1.0f);
    EXPECT_EQ(item.vertexCount, 8);
    EXPECT_EQ(item.faceCount, 6);
    EXPECT_EQ(item.childCount, 0);
    EXPECT_EQ(item.entityClass, -1);
    ASSERT_NE(item.blockProperties, nullptr);
    EXPECT_EQ(item.blockProperties->size, 32);
    EXPECT_EQ(item.blockProperties->blockFlags, 0x10010u);
    EXPECT_STREQ(item.blockProperties->propertyName, "door");

    ReaderFace face;
    ASSERT_TRUE(reader_.GetBlockFace(0, face));
    EXPECT_EQ(face.flags, kFaceRecordValid | kFaceRecordHasInfo);
    ASSERT_EQ(face.indexCount, 4);
    // Indices are given in the order the file lists them.
    EXPECT_EQ(std::vector<int32_t>(face.indices, face.indices + 4), (std::vector<int32_t>{1, 0, 2, 3}));
    ASSERT_NE(face.info, nullptr);
    EXPECT_EQ(face.info->flags, kFaceInfoPlane | kFaceInfoSurface);
    EXPECT_NEAR(face.info->plane.normal.x, -1.0f, 1e-6f);
    EXPECT_STREQ(face.info->surface.textureName, "stone1");
    EXPECT_EQ(face.info->surface.xOffset, 8);
    EXPECT_EQ(face.info->surface.yOffset, -4);
    EXPECT_EQ(face.info->surface.faceFlags, 5);
    EXPECT_EQ(face.info->surface.ambient, 12.5f);
    EXPECT_STREQ(face.info->surface.name2, "glow");
    // Face 1 has a plane but no surface, so only the plane bit is set.
    ASSERT_TRUE(reader_.GetBlockFace(1, face));
    EXPECT_EQ(face.info->flags, kFaceInfoPlane);
    // Face numbers outside 0 to 5 fail, including negative ones.
    EXPECT_FALSE(reader_.GetBlockFace(6, face));
    EXPECT_FALSE(reader_.GetBlockFace(-1, face));

    ReaderVertex vertex;
    ASSERT_TRUE(reader_.GetBlockVertex(7, vertex));
    EXPECT_EQ(vertex.flags, kVertexRecordFlags);
    EXPECT_EQ(vertex.position.x, 16.0f);
    EXPECT_EQ(vertex.position2.z, 128.0f);
    // With eight vertices, 7 is the last valid number and 8 is past the end.
    EXPECT_FALSE(reader_.GetBlockVertex(8, vertex));
}

TEST_F(LvxReaderTest, AnEntityItemCarriesItsRecordText) {
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    EXPECT_EQ(item.flags, kItemHasName | kItemHasPlacement | kItemHasEntity);
    EXPECT_STREQ(item.name, "lamp");
    // The class is the keyword's index in the fixed keyword list.
    EXPECT_EQ(item.entityClass, EntityClassIndex("light"));
    ASSERT_NE(item.entity, nullptr);
    EXPECT_STREQ(item.entity->name, "lamp");
    EXPECT_EQ(std::string(item.entity->text, size_t(item.entity->textLength)),
              "light 1 {   // lamp\n\t100 50 0 300\n}");
    EXPECT_EQ(item.rotation.x, 0.5f);
    // The block of an earlier item is gone.
    ReaderFace face;
    // Reading any later item drops the earlier item's block, so face 0 is not found even though
    // that block had six faces.
    EXPECT_FALSE(reader_.GetBlockFace(0, face));
}

TEST_F(LvxReaderTest, ItemsReadInAnyOrderAndAgain) {
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderItem item;
    // Each read looks its object up by number, so jumping back and reading an item twice give the
    // same names. On failure, the first collected message is printed.
    for (int n : {2, 0, 1, 1, 2, 0}) {
        ASSERT_TRUE(reader_.ReadItem(item, n, 0))
            << n << " " << (Errors(reader_).empty() ? "" : Errors(reader_)[0]);
        EXPECT_STREQ(item.name, n == 0 ? "Root" : n == 1 ? "Pillar" : "lamp");
    }
}

TEST_F(LvxReaderTest, TransformsComeBackAtTheWrittenPrecision) {
    Text level = SmallLevel();
    // LineOf gives a 1-based line number, so it is reduced by one to index the vector. The same
    // pattern is used throughout.
    level[size_t(LineOf(level, "\t(1 2 3) (0.5 0 0) (1 1 1)") - 1)] = "\t(1.5 2 3) (1.570796 0 0) (1 1 1)";
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    // The value written with six decimals comes back equal to the float literal of the same text.
    EXPECT_EQ(item.rotation.x, 1.570796f);
    EXPECT_EQ(item.position.x, 1.5f);
}

// The leading "17" in the comment is skipped as a number, leaving the name after it. Object names
// are cut to 63 characters and entity names to 31. Object 1 now has its own name, and that name is
// the one returned instead of the block record's.
TEST_F(LvxReaderTest, NamesComeFromTheOpeningLineCommentAndAreCut) {
    Text level = SmallLevel();
    level[size_t(LineOf(level, "object 0 {  // Root") - 1)] = "object 0 {  // 17 Castle_keep";
    level[size_t(LineOf(level, "light 1 {   // lamp") - 1)] =
        "light 1 {   // " + std::string(40, 'L') + " extra";
    level[size_t(LineOf(level, "block 0 {   // Pillar") - 1)] = "block 0 {   // 5";
    level[size_t(LineOf(level, "object 1 {") - 1)] = "object 1 {  // " + std::string(70, 'o');
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 0, 0));
    EXPECT_STREQ(item.name, "Castle_keep");
    ASSERT_TRUE(reader_.ReadItem(item, 1, 0));
    EXPECT_EQ(std::string(item.name), std::string(63, 'o'));
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    EXPECT_EQ(std::string(item.name), std::string(31, 'L'));
    EXPECT_EQ(std::string(item.entity->name), std::string(31, 'L'));
}

// An opening line without a comment clears the name flag and leaves an empty name.
TEST_F(LvxReaderTest, ABlockWithoutNameGivesAnItemWithoutName) {
    Text level = SmallLevel();
    level[size_t(LineOf(level, "block 0 {   // Pillar") - 1)] = "block 0 {";
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 1, 0));
    EXPECT_EQ(item.flags & kItemHasName, 0);
    EXPECT_STREQ(item.name, "");
}

// Replacing object 2's only reference line with a comment leaves it with no block, entity or
// children, and its child pointer is null.
TEST_F(LvxReaderTest, AChildlessGroupRecordIsAnItemWithPlacementOnly) {
    Text level = SmallLevel();
    level[size_t(LineOf(level, "\tlight 1") - 1)] = "\t// nothing here";
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    EXPECT_EQ(item.flags, kItemHasPlacement);
    EXPECT_EQ(item.childCount, 0);
    EXPECT_EQ(item.children, nullptr);
}

// The record "light 1 {" is still found when the reference says "Light", but the class lookup
// matches case exactly. The item therefore gets class -1, which names as "undef_ent".
TEST_F(LvxReaderTest, AKeywordInAnotherCaseFindsTheRecordButNoClass) {
    Text level = SmallLevel();
    level[size_t(LineOf(level, "\tlight 1") - 1)] = "\tLight 1";
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    EXPECT_EQ(item.entityClass, -1);
    EXPECT_STREQ(item.entity->keyword, "Light");
    EXPECT_STREQ(EntityClassName(item.entityClass), "undef_ent");
}

TEST_F(LvxReaderTest, EntityClassesOfTheKeywords) {
    const char* words[] = {"level", "start", "light", "model", "sound", "sun", "path", "model_ex"};
    // The eight keywords take classes 0 to 7 in list order. Any other number, negative ones
    // included, names as "undef_ent", and a null or wrongly cased keyword gives -1.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(EntityClassIndex(words[i]), i);
        EXPECT_STREQ(EntityClassName(i), words[i]);
    }
    EXPECT_EQ(EntityClassIndex("MODEL"), -1);
    EXPECT_EQ(EntityClassIndex(nullptr), -1);
    EXPECT_STREQ(EntityClassName(8), "undef_ent");
    EXPECT_STREQ(EntityClassName(-1), "undef_ent");
}

TEST_F(LvxReaderTest, BracesNestThreeDeepInAnObjectRecord) {
    // Lines inside the braces are passed over, whatever they say.
    Text level = SmallLevel();
    // The braces are inserted right after the line "\tlight 1". Since at is that line's 1-based
    // number, the inserted lines are at+1 onward, and the fourth opening brace of the second text
    // is line at+4.
    const size_t at = size_t(LineOf(level, "\tlight 1"));
    level.insert(level.begin() + long(at), {"\t{", "\t{", "\t{", "\tlight 7", "\t}", "\t}", "\t}"});
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    EXPECT_TRUE(reader_.ReadItem(item, 2, 0));

    Text deeper = SmallLevel();
    deeper.insert(deeper.begin() + long(at), {"\t{", "\t{", "\t{", "\t{", "\t}", "\t}", "\t}", "\t}"});
    ASSERT_TRUE(OpenLines(deeper));
    EXPECT_FALSE(reader_.ReadItem(item, 2, 0));
    // The fourth opening brace.
    EXPECT_EQ(Errors(reader_),
              (std::vector<std::string>{"line " + std::to_string(at + 4) + ": braces nested deeper than 3"}));
}

TEST_F(LvxReaderTest, OpensThroughTheResourceSearchWhenTheFileIsNotOnDisk) {
    // These are static so that the capture-free lambda can still reach them and convert to the
    // function pointer the service slot holds.
    static std::string text;
    static std::vector<std::string> asked;
    text = Lines(SmallLevel());
    asked.clear();
    // When the path is not on disk, Open asks this hook with the name, a data-archive flag of 0
    // and a zero-terminated kind list 2 1 15 4. A null return ends in "File not found".
    LevelFileServices.OpenResourceFile = [](const char* name, int dataArchiveOnly,
                                            const int* kinds) -> file_t* {
        std::string kindList;
        for (const int* k = kinds; k && *k; ++k) kindList += std::to_string(*k) + " ";
        asked.push_back(std::string(name) + " " + std::to_string(dataArchiveOnly) + " " + kindList);
        if (std::string(name) != "prefabs/small.lvx") return nullptr;
        auto* data = new unsigned char[text.size()];
        std::memcpy(data, text.data(), text.size());
        return new smemfile_t(name, data, long(text.size()), false);
    };
    EXPECT_TRUE(reader_.Open("prefabs/small.lvx"));
    EXPECT_EQ(reader_.GetObjectCount(), 3);
    EXPECT_FALSE(reader_.Open("prefabs/other.lvx"));
    // The default services are restored before checking, so later tests do not reach this hook.
    LevelFileServices = LevelFileServiceSet();
    EXPECT_EQ(asked,
              (std::vector<std::string>{"prefabs/small.lvx 0 2 1 15 4 ", "prefabs/other.lvx 0 2 1 15 4 "}));
    EXPECT_EQ(Errors(reader_), (std::vector<std::string>{"File not found 'prefabs/other.lvx'"}));
}

// --- Failures and their messages.

struct OpenFailureCase {
    const char* what;
    std::string text;
};

// A file needs a blocks, an entities and an objects count outside comments. Without all three,
// Open fails with no message, and ReadItem fails afterwards.
TEST_F(LvxReaderTest, FilesThatDoNotOpen) {
    const OpenFailureCase cases[] = {
        {"empty file", ""},
        {"no entities count", "blocks 1\nobjects 3\nobject 0 {\n(0 0 0) (0 0 0) (1 1 1)\n}\n"},
        {"no blocks count", "entities 1\nobjects 3\n"},
        {"counts only in comments", "// blocks 1\n// entities 1\n// objects 1\n"},
    };
    for (const OpenFailureCase& c : cases) {
        EXPECT_FALSE(OpenText(c.text)) << c.what;
        EXPECT_TRUE(Errors(reader_).empty()) << c.what;
        ReaderItem item;
        EXPECT_FALSE(reader_.ReadItem(item, 0, 0)) << c.what;
    }
}

TEST_F(LvxReaderTest, AMissingFileIsReportedByName) {
    const std::string path = temp_.file("nowhere.lvx");
    EXPECT_FALSE(reader_.Open(path.c_str()));
    EXPECT_EQ(Errors(reader_), (std::vector<std::string>{"File not found '" + path + "'"}));
}

// The count words may follow other text, share one line and be separated by commas.
TEST_F(LvxReaderTest, CountsMayShareALineAndStandAnywhereInIt) {
    ASSERT_TRUE(
        OpenText("// LVX2\nversion 510\nheader: blocks 0 entities 1, objects 1\n"
                 "object 0 {\n(0 0 0) (0 0 0) (1 1 1)\n}\n"));
    EXPECT_EQ(reader_.GetBlockCount(), 0);
    EXPECT_EQ(reader_.GetEntityCount(), 1);
    ReaderItem item;
    EXPECT_TRUE(reader_.ReadItem(item, 0, 0));
}

// The count in the file is far larger than the text, so the object table is cut to 7 for this
// six-line text. An object number from the declared count still fails.
TEST_F(LvxReaderTest, TheObjectTableIsCappedByTheLinesOfTheFile) {
    ASSERT_TRUE(
        OpenText("blocks 0\nentities 0\nobjects 2000000000\nobject 0 {\n(0 0 0) (0 0 0) (1 1 1)\n}\n"));
    EXPECT_EQ(reader_.GetObjectCount(), 7);
    ReaderItem item;
    EXPECT_TRUE(reader_.ReadItem(item, 0, 0));
    EXPECT_FALSE(reader_.ReadItem(item, 1999999999, 0));
}

struct ItemFailureCase {
    const char* what;
    const char* line;         // replaces the line to change
    const char* replacement;  // its new text
    // The object number read in the case.
    int item;
    // The line whose number the message gives (null: none) and the reason.
    const char* messageLine;
    const char* reason;
};

// Block and entity numbers are 0-based, so a number equal to the count is out of range. A keyword
// with no matching record, a missing number and a placement with fewer than three vectors or a
// non-number each fail at the changed line.
TEST_F(LvxReaderTest, ItemsThatFailSayTheLineAndWhy) {
    const ItemFailureCase cases[] = {
        {"block number out of range", "\tblock 0", "\tblock 1", 1, "\tblock 1",
         "block 1 beyond the block count 1"},
        {"entity number out of range", "\tlight 1", "\tlight 2", 2, "\tlight 2",
         "light 2 beyond the entity count 2"},
        {"keyword without record", "\tlight 1", "\tlamp 1", 2, "\tlamp 1", "lamp 1: no record"},
        {"keyword without number", "\tlight 1", "\tlight", 2, "\tlight", "bad number"},
        {"missing transform", "\t(1 2 3) (0.5 0 0) (1 1 1)", "\t(1 2 3) (0.5 0 0)", 2, "\t(1 2 3) (0.5 0 0)",
         "bad placement"},
        {"transform that is no number", "\t(1 2 3) (0.5 0 0) (1 1 1)", "\t(1 2 3) (0.5 x 0) (1 1 1)", 2,
         "\t(1 2 3) (0.5 x 0) (1 1 1)", "bad placement"},
        {"record cut off", "\tlevel 0", "", 0, nullptr, "unexpected end of file"},
    };
    for (const ItemFailureCase& c : cases) {
        Text level = SmallLevel();
        // An empty replacement cuts the file just after the named line, which leaves the level
        // record unclosed.
        if (c.replacement[0])
            level[size_t(LineOf(level, c.line) - 1)] = c.replacement;
        else
            level.resize(size_t(LineOf(level, c.line)));
        ASSERT_TRUE(OpenLines(level)) << c.what;
        ReaderItem item;
        EXPECT_FALSE(reader_.ReadItem(item, c.item, 0)) << c.what;
        // A file cut off ends on the line after its last line end.
        const int line = c.messageLine ? LineOf(level, c.messageLine) : int(level.size()) + 1;
        const std::string expected = "line " + std::to_string(line) + ": " + c.reason;
        EXPECT_EQ(Errors(reader_), std::vector<std::string>{expected}) << c.what;
    }
}

// A child list naming objects that cannot be there loses just those
// references; the record is read and says the first of them.
TEST_F(LvxReaderTest, ChildReferencesThatCannotBeThereAreLeftOut) {
    // Bad references are dropped and good ones kept in order. The message names the first bad one
    // and counts the rest: in "3, 1, 7, 2", both 3 and 7 are bad, giving "(and 1 more)". A word
    // that is not a number ends the list there, so "1, two, 2" keeps only 1.
    const struct {
        const char* list;
        std::vector<int32_t> children;
        const char* reason;
    } cases[] = {
        {"\tobject 1, 3, 2", {1, 2}, "object 3 beyond the object count 3"},
        {"\tobject -1, 2", {2}, "object -1 beyond the object count 3"},
        {"\tobject 3, 1, 7, 2", {1, 2}, "object 3 beyond the object count 3 (and 1 more)"},
        {"\tobject 1, two, 2", {1}, "bad object number"},
    };
    for (const auto& c : cases) {
        Text level = SmallLevel();
        level[size_t(LineOf(level, "\tobject 1, 2") - 1)] = c.list;
        ASSERT_TRUE(OpenLines(level)) << c.list;
        ReaderItem item;
        ASSERT_TRUE(reader_.ReadItem(item, 0, 0)) << c.list;
        EXPECT_TRUE(item.flags & kItemDroppedChildren) << c.list;
        EXPECT_EQ(std::vector<int32_t>(item.children, item.children + item.childCount), c.children) << c.list;
        EXPECT_EQ(Errors(reader_),
                  std::vector<std::string>{"line " + std::to_string(LineOf(level, c.list)) + ": " + c.reason})
            << c.list;
    }
    // The unchanged file reads without the dropped-children flag.
    ASSERT_TRUE(OpenLines(SmallLevel()));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 0, 0));
    EXPECT_FALSE(item.flags & kItemDroppedChildren);
}

// A missing record is said at the line that names it; a child the caller
// refuses, at the line of its reference.
TEST_F(LvxReaderTest, MissingAndRefusedChildrenAreSaidWhereTheyAreNamed) {
    // Renaming the record to "object 12 {" leaves object 2 named in the root's list but without a
    // record. The root now names its children on two separate lines, so each reference has its own
    // line.
    Text level = SmallLevel();
    level[size_t(LineOf(level, "object 2 {") - 1)] = "object 12 {";
    level[size_t(LineOf(level, "\tobject 1, 2") - 1)] = "\tobject 1";
    level.insert(level.begin() + LineOf(level, "\tobject 1"), "\tobject 2");
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    // A direct read of object 2 fails with a message that has no line number.
    EXPECT_FALSE(reader_.ReadItem(item, 2, 0));
    // The root still reads, noting the missing child at the line that names it.
    ASSERT_TRUE(reader_.ReadItem(item, 0, 0));
    EXPECT_FALSE(reader_.ReadItem(item, 2, 0));
    EXPECT_FALSE(reader_.ReadItem(item, 3, 0));
    // Child 0 of item 0 gets the line of its reference. Child 5 is past the list, so its message
    // has no line.
    reader_.NoteRefusedChild(0, 0, "object 1 is named a second time");
    reader_.NoteRefusedChild(0, 5, "out of the list");
    // Newest first: the two notes, then the out-of-range read, then the root's read, then the
    // first failed read.
    EXPECT_EQ(Errors(reader_),
              (std::vector<std::string>{
                  "out of the list",
                  "line " + std::to_string(LineOf(level, "\tobject 1")) + ": object 1 is named a second time",
                  "object 3 beyond the object count 3",
                  "line " + std::to_string(LineOf(level, "\tobject 2")) + ": no record \"object 2 {\"",
                  "no record \"object 2 {\""}));
}

TEST_F(LvxReaderTest, AnUnclosedEntityRecordGivesTwoMessages) {
    const Text level = {"blocks 0",  "entities 1", "objects 1", "object 0 {", "\t(0 0 0) (0 0 0) (1 1 1)",
                        "\tstart 0", "}",          "start 0 {", "\tplayer"};
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    EXPECT_FALSE(reader_.ReadItem(item, 0, 0));
    EXPECT_EQ(Errors(reader_), (std::vector<std::string>{"line 6: start 0, line 8: no closing brace",
                                                         "line 8: no closing brace"}));
}

TEST_F(LvxReaderTest, TheErrorListKeepsTheNewestEightAndAReopenClearsIt) {
    Text level = SmallLevel();
    // Ten objects that each name a block beyond the count, one line apart.
    level[size_t(LineOf(level, "objects 3") - 1)] = "objects 13";
    for (int n = 3; n < 13; ++n) {
        level.push_back("object " + std::to_string(n) + " {");
        level.push_back("\t(0 0 0) (0 0 0) (1 1 1)");
        level.push_back("\tblock 99");
        level.push_back("}");
    }
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    for (int n = 3; n < 13; ++n) EXPECT_FALSE(reader_.ReadItem(item, n, 0));
    const std::vector<std::string> errors = Errors(reader_);
    ASSERT_EQ(errors.size(), 8u);
    // The last line is the closing brace, so the last object's block line is one before it. Each
    // earlier object's block line sits four lines higher, and the newest message comes first.
    const int lastChildLine = int(level.size()) - 1;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(errors[size_t(i)],
                  "line " + std::to_string(lastChildLine - 4 * i) + ": block 99 beyond the block count 1");

    ASSERT_TRUE(OpenLines(level));
    EXPECT_TRUE(Errors(reader_).empty());
    // After a reopen the list is empty: GetErrors returns 0 and writes neither the pointer nor the
    // second value, both of which hold recognisable values beforehand.
    const char* const* untouched = reinterpret_cast<const char* const*>(&item);
    int second = 42;
    EXPECT_EQ(reader_.GetErrors(untouched, second), 0);
    EXPECT_EQ(untouched, reinterpret_cast<const char* const*>(&item));
    EXPECT_EQ(second, 42);
}

// ReadItem fails before any Open and for any mode but 0. Reset closes the reader again and sets
// the object count to -1.
TEST_F(LvxReaderTest, OnlyModeZeroAndOnlyAnOpenFile) {
    ReaderItem item;
    EXPECT_FALSE(reader_.ReadItem(item, 0, 0));
    ASSERT_TRUE(OpenLines(SmallLevel()));
    EXPECT_FALSE(reader_.ReadItem(item, 0, 1));
    EXPECT_TRUE(reader_.ReadItem(item, 0, 0));
    reader_.Reset();
    EXPECT_FALSE(reader_.ReadItem(item, 0, 0));
    EXPECT_EQ(reader_.GetObjectCount(), -1);
}

// The text-dump and brush-map readers move blocks read in world space to
// their centre.
class CenteringReader : public CLvxReader {
public:
    using CLvxReader::BlockRecord;
    using CLvxReader::CenterBlock;
};

// The vertex mean is (11, 1, 2), which is added to the position: (1, 1, 1) becomes (12, 2, 3).
// Each vertex loses the mean, so 10 becomes -1 and 0 becomes -2. The plane through x = 12 now
// passes through x = 1, giving d = 1. A second call finds a zero mean and changes nothing.
TEST(LvxReaderCenterBlockTest, MovesVerticesAndPlanesByTheirMean) {
    CenteringReader::BlockRecord block;
    block.vertices = {CVec3(10, 0, 0), CVec3(12, 2, 0), CVec3(10, 2, 4), CVec3(12, 0, 4)};
    block.faces.resize(1);
    block.faces[0].plane.Set(CVec3(1, 0, 0), CVec3(12, 0, 0));
    CVec3 position(1, 1, 1);
    CenteringReader::CenterBlock(block, position);
    EXPECT_EQ(position.x, 12.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(block.vertices[0].x, -1.0f);
    EXPECT_EQ(block.vertices[1].z, -2.0f);
    EXPECT_EQ(block.faces[0].plane.d, 1.0f);
    EXPECT_EQ(block.faces[0].plane.normal.x, 1.0f);
    CenteringReader::CenterBlock(block, position);
    EXPECT_EQ(position.x, 12.0f);
}

}  // namespace
}  // namespace reader_test
